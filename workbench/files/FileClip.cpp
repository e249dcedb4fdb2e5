/*
 * Moves file lists between the clipboard and a pane and pastes listed paths into a folder through
 * PasteHost callbacks. It also builds the open-file dialog request that travels over a wizard
 * command channel and prepares pictures for use. PastePaths strips the "/\: " marks, turns each
 * line into a source and target, and leaves prompting, copying, pumping and error display to the
 * host. LoadDrawn sizes a picture through DrawnSize before decoding it, and WriteWebJpeg writes an
 * image to a new JPEG whose path WebDefaultName and WebTarget help name.
 */
#include "workbench/files/FileClip.h"

#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QTemporaryFile>

Q_LOGGING_CATEGORY(lcFileClip, "talvo.files.clip")

namespace fileclip {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMark = QStringLiteral("/\\: ");
// The largest picture drawn for the clipboard, in pixels a side.
constexpr int kMaxSide = 16384;

} // namespace

QString ListText(const QStringList &files, const QString &text, bool marked)
{
    // With no files, the given text is returned unchanged; with files, the text is ignored.
    if (files.isEmpty())
        return text;
    QString list;
    for (const QString &f : files)
        list += (marked ? kMark : QString()) + f + kCrLf;
    return list;
}

QString ClipboardList(bool marked)
{
    const QStringList files = sys::ClipboardFiles();
    // The clipboard text is read only when the clipboard holds no files.
    return ListText(files, files.isEmpty() ? sys::ClipboardText() : QString(), marked);
}

int PastePaths(const QString &list, const QString &folder, const PasteHost &host)
{
    QString text = list;
    text.remove(kMark);
    int copied = 0;
    for (const QString &line : text.split(kCrLf)) {
        QString path = line;
        // Trailing slashes go, but a lone "/" stays: "/a/b/" becomes "/a/b" with name "b".
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QString name = path.mid(slash + 1);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // The name is appended to folder as given, so folder is expected to end in "/".
        const QString target = folder + name;
        const QFileInfo src(path), dst(target);
        if (target == path || (dst.exists() && src.exists() && dst.canonicalFilePath() == src.canonicalFilePath()))
            continue; // onto itself
        // An existing target file is replaced only when confirmOverwrite exists and agrees;
        // folders are merged without asking.
        if (dst.exists() && src.exists() && !src.isDir() && !(host.confirmOverwrite && host.confirmOverwrite(target)))
            continue;
        if (host.pump)
            host.pump();
        QString error;
        if (src.isDir()) {
            const QString inside = src.canonicalFilePath() + QLatin1Char('/');
            const QFileInfo into(folder);
            const QString where = into.exists() ? into.canonicalFilePath() : QDir::cleanPath(into.absoluteFilePath());
            // Copying "/a/b" into "/a/b/c/" is refused because "/a/b/c/" starts with "/a/b/".
            if ((where + QLatin1Char('/')).startsWith(inside))
                error = QStringLiteral("Can't Copy\\Move directory into itself.");
            else
                error = host.copyFolder(path, folder);
        } else {
            error = host.copyFile(path, target);
        }
        // Only successes are counted; a failure is shown if showError is set and the next line is
        // tried.
        if (error.isEmpty())
            ++copied;
        else if (host.showError)
            host.showError(error);
    }
    return copied;
}

QString DialogCommand(const QString &folder, const QString &extension)
{
    // Only the fixed part takes the extension: a "#" in the folder stays a "#".
    QString fixed = QStringLiteral("CommonDialog:Open,FilterIndex=2,FILENAME=a,Filter=All Files (*.*)|*.*|Type Files "
                                   "(*#)|*#,InitDir=");
    // Both "#" marks take the extension, so ".txt" gives "(*.txt)|*.txt".
    fixed.replace(QLatin1Char('#'), extension);
    return fixed + folder;
}

QString DialogScript()
{
    return QStringList{QStringLiteral("CODE{"), QStringLiteral("<%"), QStringLiteral("Dim str"),
                       QStringLiteral("str=DBTask(Replace(GetParams(), Chr(1), \"\"))"), QStringLiteral("putparams (str)"),
                       QStringLiteral("%>"), QStringLiteral("}")}
        .join(kCrLf);
}

QString PickFileByDialog(const QString &folder, const QString &extension,
                         const std::function<QString(const QString &)> &wizardCommand)
{
    if (!wizardCommand)
        return QString();
    // The folder travels as data, never inside the script's text.
    wizardCommand(QStringLiteral("PutParams:") + DialogCommand(folder, extension));
    // The three commands must run in this order: store the parameters, run the script that reads
    // them, then fetch its answer.
    wizardCommand(QStringLiteral("RUNSCRIPT:") + DialogScript());
    QString answer = wizardCommand(QStringLiteral("GetParams:"));
    answer.remove(QChar(1));
    // An answer starting "Error:" means no file, so the empty string is returned.
    if (answer.startsWith(QLatin1String("Error:")))
        return QString();
    return answer;
}

double ZoomAnswer(const QString &answer)
{
    // A decimal comma is turned into a point before vb::Val reads it, so "1,5" gives 1.5.
    return vb::Val(QString(answer).replace(QLatin1Char(','), QLatin1Char('.')));
}

QSizeF DrawnSize(QSizeF pictureTwips, double zoom)
{
    // Only a picture wider than kMaxWidthTwips is scaled down, to that width with its aspect kept;
    // zoom applies after that.
    const double scale = pictureTwips.width() > kMaxWidthTwips ? kMaxWidthTwips / pictureTwips.width() : 1.0;
    return QSizeF(pictureTwips.width() * scale * zoom, pictureTwips.height() * scale * zoom);
}

QImage LoadDrawn(const QString &path, double zoom)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize px = reader.size();
    if (!px.isValid() || px.isEmpty())
        return QImage();
    // Pixels times 15 give the twips DrawnSize takes; dividing by 15 and rounding brings the
    // result back to pixels, never below 1.
    const QSizeF drawn = DrawnSize(QSizeF(px.width() * 15.0, px.height() * 15.0), zoom);
    const QSize size(std::max(1, qRound(drawn.width() / 15.0)), std::max(1, qRound(drawn.height() / 15.0)));
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxSide || size.height() > kMaxSide) {
        qCInfo(lcFileClip) << "picture size out of reach" << path << size;
        return QImage();
    }
    // The decoder scales while reading, so the full-size image is never built.
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        qCInfo(lcFileClip) << "picture not read" << path << reader.errorString();
    return image;
}

QString WriteWebJpeg(const QImage &image, const QString &folder)
{
    if (image.isNull())
        return QString();
    QTemporaryFile file(folder + QStringLiteral("/imageXXXXXX.jpg"));
    // The file must outlive this object because its path is returned; a failed write removes it.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    QImageWriter writer(&file, "jpg");
    writer.setQuality(85);
    if (!writer.write(image)) {
        qCWarning(lcFileClip) << "web picture not written" << file.fileName() << writer.errorString();
        file.remove();
        return QString();
    }
    file.close();
    return file.fileName();
}

QString WebDefaultName(const QString &source)
{
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // "/x/photo.png" gives "photoWEB"; a source with no "/" gives an empty name.
    QString name = source.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral("WEB");
}

QString WebTarget(const QString &source, const QString &newName)
{
    // A source with no "/" gives lastIndexOf -1, so the target is just the new name with ".jpg".
    return source.left(source.lastIndexOf(QLatin1Char('/')) + 1) + newName + QStringLiteral(".jpg");
}

} // namespace fileclip
