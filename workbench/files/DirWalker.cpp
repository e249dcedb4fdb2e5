/*
 * Reads directories with POSIX calls into sorted DirEntry lists and walks them recursively, doing
 * what FileState::iOpMode picks: plain listing, indented tree or search, copy or move, delete,
 * size sum, or path collection. ScanDir resets per-walk state at level 0 and calls walk, which
 * recurses with level + 3 and appends every line to one output string. Counters, the start folder,
 * the cancel flag and the error log all live in the shared FileState, so they carry across
 * recursive calls. The WalkHost receives display, message and delete requests. pump hands control
 * to it at most every kPumpMs, so a cancel set there stops the walk at its next check.
 */
#include "workbench/files/DirWalker.h"

#include "platform/system/FileCopy.h"
#include "workbench/files/ScanPattern.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWalker, "talvo.files.walker")

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTreeDir = QStringLiteral("/+\\* ");
constexpr qint64 kCutAt = 10001;
constexpr qint64 kDeepGuard = 14000;
constexpr qint64 kAnyGuard = 100000;
constexpr int kPumpMs = 20; // the cancel button is served well inside 50 ms

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// A name as one list line: a line break inside it would split the entry in two.
QString lineName(const QString &name)
{
    if (!name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')))
        return name;
    QString n = name;
    // Each CR and LF becomes a visible symbol character, so the name stays on one line and its
    // length does not change.
    n.replace(QLatin1Char('\r'), QChar(0x240D)).replace(QLatin1Char('\n'), QChar(0x2424));
    return n;
}

bool sameOrInside(const QString &path, const QString &root)
{
    const QString p = QFileInfo(path).canonicalFilePath().isEmpty() ? QDir::cleanPath(path)
                                                                    : QFileInfo(path).canonicalFilePath();
    const QString r = QFileInfo(root).canonicalFilePath().isEmpty() ? QDir::cleanPath(root)
                                                                    : QFileInfo(root).canonicalFilePath();
    // The appended "/" stops "/a/bc" counting as inside "/a/b". A path that does not exist has an
    // empty canonical form, so it falls back to its cleaned text.
    return p == r || p.startsWith(r == QLatin1String("/") ? r : r + QLatin1Char('/'));
}

} // namespace

bool WalkHost::DeleteFile(const QString &path)
{
    return QFile::remove(path);
}

