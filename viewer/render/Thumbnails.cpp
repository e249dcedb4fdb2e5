/*
 * Writes a JPEG copy of a picture into a folder as prefix plus the picture's file name, and
 * returns the written path, or an empty string when nothing was written. The image is taken from
 * the page, the clipboard or the scratch image, chosen by kind. An existing target is normally
 * kept as it is. Writing goes through QSaveFile, so the target is replaced only when the whole
 * image has been written.
 */
#include "viewer/render/Thumbnails.h"
#include "platform/text/TextFiles.h"

#include "viewer/ViewerState.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/ShowFiles.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

namespace viewer::render {

QString MakeJpgByWord(ViewerState &s, int kind, const JpgSources &sources, const QString &targetFolder,
                      const QString &picturePath, const QString &prefix)
{
    QString name = picturePath;
    // Both slash styles are accepted; only the name after the last one is used.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString target = QDir(targetFolder).filePath(prefix + name);
    // An existing file is kept, except for an "of_" copy with no ShowCopyFolder whose askOverwrite
    // callback answers yes. A kept "hdr_" copy is still collected when a show is being copied.
    if (QFileInfo::exists(target)) {
        const bool poster = prefix.compare(QLatin1String("of_"), Qt::CaseInsensitive) == 0;
        if (!(poster && s.ShowCopyFolder.isEmpty() && sources.askOverwrite && sources.askOverwrite(target))) {
            if (!s.ShowCopyFolder.isEmpty() && prefix.compare(QLatin1String("hdr_"), Qt::CaseInsensitive) == 0)
                CollectShowFile(s, 0, picturePath, QStringLiteral("Thumbs\\hdr_"));
            return QString();
        }
    }
    QImage image;
    // Kind 0 uses the page image and kind 2 the clipboard (through the callback when one is
    // given); any other kind uses the scratch image.
    if (kind == 0)
        image = sources.page;
    else if (kind == 2)
        image = sources.clipboard ? sources.clipboard()
                                  : (QGuiApplication::clipboard() ? QGuiApplication::clipboard()->image() : QImage());
    else
        image = sources.scratch;
    if (image.isNull())
        return QString();
    // A folder that cannot be created, or a target that cannot be opened, turns ThumbMode off. A
    // failed write or commit does not.
    if (!QDir().mkpath(targetFolder)) {
        qCWarning(lcRender) << "cannot create the thumbnail folder" << targetFolder;
        s.ThumbMode = false;
        return QString();
    }
    // Written whole or not at all: a run stopped halfway leaves no broken thumbnail to be kept next time.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcRender) << "cannot write" << target << file.errorString();
        s.ThumbMode = false;
        return QString();
    }
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    // Quality 90. The image is converted to RGB32 first, dropping any alpha channel.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        qCWarning(lcRender) << "cannot write" << target << writer.errorString();
        // Cancelling leaves any earlier file at the target untouched.
        file.cancelWriting();
        return QString();
    }
    QString why;
    if (!textfiles::CommitWhole(file, &why)) {
        qCWarning(lcRender) << "cannot write" << target << why;
        return QString();
    }
    return target;
}

} // namespace viewer::render
