/*
 * Makes and places JPG thumbnails for show pictures during a run-through. PagePicturePath turns
 * the current page line into a full picture path, and MakeThumbsFolder decides for each page
 * whether to collect files for a show copy, skip the page or create the Thumbs folder. MakeThumb
 * then decodes the picture scaled to the box and writes it through WriteImageFile. Clearing
 * ThumbMode in the shared ViewerState when the folder cannot be made stops the rest of the pass.
 */
#include "viewer/authoring/Thumbs.h"

#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/JpgWriter.h"
#include "viewer/render/ShowFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcThumbs, "nelgar.authoring.thumbs")

namespace viewer::authoring {

namespace {

bool underBackgrounds(const QString &path)
{
    // Backslashes become slashes first, so "C:\Show\BackGrnd\a.jpg" matches. The folder name needs
    // a separator on both sides.
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(QLatin1String("/BackGrnd/"),
                                                                                Qt::CaseInsensitive);
}

} // namespace

QString ThumbPath(const QString &pictureIn, bool strip)
{
    const QString picture = QString(pictureIn).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // cut is -1 when there is no separator, so "a.jpg" becomes "Thumbs/a.jpg". "C:\S\a.jpg" gives
    // "C:/S/Thumbs/a.jpg", or "C:/S/Thumbs/hdr_a.jpg" with strip.
    const int cut = int(picture.lastIndexOf(QLatin1Char('/')));
    return picture.left(cut + 1) + QStringLiteral("Thumbs/") + (strip ? QStringLiteral("hdr_") : QString())
        + picture.mid(cut + 1);
}

bool NeedsThumb(const QString &picture, qint64 size)
{
    // Strictly greater, so a picture of exactly kThumbThreshold bytes gets no thumbnail.
    return !underBackgrounds(picture) && size > kThumbThreshold;
}

QString PagePicturePath(const ViewerState &s)
{
    QString name = s.CurLine;
    // Everything from the first "{" on is dropped, then spaces are trimmed and every "=" is
    // removed. An empty or "$"-prefixed result names no picture.
    const int brace = int(name.indexOf(QLatin1Char('{')));
    if (brace >= 0)
        name = name.left(brace);
    name = name.trimmed().remove(QLatin1Char('='));
    if (name.isEmpty() || name.startsWith(QLatin1Char('$')))
        return QString();
    // A leading backslash is the show folder's, as the player reads page lines.
    const bool relative = name.startsWith(QLatin1Char('\\')) || !QDir::isAbsolutePath(name);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative) {
        QString folder = QString(s.ShowFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // Exactly one slash joins folder and name. With ShowFolder "C:\Show\", "pics\a.jpg" and
        // "\a.jpg" become "C:/Show/pics/a.jpg" and "C:/Show/a.jpg".
        name = folder + (name.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
    }
    return name;
}

namespace {

// The pass shows which pictures already have their thumbnail.
void showDone(forms::PictureBox &pic, const QString &picture)
{
    // Colour and font are restored after printing, and DoEvents lets the message paint while the
    // pass runs.
    const forms::Color fore = pic.ForeColor();
    const double size = pic.FontSize();
    const bool bold = pic.FontBold();
    pic.Line(0, 0, pic.ScaleWidth(), pic.ScaleHeight(), forms::vbBlack, true, true);
    pic.setForeColor(forms::vbYellow);
    pic.setFontSize(20);
    pic.setFontBold(true);
    pic.setCurrentX(300);
    pic.setCurrentY(800);
    pic.Print(QFileInfo(picture).fileName() + QStringLiteral(" done."));
    pic.setForeColor(fore);
    pic.setFontSize(size);
    pic.setFontBold(bold);
    forms::DoEvents();
}

} // namespace

ThumbOutcome MakeThumb(ViewerState &s, const QString &picture, const QSize &box, QString *error,
                       forms::PictureBox *pic)
{
    const QString thumb = ThumbPath(picture);
    // With ThumbsForAll set, an existing thumbnail is still reported and then made again over the
    // old file.
    if (QFileInfo::exists(thumb)) {
        if (pic)
            showDone(*pic, picture);
        if (!s.ThumbsForAll)
            return ThumbOutcome::Kept;
    }
    QImageReader reader(picture);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only pictures larger than box on either side are scaled, keeping aspect: 4000x3000 into
    // 400x400 reads as 400x300.
    if (size.isValid() && box.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        qCInfo(lcThumbs) << "no thumbnail for" << picture << reader.errorString();
        return ThumbOutcome::Failed;
    }
    return WriteImageFile(image, thumb, "jpg", error) ? ThumbOutcome::Made : ThumbOutcome::Failed;
}

ThumbOutcome MakeThumbsFolder(ViewerState &s, const QSize &box, forms::PictureBox *pic)
{
    if (!s.ThumbMode)
        return ThumbOutcome::Skipped;
    const QString picture = PagePicturePath(s);
    if (picture.isEmpty())
        return ThumbOutcome::Skipped;
    // During a show copy no thumbnail is made. A background picture is collected with 1 under
    // "BackGrnd\"; any other picture is collected with 0, both bare and under "Thumbs\".
    if (s.ShowCopyFolder.size() >= 2) {
        if (underBackgrounds(picture)) {
            render::CollectShowFile(s, 1, picture, QStringLiteral("BackGrnd\\"));
        } else {
            render::CollectShowFile(s, 0, picture, QString());
            render::CollectShowFile(s, 0, picture, QStringLiteral("Thumbs\\"));
        }
        return ThumbOutcome::Skipped;
    }
    const QFileInfo info(picture);
    if (!info.isFile() || !NeedsThumb(picture, info.size()))
        return ThumbOutcome::Skipped;
    const QString folder = info.absolutePath() + QStringLiteral("/Thumbs");
    // mkpath also succeeds when the folder already exists, and isDir then requires a directory. A
    // failure clears ThumbMode, so later pages return Skipped at the first check.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        modal::MsgBox(QStringLiteral("Can't create subdirectory Thumbs"), modal::vbCritical);
        s.ThumbMode = false;
        return ThumbOutcome::NoFolder;
    }
    return MakeThumb(s, picture, box, nullptr, pic);
}

} // namespace viewer::authoring