bool ReadDirectory(const QString &dir, QList<DirEntry> &entries, QString *error)
{
    entries.clear();
    const QByteArray d = QFile::encodeName(dir);
    DIR *dp = ::opendir(d.isEmpty() ? "." : d.constData());
    if (!dp) {
        if (error)
            *error = errnoText(errno);
        return false;
    }
    const int fd = ::dirfd(dp);
    while (dirent *e = ::readdir(dp)) {
        const char *n = e->d_name;
        // Skips "." and ".." only; other dot names are kept here and filtered later by the caller.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link report itself, so a link to a folder is not isDir and
        // is never descended.
        if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // vanished between the read and the look: passed over
        DirEntry en;
        en.name = QFile::decodeName(n);
        en.isDir = S_ISDIR(st.st_mode);
        en.isRegular = S_ISREG(st.st_mode);
        // Regular files and links keep their own size; folders, devices and the like count as 0.
        en.size = (en.isRegular || S_ISLNK(st.st_mode)) ? qint64(st.st_size) : 0;
        en.mtime = st.st_mtim.tv_sec;
        en.folded = en.name.toCaseFolded();
        entries.append(std::move(en));
    }
    ::closedir(dp);
    std::sort(entries.begin(), entries.end(), [](const DirEntry &a, const DirEntry &b) {
        const int c = a.folded.compare(b.folded);
        // Ties on the folded name fall back to raw name order, so "A" and "a" always sort the same
        // way.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return true;
}

double FileSize(const QString &path)
{
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    // stat follows a link; when that fails, as for a dangling link, lstat gives the link's own
    // size.
    if (::stat(p.constData(), &st) != 0 && ::lstat(p.constData(), &st) != 0)
        return 0;
    return double(st.st_size);
}

QString GetTreeDirLines(const QString &treeText)
{
    QString out;
    qsizetype start = 0;
    while (start < treeText.size()) {
        qsizetype end = treeText.indexOf(kCrLf, start);
        // next is taken before end is clamped, so a last line without CRLF is still examined and,
        // if kept, gets a CRLF.
        const qsizetype next = end < 0 ? treeText.size() : end + 2;
        if (end < 0)
            end = treeText.size();
        const QStringView line = QStringView(treeText).mid(start, end - start);
        if (line.contains(kTreeDir)) {
            out += line;
            out += kCrLf;
        }
        start = next;
    }
    return out;
}

DirWalker::DirWalker(FileState &state, WalkHost &host) : m_s(state), m_host(host)
{
    m_sincePump.start();
}

QString DirWalker::ListTime(qint64 mtime)
{
    return QDateTime::fromSecsSinceEpoch(mtime).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

bool DirWalker::listingMode() const
{
    // Modes 1, 2, 3, 4 and 6 do work on files; every other value, 0 and 56 included, is treated as
    // a listing and is subject to the scan-count guards.
    switch (m_s.iOpMode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        return false;
    default:
        return true;
    }
}

void DirWalker::pump()
{
    // Throttles DoEvents to once per kPumpMs however often pump is called.
    if (m_sincePump.elapsed() >= kPumpMs) {
        m_host.DoEvents();
        m_sincePump.restart();
    }
}

void DirWalker::note(const QString &line)
{
    qCInfo(lcWalker) << line;
    // sWalkErrors collects every problem of a walk; ScanDir clears it at level 0.
    m_s.sWalkErrors += line + kCrLf;
}

QString DirWalker::ScanDir(const QString &dir, int level)
{
    if (level == 0) {
        m_s.sWalkErrors.clear();
        if (listingMode())
            m_s.iScanCount = 0; // caps count per top-level walk
    }
    QString out;
    // A cancel empties the result even when walk itself returned true.
    if (!walk(dir, level, out) || m_s.bCancel)
        return QString();
    return out;
}

bool DirWalker::walk(const QString &dir, int level, QString &out)
{
    const bool listing = listingMode();
    // In a listing, a count past kDeepGuard below the root, or past kAnyGuard anywhere, switches
    // to folders-only. Only levels 0, 3, 6 and 9 then show their path.
    const bool guard = listing && ((level >= 1 && m_s.iScanCount > kDeepGuard) || m_s.iScanCount >= kAnyGuard);
    if (guard && level < 12) {
        m_host.ShowInfoLine(dir);
        pump();
    }
    if (m_s.bCancel)
        return false;

    const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
    const QString base = slash < 0 ? dir + QLatin1Char('/') : dir.left(slash + 1);
    const bool unsorted = m_s.bUnsortedOnce;
    // The unsorted flag is consumed by the first walk call, so only the starting directory sees
    // it.
    m_s.bUnsortedOnce = false;
    // sCurDir stays set across calls until something else clears it; it is the source root that
    // copy paths are made relative to.
    if (m_s.sCurDir.isEmpty())
        m_s.sCurDir = base;

    QString dstDir;
    if (m_s.iOpMode == 3) {
        // With sCurDir "/a/", base "/a/b/c/" and sDstRoot "/dst/", dstDir is "/dst/b/c/".
        dstDir = m_s.sDstRoot + base.mid(m_s.sCurDir.size());
        // Only the top call refuses, when the destination root is the source root or lies inside
        // the directory being copied.
        if (level == 0 && (m_s.sCurDir == m_s.sDstRoot || sameOrInside(dstDir, base))) {
            m_host.Message(QStringLiteral("Can't copy directory into itself."));
            return false;
        }
        if (!QFileInfo::exists(dstDir) && !QDir().mkpath(dstDir))
            note(QStringLiteral("Can't create directory %1").arg(dstDir));
    }

    const ScanPattern pattern(m_s.sScanSpec);
    // Level 3 is the first subfolder level. A folder not named in the CRLF list sSubDirSel (full
    // paths without a trailing "/") is skipped, but the walk goes on.
    if (!m_s.sSubDirSel.isEmpty() && level == 3) {
        const QString me = base.chopped(1);
        const QStringList sel = m_s.sSubDirSel.split(kCrLf);
        if (!sel.contains(me))
            return true;
    }

    const bool dirsOnly = m_s.bDirsOnly || m_s.sScanSpec == QLatin1String("/\\/") || guard;
    QList<DirEntry> entries;
    QString readError;
    if (!ReadDirectory(base, entries, &readError)) {
        const QString msg = QStringLiteral("Can't read directory %1: %2").arg(base, readError);
        if (level == 0)
            m_host.Message(msg);
        note(msg);
        // An unreadable subfolder is only logged and its siblings are still walked; an unreadable
        // root fails the walk.
        return level != 0;
    }

    if (level == 0 && m_s.iOpMode == 0 && m_s.sScanSpec.isEmpty()) {
        const QString entry = base + QStringLiteral("*.*") + kCrLf;
        QString rest = m_s.sDirHist;
        // Removes an earlier copy of the entry from the middle or the head, then puts it first.
        // For "A\r\nB\r\nC\r\n" and entry "B\r\n" the result is "B\r\nA\r\nC\r\n".
        rest.replace(kCrLf + entry, kCrLf);
        if (rest.startsWith(entry))
            rest.remove(0, entry.size());
        m_s.sDirHist = entry + rest;
        if (m_s.sDirHist.size() > 500) {
            // Past 500 characters, keeps whole lines ending at or before index 399 and puts the
            // host's built-in links ahead of them.
            const qsizetype cut = m_s.sDirHist.lastIndexOf(kCrLf, 399);
            m_s.sDirHist = m_host.BuiltinLinks() + kCrLf + (cut < 0 ? QString() : m_s.sDirHist.left(cut + 2));
        }
    }
    if (m_s.bAllSub && !m_s.sScanSpec.isEmpty() && m_s.iOpMode == 0) {
        m_host.ShowInfoLine(base);
        pump();
    }

    struct Timed {
        qint64 mtime;
        const DirEntry *e;
    };
    QList<Timed> lst;
    QList<const DirEntry *> dirs;
    QString dirText;
    QString fileText;
    // Three spaces of indent per depth, since each level adds 3.
    const QString indent(level, QLatin1Char(' '));
    qint64 counted = 0;
    bool cut = false;

    for (const DirEntry &e : entries) {
        // Folders whose names start with "." are neither listed nor descended; every other folder
        // adds to iScanCount.
        if (e.isDir) {
            if (e.name.startsWith(QLatin1Char('.')))
                continue;
            dirs.append(&e);
            if (m_s.bAllSub)
                dirText += indent + kTreeDir + lineName(e.name) + QStringLiteral("/-\\") + kCrLf;
            else
                dirText += QChar(4) + QStringLiteral("2") + QChar(4) + QLatin1Char(' ') + lineName(e.name) + kCrLf;
            ++m_s.iScanCount;
        } else if (!dirsOnly && (level == 0 || m_s.bAllSub)) {
            const QString path = base + e.name;
            switch (m_s.iOpMode) {
            case 3:
                // With iCopyOpt 10 no file is copied, though the destination folders are still
                // created.
                if (m_s.iCopyOpt != 10) {
                    // A move puts each file in place by itself, so a failure or a cancel leaves it at home.
                    const sys::CopyResult r = m_s.bMoveMode ? sys::MoveFileChecked(path, dstDir + e.name)
                                                            : sys::CopyFileChecked(path, dstDir + e.name);
                    if (!r.ok()) {
                        note(r.message);
                        // A full disk stops the whole walk; other copy errors are logged and the
                        // walk goes on.
                        if (r.error == sys::CopyDiskFull) {
                            m_host.ShowError(r.message);
                            m_s.bCancel = true;
                        }
                    }
                    pump();
                }
                break;
            case 6:
                m_s.dByteTotal += double(e.size);
                break;
            case 2:
            case 4:
                // Modes 2 and 4 only gather paths here; the deleting happens after the loop.
                fileText += path + kCrLf;
                break;
            case 1:
                fileText += path + QLatin1Char('\t') + ListTime(e.mtime) + QLatin1Char('\t')
                            + QString::number(e.size) + kCrLf;
                break;
            default: {
                ++m_s.iScanCount;
                ++counted;
                QString shown = lineName(e.name);
                // Below the root, once the count reaches kCutAt, the first file shows as "..." and
                // later files of that folder add no line. The break only leaves the switch.
                if (level >= 1 && m_s.iScanCount >= kCutAt) {
                    if (cut)
                        break;
                    cut = true;
                    shown = QStringLiteral("...");
                }
                // Search: only files matching a spec longer than 2 characters get a line.
                if (m_s.bAllSub && m_s.sScanSpec.size() > 2) {
                    m_s.iScanCount = 1;
                    if (!pattern.matches(e.name, e.size, QDateTime::fromSecsSinceEpoch(e.mtime)))
                        break;
                } else if (!m_s.bAllSub && !unsorted) {
                    lst.append({e.mtime, &e});
                    break;
                }
                // A hit is counted only while the cancel panel is showing.
                if (m_s.bAllSub && !m_s.sScanSpec.isEmpty() && m_host.CancelPanelVisible()) {
                    ++m_s.iHits;
                    m_host.CountHit();
                }
                fileText += indent + shown + kCrLf;
                break;
            }
            }
        }
        pump();
        if (m_s.bCancel)
            return false;
    }

    // Mode 56 returns only this folder's file lines: no subfolders, no directory list.
    if (m_s.iOpMode == 56) {
        out += fileText;
        return true;
    }
    // Runs events unconditionally once per folder and restarts the throttle.
    m_host.DoEvents();
    m_sincePump.restart();
    if (m_s.bCancel)
        return false;

    // For a Count pattern, a folder with more counted files than the limit gets a line holding
    // that number.
    if (pattern.kind() == ScanPattern::Count && counted > 0 && counted > pattern.countLimit()) {
        fileText += indent + QString::number(counted) + kCrLf;
        if (m_host.CancelPanelVisible()) {
            ++m_s.iHits;
            m_host.CountHit();
        }
    }

    // A plain listing never recurses. Its folders go to the host, headed by "*" at "/" and by a
    // ".." entry elsewhere; its files go to the output.
    if (!m_s.bAllSub) {
        const bool root = base == QLatin1String("/");
        m_host.SetMastText((root ? QStringLiteral("*") : QChar(4) + QStringLiteral("1") + QChar(4) + QStringLiteral(" .."))
                           + kCrLf + dirText);
        if (unsorted) {
            out += fileText;
        } else {
            // Newest first; equal times in reverse case-insensitive name order.
            std::sort(lst.begin(), lst.end(), [](const Timed &a, const Timed &b) {
                if (a.mtime != b.mtime)
                    return a.mtime > b.mtime;
                const int c = a.e->folded.compare(b.e->folded);
                return c != 0 ? c > 0 : a.e->name > b.e->name;
            });
            out.reserve(out.size() + lst.size() * 16);
            for (const Timed &t : lst)
                out += lineName(t.e->name) + kCrLf;
        }
        return true;
    }

    // Deletes every entry that is not a real folder, links included, before any subfolder is
    // walked.
    if (m_s.iOpMode == 2 || m_s.iOpMode == 4) {
        for (const DirEntry &e : entries) {
            if (e.isDir)
                continue;
            const QString path = base + e.name;
            if (!m_host.DeleteFile(path))
                note(QStringLiteral("Can't delete file %1").arg(path));
            pump();
            if (m_s.bCancel)
                return false;
        }
    }

    for (const DirEntry *d : dirs) {
        // In the tree, a folder's line comes right before its subtree, and a folder's own files
        // come after all of its subfolders.
        out += m_s.bAllSub ? indent + kTreeDir + lineName(d->name) + QStringLiteral("/-\\") + kCrLf : QString();
        const QString sub = base + d->name + QLatin1Char('/');
        if (!walk(sub, level + 3, out))
            return false;
        // Mode 4 removes each subfolder once its contents are gone, first giving the owner write
        // permission.
        if (m_s.iOpMode == 4) {
            QFile::setPermissions(sub, QFile::permissions(sub) | QFileDevice::WriteOwner);
            if (!QDir().rmdir(sub))
                note(QStringLiteral("Can't remove directory %1").arg(sub));
            pump();
        }
        if (m_s.bCancel)
            return false;
    }
    out += fileText;
    return true;
}
