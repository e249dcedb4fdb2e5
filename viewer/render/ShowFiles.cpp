#include "viewer/render/ShowFiles.h"

#include "viewer/ViewerState.h"
#include "viewer/render/RenderMath.h"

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
    if (kind != 1) {
        const QString show = slashes(s.ShowFolder);
        if (!show.isEmpty() && folder.startsWith(show + QLatin1Char('/')))
            pictureFolder = folder.mid(show.size() + 1) + QLatin1Char('/');
        if (leavesFolder(pictureFolder))
            return;
    }
    const QString targetFolder = slashes(s.ShowCopyFolder) + QLatin1Char('/') + pictureFolder + subFolder;
    const QString target = targetFolder + prefix + name;
    if (s.ShowCopyMeasure) {
        if (!s.ShowCopyCounted.contains(target)) {
            s.ShowCopyCounted.insert(target);
            s.ShowCopyBytes += double(QFileInfo(source).size());
        }
        return;
    }
    if (QFileInfo::exists(target))
        return;
    if (!QDir().mkpath(targetFolder) || !QFile::copy(source, target))
        qCInfo(lcRender) << "show file not copied:" << source;
}

} // namespace viewer::render
