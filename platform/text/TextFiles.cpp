#include "platform/text/TextFiles.h"
#include "platform/text/CodePages.h"
#include "platform/text/ScriptText.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcTextFiles, "talvo.textfiles")

namespace textfiles {

namespace {

// Windows-1251, 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F. 0x98 is unassigned and kept as U+0098.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

QString FromCp1251(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            d[i] = QChar(char16_t(b));
        else if (b < 0xC0)
            d[i] = QChar(kCp1251High[b - 0x80]);
        else
            d[i] = QChar(char16_t(0x0410 + (b - 0xC0)));
    }
    return out;
}

namespace {

QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString out(bytes.size() / 2, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        d[i / 2] = QChar(char16_t(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return out;
}

// A lone LF (not after a CR) becomes CR LF; everything else stays.
QString lfToCrLf(const QString &s)
{
    const auto lone = [&s](qsizetype i) { return i == 0 || s.at(i - 1) != QLatin1Char('\r'); };
    qsizetype first = s.indexOf(QLatin1Char('\n'));
    while (first >= 0 && !lone(first))
        first = s.indexOf(QLatin1Char('\n'), first + 1);
    if (first < 0)
        return s; // nothing to change: no copy
    // Whole runs between lone LFs are copied at once: a character at a time made big files slow.
    QString out;
    out.reserve(s.size() + s.size() / 16);
    qsizetype from = 0;
    for (qsizetype i = first; i >= 0; i = s.indexOf(QLatin1Char('\n'), i + 1)) {
        if (!lone(i))
            continue;
        out += QStringView(s).mid(from, i - from);
        out += QLatin1Char('\r');
        from = i;
    }
    out += QStringView(s).mid(from);
    return out;
}

// The cause of a failed write: Qt's own text when it has one, else the system's text for errno, so that a full
// disk reads "No space left on device" rather than "Unknown error".
QString writeError(const QFileDevice &f, int savedErrno)
{
    const QString e = f.errorString();
    if (!e.isEmpty() && e != QLatin1String("Unknown error"))
        return e;
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return QStringLiteral("the file cannot be replaced");
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// QFileInfo adds what the current user may do; those bits are not part of the file's mode.
constexpr QFileDevice::Permissions kUserBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

bool isReadOnly(const QFileInfo &fi)
{
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !fi.isWritable() || !(fi.permissions() & writeBits);
}

// Opens only a regular file: a pipe, device or socket would block the reader or never end. The name is
// opened without blocking and checked on the open descriptor, so nothing can be swapped in between.
bool openRegularFile(QFile &f, const QString &native, QString &why)
{
    const int fd = ::open(QFile::encodeName(native).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = QStringLiteral("not a regular file");
        return false;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        why = f.errorString();
        return false;
    }
    return true;
}


QString decode(const QByteArray &bytes, bool crLf)
{
    const auto ends = [crLf](const QString &s) { return crLf ? lfToCrLf(s) : s; };
    const QByteArrayView v(bytes);
    if (v.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringDecoder::Utf8);
        return ends(dec.decode(v.sliced(3)));
    }
    if (v.startsWith("\xFF\xFE"))
        return ends(fromUtf16(v.sliced(2), false));
    if (v.startsWith("\xFE\xFF"))
        return ends(fromUtf16(v.sliced(2), true));
    // A 16-bit CR LF after a character of U+0000..U+00FF: odd offset in little-endian, even in big-endian text.
    const qsizetype p = v.first(std::min<qsizetype>(v.size(), 300)).indexOf(QByteArrayView("\0\r\0\n", 4));
    if (p >= 0) {
        const bool bigEndian = (p % 2) == 0;
        QString s = fromUtf16(v, bigEndian);
        if (s.startsWith(QChar(0xFEFF)))
            s.remove(0, 1);
        return ends(s);
    }
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(v);
    if (dec.hasError())
        s = FromCp1251(v);
    return ends(s);
}

bool readText(const QString &path, QString &text, QString *error, bool crLf)
{
    text.clear();
    if (path.isEmpty())
        return true;
    const QString native = ProgramFolder::nativePath(path);
    const QFileInfo fi(native);
    if (!fi.exists() || fi.isDir())
        return true;
    QFile f;
    QString why;
    if (!openRegularFile(f, native, why)) {
        if (error)
            *error = why;
        qCWarning(lcTextFiles) << "cannot read" << native << why;
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    text = decode(bytes, crLf);
    return true;
}

} // namespace

QString DecodeText(const QByteArray &bytes) { return decode(bytes, true); }

bool GetFileText(const QString &path, QString &text, QString *error) { return readText(path, text, error, true); }

bool GetScriptText(const QString &path, QString &text, QString *error) { return readText(path, text, error, false); }

QString GetFileText(const QString &path)
{
    QString t;
    GetFileText(path, t);
    return t;
}

bool WriteWholeFile(const QString &nativePath, const QByteArray &bytes, FileAccess access, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        qCWarning(lcTextFiles) << "cannot write" << nativePath << why;
        return false;
    };
    // The temporary file takes the target's permissions. A new target is made first, empty and 0600, so that the
    // temporary file is never open to others, not even for the moment between its creation and a chmod.
    bool created = false;
    const QByteArray encoded = QFile::encodeName(nativePath);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        created = true;
    } else if (errno != EEXIST) {
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    } else if (access == FileAccess::OwnerOnly && (QFileInfo(nativePath).permissions() & ~kUserBits) != kOwnerOnly
               && !QFile::setPermissions(nativePath, kOwnerOnly)) {
        return fail(QStringLiteral("its permissions cannot be narrowed to the owner"));
    }
    const auto undo = [&] {
        if (created)
            QFile::remove(nativePath);
    };
    QSaveFile f(nativePath);
    if (!f.open(QIODevice::WriteOnly)) {
        const QString why = writeError(f, errno);
        undo();
        return fail(why);
    }
    // The data is flushed and synced here, where a full disk still reports its cause; the commit would keep only
    // "Unknown error".
    errno = 0;
    const bool written = f.write(bytes) == bytes.size() && f.flush();
    int cause = errno;
    if (written && ::fsync(f.handle()) != 0)
        cause = errno;
    if (!written || cause != 0) {
        const QString why = writeError(f, cause);
        f.cancelWriting();
        undo();
        return fail(why);
    }
    errno = 0;
    if (!f.commit()) {
        const QString why = writeError(f, errno);
        undo();
        return fail(why);
    }
    return true;
}

bool CommitWhole(QSaveFile &file, QString *why)
{
    errno = 0;
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError) {
        const int cause = errno;
        if (why)
            *why = cause ? QString::fromLocal8Bit(std::strerror(cause)) : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

bool PutFileText(const QString &path, const QString &text, QString *error, LineEnds lineEnds, FileAccess access)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        qCWarning(lcTextFiles) << "cannot write" << path << why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QString native = ProgramFolder::nativePath(path);
    const QFileInfo fi(native);
    if (fi.isDir())
        return fail(QStringLiteral("the name is a folder"));
    if (fi.exists() && isReadOnly(fi))
        return fail(QStringLiteral("the file is read-only"));
    const QString body = lineEnds == LineEnds::CrLf ? lfToCrLf(text) : text;
    return WriteWholeFile(native, body.toUtf8(), access, error);
}

QString NormalizeCRLF(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace textfiles
