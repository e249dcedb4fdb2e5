/*
 * Writes pictures to disk and to the clipboard for the authoring commands. WriteJpg builds its
 * target with JpgTarget and settles an existing file by prefix and show-copy state: it asks, keeps
 * it, or passes it to the copy. It then writes through WriteImageFile, which replaces a file only
 * once the new one is complete; MakeJpgByWord picks the image to write. The naming helpers share
 * extensionDot, which counts only a "." after the last "/" or "\", so dots in folder names never
 * pass for an extension.
 */
#include "viewer/authoring/JpgWriter.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/render/ShowFiles.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcPictureFiles, "nelgar.authoring.pictures")

namespace viewer::authoring {

namespace {

int lastSeparator(const QString &path)
{
    // Either separator counts, so mixed paths work; -1 when there is none.
    return int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
}

QString slashes(QString s)
{
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Index of the file name's last "." (-1 when the file name has none).
int extensionDot(const QString &path)
{
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    return dot > lastSeparator(path) ? dot : -1;
}

} // namespace

QString JpgTarget(const QString &folder, const QString &name, const QString &prefix)
{
    // The folder part of name is dropped: folder "C:\pics\", name "D:\x\a.jpg" and prefix "of_"
    // give "C:/pics/of_a.jpg".
    const int q = lastSeparator(name);
    if (q < 0)
        return QString();
    QString f = slashes(folder);
    // Trailing slashes are stripped so the join below leaves one separator; a single-character
    // folder is left as it is.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f + QLatin1Char('/') + prefix + name.mid(q + 1);
}

bool WriteImageFile(const QImage &image, const QString &path, const char *format, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        qCWarning(lcPictureFiles) << "picture not written:" << path << why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("No picture to write."));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Can't create folder ") + folder);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure at any
    // step leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, format);
    // Cleared first so that an errno left by earlier calls is not reported as this write's cause.
    errno = 0;
    if (!writer.write(image)) {
        // A failed write to the file (a full disk) leaves its cause in errno; the writer only knows it failed.
        const int cause = errno;
        // The writer's own message is used when the file saw no error; otherwise errno's text, or
        // the file's message when errno stayed 0.
        const QString why = file.error() == QFileDevice::NoError ? writer.errorString()
                            : cause ? QString::fromLocal8Bit(std::strerror(cause))
                                    : file.errorString();
        // Drops the partly written temporary file.
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

JpgOutcome WriteJpg(ViewerState &s, const QImage &source, const QString &folder, const QString &name,
                    const QString &prefix, QString *error)
{
    // A file of the same name in another letter case is the one the viewer reads: it is the target.
    const QString target = ProgramFolder::nativePath(JpgTarget(folder, name, prefix));
    if (target.isEmpty())
        return JpgOutcome::NoName;
    if (QFileInfo::exists(target)) {
        // Only "of_" with no show copy in progress asks; any answer but Yes returns Declined
        // without writing.
        if (prefix == QLatin1String("of_") && s.ShowCopyFolder.isEmpty()) {
            const int answer = modal::MsgBox(QStringLiteral("File ") + target + QStringLiteral(" exists.") + vb::vbCrLf
                                                 + QStringLiteral("Overwrite it?"),
                                             modal::vbYesNo);
            if (answer != modal::vbYes)
                return JpgOutcome::Declined;
        } else {
            // A ShowCopyFolder longer than one character counts as a copy here; the kept file is
            // passed to render::CollectShowFile under "Thumbs\hdr_".
            if (prefix == QLatin1String("hdr_") && s.ShowCopyFolder.size() > 1)
                render::CollectShowFile(s, 0, name, QStringLiteral("Thumbs\\hdr_"));
            return JpgOutcome::Kept;
        }
    }
    // The existing file stays until the new one is whole.
    if (!WriteImageFile(source, target, "jpg", error))
        return JpgOutcome::Failed;
    // Only "of_" files get the success message; other prefixes are written quietly.
    if (prefix == QLatin1String("of_"))
        modal::MsgBox(QStringLiteral("File successfully created.") + vb::vbCrLf + vb::vbCrLf + target);
    return JpgOutcome::Written;
}

JpgOutcome MakeJpgByWord(ViewerState &s, int kind, const QImage &boxImage, const QString &folder,
                         const QString &name, const QString &prefix, QString *error)
{
    // Checked first so a nameless target never touches the clipboard or ImgPicture.
    if (JpgTarget(folder, name, prefix).isEmpty())
        return JpgOutcome::NoName;
    if (kind == 2) {
        // Only a target that will be written takes the clipboard's picture.
        const QString target = ProgramFolder::nativePath(JpgTarget(folder, name, prefix));
        // This is the same test WriteJpg uses to decide whether it writes or asks; when the target
        // will be kept, or the clipboard holds no picture, ImgPicture stays as it was.
        if (!QFileInfo::exists(target) || (prefix == QLatin1String("of_") && s.ShowCopyFolder.isEmpty())) {
            const QImage clip = ClipboardImage();
            if (!clip.isNull())
                s.ImgPicture = clip;
        }
        return WriteJpg(s, s.ImgPicture, folder, name, prefix, error);
    }
    return WriteJpg(s, boxImage, folder, name, prefix, error);
}

QString UniquePictureName(const QString &pathIn)
{
    QString path = pathIn;
    // "C:/pics/pic" becomes "C:/pics/pic.bmp"; "C:/my.dir/pic" also gets ".bmp" because its only
    // dot is in the folder.
    if (extensionDot(path) < 0)
        path += QStringLiteral(".bmp");
    const int dot = extensionDot(path);
    // The dot index stays valid because each "_" goes in before it and pushes the extension right.
    // It gives up after 100000 tries and returns the last name tried.
    for (int n = 0; QFileInfo::exists(path) && n < 100000; ++n)
        path.insert(dot, QLatin1Char('_'));
    return path;
}

QString WebPictureName(const QString &path)
{
    return extensionDot(path) < 0 ? path + QStringLiteral(".jpg") : path;
}

QString PosterName(const QString &path)
{
    const int dot = extensionDot(path);
    // A name that is only an extension (".avi") names no movie.
    if (dot < 0 || dot == lastSeparator(path) + 1)
        return QString();
    return path.left(dot + 1) + QStringLiteral("JPG");
}

void ZoomedClipSize(double w, double h, double z, double &width, double &height)
{
    // A zoom of exactly 1 returns the picture's size unchanged; otherwise each side is scaled and
    // gets 110 per zoom unit added, so w=1000 and z=2 give 2220.
    if (z == 1) {
        width = w;
        height = h;
        return;
    }
    width = w * z + z * 110;
    height = h * z + z * 110;
}

void PutClipboardImage(const QImage &image)
{
    QClipboard *clip = QGuiApplication::clipboard();
    if (!clip)
        return;
    // Cleared before the image is set; a null clipboard makes this a no-op.
    clip->clear();
    clip->setImage(image);
}

QImage ClipboardImage()
{
    QClipboard *clip = QGuiApplication::clipboard();
    // A null QImage when there is no clipboard or no image on it.
    return clip ? clip->image() : QImage();
}

} // namespace viewer::authoring
