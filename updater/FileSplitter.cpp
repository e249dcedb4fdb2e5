/*
 * Splits one regular file into numbered parts. SplitFile checks the part size, opens the source,
 * and works out from its size how many parts are needed before it writes any of them. It then
 * calls WritePart once per part, in order, on a single source descriptor, so each part goes on
 * reading where the previous one stopped. Each part is written to a temporary file named with one
 * shared run tag, synced, and renamed into place. Once the source has run out, every remaining
 * part is written empty.
 */
#include "updater/FileSplitter.h"

#include "updater/SafeFs.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace vazi {

QString PartName(const QString &source, int number)
{
    // The number is padded with zeros to at least two digits: 3 gives "03", 12 gives "12" and 100
    // gives "100".
    const QString nn = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    // The whole path is searched for a dot, folders included: "data.zip" and 3 give "data.zip03",
    // "data" gives "data.03", and "/a.b/data" gives "/a.b/data03".
    return source.contains(QLatin1Char('.')) ? source + nn : source + QLatin1Char('.') + nn;
}

namespace {

// Writes up to size bytes of in into a new file beside the part and renames it over the part's name, so that
// a link planted at that name is replaced, never followed. *ended is set when the source ran out.
bool WritePart(int in, const QString &part, qint64 size, const QString &tag, bool *ended, QString *why)
{
    const qsizetype cut = part.lastIndexOf(QLatin1Char('/'));
    // A bare name (cut -1) lives in ".", "/x" (cut 0) lives in "/", and anything else lives in the
    // text before the last slash. mid(cut + 1) then yields the whole name when cut is -1.
    const QString folderPath = cut < 0 ? QStringLiteral(".") : cut == 0 ? QStringLiteral("/") : part.left(cut);
    const QString leaf = part.mid(cut + 1);
    Fd folder = OpenFolder(folderPath, why);
    if (!folder.valid())
        return false;
    const QString temp = leaf + QStringLiteral(".vazi-new-") + tag;
    // The temporary is opened relative to the folder descriptor. O_EXCL refuses a file that
    // already exists at that name, and O_NOFOLLOW refuses a link there.
    Fd out(::openat(folder.get(), QFile::encodeName(temp).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.valid()) {
        *why = QStringLiteral("Cannot create %1: %2").arg(part, SysError(errno));
        return false;
    }
    // Drops the output descriptor before unlinking the temporary, so no half-written part is left
    // behind.
    auto fail = [&](int err) {
        out = Fd();
        UnlinkAt(folder.get(), temp);
        *why = QStringLiteral("Cannot write %1: %2").arg(part, SysError(err));
        return false;
    };
    std::vector<char> buf(1 << 20);
    qint64 left = size;
    while (left > 0) {
        // Each read asks for whichever is smaller, what is left or 1 MiB. For a 2.5 MiB part that
        // means at most 1 MiB, 1 MiB and then 0.5 MiB.
        const ssize_t n = ::read(in, buf.data(), size_t(qMin<qint64>(left, qint64(buf.size()))));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            out = Fd();
            UnlinkAt(folder.get(), temp);
            *why = QStringLiteral("Cannot read the source: %1").arg(SysError(err));
            return false;
        }
        // End of source: this part stays short, and *ended makes every later part empty.
        if (n == 0) {
            *ended = true;
            break;
        }
        // Loops until the whole chunk is written, because write may take fewer bytes than it was
        // given.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buf.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return fail(errno);
            done += w;
        }
        left -= n;
    }
    // Syncs the data to storage before the part's name is made to point at it.
    if (::fsync(out.get()) != 0)
        return fail(errno);
    // The descriptor is taken out of out and closed here, so that a failing close is reported.
    if (::close(out.release()) != 0)
        return fail(errno);
    // Rename replaces whatever stands at the leaf name, a link included, instead of writing
    // through it.
    if (!RenameAt(folder.get(), temp, leaf, why)) {
        UnlinkAt(folder.get(), temp);
        *why = QStringLiteral("Cannot write %1: %2").arg(part, *why);
        return false;
    }
    return true;
}

} // namespace

SplitResult SplitFile(const QString &source, qint64 partSize, const std::function<QString(int)> &partName,
                      const std::function<void(const QString &)> &progress)
{
    SplitResult result;
    if (partSize <= 0) {
        result.error = QStringLiteral("The part size must be a whole number of bytes above 0.");
        return result;
    }
    // Only a regular file is split: a pipe, a device or a folder is refused at once, without waiting on it.
    struct stat st {};
    Fd in = OpenRegular(source, &result.error, &st);
    if (!in.valid())
        return result;
    const qint64 size = st.st_size;
    // For a 2,500,000-byte file with parts of 1,000,000 this gives 3 parts of 1,000,000, 1,000,000
    // and 500,000 bytes. A 2,000,000-byte file also gives 3, the last one empty, and an empty file
    // gives one empty part.
    const qint64 parts = size / partSize + 1;
    // At most kMaxParts (100) parts: a 100-byte file with a part size of 1 needs 101 parts and is
    // refused.
    if (parts > kMaxParts) {
        result.error = QStringLiteral("%1 would need %2 parts of %3 bytes; at most %4 parts are written. Choose a larger part size.")
                           .arg(source)
                           .arg(parts)
                           .arg(partSize)
                           .arg(kMaxParts);
        return result;
    }
    const QString tag = RunTag();
    bool ended = false;
    for (int n = 0; n < parts; ++n) {
        const QString name = partName(n);
        if (progress)
            progress(name);
        // On a failure the function returns at once; parts already renamed stay on disk and are
        // listed in result.parts.
        if (!WritePart(in.get(), name, ended ? 0 : partSize, tag, &ended, &result.error))
            return result;
        result.parts << name;
    }
    return result;
}

} // namespace vazi
