/*
 * Copies or measures one file of a show at a time. CollectShowFile works out a source and a target
 * under ShowCopyFolder from the path, kind and sub-path. It then either adds the file's size to a
 * running total or copies the file, noting errors and moved sources. ShowCopyCounted keeps a
 * target from being counted twice, ShowCopyError keeps only the first message, and ShowCopyMoved
 * collects the sources copied while moving.
 */
#include "viewer/render/ShowFiles.h"

#include "viewer/ViewerState.h"
#include "viewer/render/RenderMath.h"
#include "platform/system/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace viewer::render {

namespace {

QString slashes(QString s)
{
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

// A name is refused when it starts with "/" or has any ".." part; empty parts from "//" are
// ignored.
bool leavesFolder(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return relative.startsWith(QLatin1Char('/')) || parts.contains(QStringLiteral(".."));
}

} // namespace

void CollectShowFile(ViewerState &s, int kind, const QString &path, const QString &subPath)
{
    if (s.ShowCopyFolder.isEmpty())
        return;
    // Example: path "/S/Pics/Hills.jpg" with subPath "Thumbs\hdr_" gives folder "/S/Pics", name
    // "Hills.jpg", sub "Thumbs/hdr_", and for kind 0 the source "/S/Pics/Thumbs/hdr_Hills.jpg". A
    // sub without "/" is all prefix and no folder.
    const QString p = slashes(path);
    const int cut = int(p.lastIndexOf(QLatin1Char('/')));
    const QString folder = cut >= 0 ? p.left(cut) : QString();
    const QString name = cut >= 0 ? p.mid(cut + 1) : p;
    const QString sub = slashes(subPath);
    const int subCut = int(sub.lastIndexOf(QLatin1Char('/')));
    const QString subFolder = sub.left(subCut + 1); // "Thumbs/"
    const QString prefix = sub.mid(subCut + 1);     // "hdr_"
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || leavesFolder(sub))
        return;
    const QString source = kind == 1 ? p : folder + QLatin1Char('/') + sub + name;
    if (!QFileInfo(source).isFile())
        return;
    QString pictureFolder;
    // pictureFolder is set only when the file lies below ShowFolder; the check is case-sensitive.
    // A file elsewhere goes straight into the target folder.
    if (kind != 1) {
        const QString show = slashes(s.ShowFolder);
        if (!show.isEmpty() && folder.startsWith(show + QLatin1Char('/')))
            pictureFolder = folder.mid(show.size() + 1) + QLatin1Char('/');
        if (leavesFolder(pictureFolder))
            return;
    }
    // Show files go below the pictures' sub-folder; resources and root files keep their place.
    const QString targetFolder = slashes(s.ShowCopyFolder) + QLatin1Char('/') +
                                 (kind == 0 ? slashes(s.ShowCopySubFolder) : QString()) + pictureFolder + subFolder;
    // A copy into the show's own folder leaves the show's pictures where they are.
    if (s.ShowCopySameFolder && kind == 0 && !targetFolder.contains(QLatin1String("/BackGrnd/"), Qt::CaseInsensitive))
        return;
    const QString target = targetFolder + prefix + name;
    // While measuring, each target adds its size once and nothing is copied.
    if (s.ShowCopyMeasure) {
        if (!s.ShowCopyCounted.contains(target)) {
            s.ShowCopyCounted.insert(target);
            s.ShowCopyBytes += double(QFileInfo(source).size());
        }
        return;
    }
    // An existing target is left as it is and nothing is reported.
    if (QFileInfo::exists(target))
        return;
    if (!QDir().mkpath(targetFolder)) {
        if (s.ShowCopyError.isEmpty())
            s.ShowCopyError = QStringLiteral("Can't create folder ") + targetFolder;
        qCInfo(lcRender) << "show folder not made:" << targetFolder;
        return;
    }
    // Whole or not at all: a full disk leaves no truncated file.
    const sys::CopyResult copied = sys::CopyFileChecked(source, target);
    if (!copied.ok()) {
        if (s.ShowCopyError.isEmpty())
            s.ShowCopyError = copied.message;
        qCInfo(lcRender) << "show file not copied:" << source << copied.message;
        return;
    }
    // Sources are recorded for moving only after a good copy, and never for kind 2, PictCmnt.txt
    // or files under BackGrnd.
    if (s.ShowCopyMoving && kind != 2 && !source.contains(QLatin1String("PictCmnt.txt"), Qt::CaseInsensitive) &&
        !source.contains(QLatin1String("/BackGrnd/"), Qt::CaseInsensitive))
        s.ShowCopyMoved << source;
}

} // namespace viewer::render
