/*
 * Copies or moves one file into the run's destination folder, settling clashes first. A target
 * that is the source itself asks for a new name. An existing target is handled by the run's mode
 * in st.iActMode, or by a menu whose answer can change that mode for the files that follow. The
 * transfer goes through a checked move or copy, and every outcome is appended to st.sCopyLog. The
 * state carried from file to file within one run (iActMode, bOverNewer, bCancel, bRefreshed) lives
 * in FileState.
 */
#include "workbench/files/CopyOneFile.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/FileCopy.h"
#include "workbench/files/DirWalker.h"
#include "workbench/files/PaneUtils.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Identity and modification time of a path: device and inode tell whether two paths are the same
// file, and seconds let ages be compared.
struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    qint64 mtime = 0;
};

Stamp stampOf(const QString &path)
{
    Stamp s;
    struct stat st {};
    // A failed stat leaves exists false and every field at zero, so a missing target reads as
    // absent.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.mtime = st.st_mtim.tv_sec;
    }
    return s;
}

} // namespace

void CopyOneFile(FileState &st, WalkHost &host, const QString &path)
{
    QString verb = st.bMoveMode ? QStringLiteral("Moved") : QStringLiteral("Copied");
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const QString name = path.mid(slash + 1);
    QString dst = st.sOpFile + name;
    // A file named Talvo, in any case, copied into the program's own folder is renamed; the folder
    // test compares the program path plus '/' with sOpFile ignoring case, so sOpFile must end in
    // '/'.
    if (name.compare(QLatin1String("Talvo"), Qt::CaseInsensitive) == 0
        && (ProgramFolder::path() + QLatin1Char('/')).compare(st.sOpFile, Qt::CaseInsensitive) == 0)
        dst = st.sOpFile + QStringLiteral("Talvo.new"); // taken up at the program's next start

    const Stamp src = stampOf(path);
    // The loop runs until the target is settled: continue retries after a new name, break goes on
    // to the transfer, and return skips the file.
    for (;;) {
        const Stamp to = stampOf(dst);
        // The same path, or the same device and inode (one file reached through another path),
        // means copying a file onto itself.
        if (dst == path || (to.exists && to.dev == src.dev && to.ino == src.ino)) {
            const QString answer =
                modal::InputBox(QStringLiteral("Can't copy file into himself. Input new name:"),
                                QStringLiteral("File copy"), name);
            if (answer.isEmpty())
                return;
            dst = st.sOpFile + answer;
            continue;
        }
        if (!to.exists)
            break;
        verb = QStringLiteral("/-\\Overwritten/+\\");
        // When the target is newer, mode 71 skips the file and mode 70 overwrites without asking
        // once bOverNewer is set. Otherwise the user must confirm; confirming sets bOverNewer and
        // falls through to the menu, so a later choice of mode 70 also covers newer targets.
        if (src.mtime < to.mtime) {
            if (st.iActMode == 71)
                return;
            if (st.iActMode == 70 && st.bOverNewer)
                break;
            if (modal::MsgBox(QStringLiteral("File ") + dst + QStringLiteral(" exists and copied file is older.")
                                  + kCrLf + kCrLf + QStringLiteral("Do you really want to Overwrite\\Rename file:"),
                              modal::vbOKCancel)
                != modal::vbOK)
                return;
            st.bOverNewer = true;
        } else if (st.iActMode == 70) {
            break;
        } else if (st.iActMode == 71) {
            if (src.mtime <= to.mtime)
                return;
            break;
        }
        // Answers are the 1-based numbers of the five menu lines. Any other answer, including an
        // empty one, reaches iActMode 0 below.
        const QString answer = host.PopupMenu(
            QStringLiteral("Overwrite /+\\file/-\\: ") + dst + kCrLf + QStringLiteral("Overwrite /+\\All/-\\") + kCrLf
            + QStringLiteral("Overwrite only /+\\Old files/-\\") + kCrLf + QStringLiteral("/+\\Skip/-\\") + kCrLf
            + QStringLiteral("/+\\Rename/-\\ copied file..."));
        if (answer == QLatin1String("1"))
            break;
        if (answer == QLatin1String("2")) {
            st.iActMode = 70;
            break;
        }
        // Choice 3 sets mode 71 for the rest of the run and applies it to this file at once: an
        // equal or older source is skipped.
        if (answer == QLatin1String("3")) {
            st.iActMode = 71;
            if (src.mtime <= to.mtime)
                return;
            break;
        }
        if (answer == QLatin1String("4"))
            return;
        if (answer == QLatin1String("5")) {
            const QString renamed =
                modal::InputBox(QStringLiteral("Input new name:"), QStringLiteral("File copy"), name);
            if (renamed.isEmpty())
                return;
            // The verb records "as" and the new name for the log, and the loop checks the new
            // target again.
            verb = QStringLiteral("/-\\as ") + renamed + QStringLiteral("/+\\");
            dst = st.sOpFile + renamed;
            continue;
        }
        st.iActMode = 0;
        return;
    }

    // A move lets the file go only once it stands whole at the target: a rename, or a checked copy across file
    // systems (MoveFileChecked); a failure leaves source and target as they were.
    const sys::CopyResult r = st.bMoveMode ? sys::MoveFileChecked(path, dst) : paneutils::CopyFileChecked(path, dst);
    if (!r.ok()) {
        host.ShowError(r.message);
        // The log tells of the failure too, in the form of a copy whose check failed.
        st.sCopyLog += QChar(2) + name + QStringLiteral("/-\\/+\\   /+\\/+\\/+\\***Error***/-\\/-\\/-\\") + kCrLf;
        // Only a full-disk error sets bCancel.
        if (r.error == sys::CopyDiskFull)
            st.bCancel = true;
        return;
    }
    host.DoEvents();
    st.sCopyLog += QChar(2) + name + QStringLiteral("/-\\/+\\");
    const Stamp done = stampOf(dst);
    // The target's time must be within 8 seconds of the source's: 1000 against 1008 passes, while
    // 1009 is logged as an error.
    if (std::llabs(done.mtime - src.mtime) < 9) { // less than 0.0001 day
        st.sCopyLog += QStringLiteral("   ") + verb + QStringLiteral(" (") + DirWalker::ListTime(src.mtime)
                       + QStringLiteral(")") + kCrLf;
        // In a move, bRefreshed goes from 2 to 1 only once the source is confirmed gone.
        if (st.bMoveMode && st.bRefreshed == 2 && !QFileInfo::exists(path))
            st.bRefreshed = 1;
    } else {
        st.sCopyLog += QStringLiteral("   /+\\/+\\/+\\***Error***/-\\/-\\/-\\") + kCrLf;
    }
}
