#include "updater/UpdateRunner.h"

#include "updater/FileTransaction.h"
#include "updater/UpdateList.h"
#include "updater/UpdatePaths.h"

#include <QDir>
#include <QFileInfo>

namespace vazi {

namespace {

QString ErrorLine(const QString &line, const QString &reason)
{
    return QStringLiteral("***Error ") + line + QLatin1Char(' ') + reason;
}

QString FolderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

struct Planned {
    QString line;
    UpdateCommand cmd;
    QString source; // COPY
    QString target;
};

} // namespace

RunResult ApplyCommands(const QString &root, const QStringList &cmdLines, const Progress &progress)
{
    RunResult result;
    const QString updateDir = ChildOf(root, QStringLiteral("Update"));
    std::vector<Planned> plan;
    // Every command is checked before anything changes.
    for (const QString &line : cmdLines) {
        Planned p{line, ParseCommand(line), QString(), QString()};
        if (p.cmd.kind == CommandKind::None || (p.cmd.kind == CommandKind::Copy && !p.cmd.hasSeparator))
            continue;
        QString why;
        p.target = ResolveUnderRoot(root, p.cmd.destination, &why);
        if (p.target.isEmpty()) {
            result.errors << ErrorLine(line, why);
            continue;
        }
        if (p.cmd.kind == CommandKind::Copy) {
            p.source = updateDir + QLatin1Char('/') + FlatSource(p.cmd.source);
            if (!QFileInfo(p.source).isFile()) {
                result.errors << ErrorLine(line, QStringLiteral(" File not found."));
                continue;
            }
        }
        plan.push_back(p);
    }
    if (!result.ok())
        return result;

    FileTransaction tx;
    QStringList written;
    for (const Planned &p : plan) {
        QString why;
        bool ok = true;
        if (p.cmd.kind == CommandKind::Copy)
            ok = tx.MakeFolders(FolderOf(p.target), &why) && tx.CopyFile(p.source, p.target, &why);
        else if (p.cmd.kind == CommandKind::Del)
            ok = tx.RemoveFile(p.target, &why);
        else
            result.toOpen << p.target;
        if (!ok) {
            tx.Rollback();
            result.errors << ErrorLine(p.line, why);
            result.toOpen.clear();
            return result;
        }
        if (p.cmd.kind == CommandKind::Copy)
            written << p.target;
    }
    tx.Commit();
    for (const Planned &p : plan)
        if (p.cmd.kind == CommandKind::Copy)
            MyKill(p.source);
    for (const QString &w : std::as_const(written)) {
        result.listed << w;
        if (progress)
            progress(w);
    }
    return result;
}

QString CollectSourceFolder(const QString &listPath)
{
    const QString path = NativeSlashes(listPath);
    QString src = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype at = src.toUpper().indexOf(QLatin1String("/VIRMONT/"));
    if (at >= 0)
        src = src.left(at + 1);
    return src;
}

RunResult CollectCommands(const QString &packageDir, const QString &srcDir, const QStringList &cmdLines,
                          const Progress &progress)
{
    RunResult result;
    for (const QString &line : cmdLines) {
        const UpdateCommand cmd = ParseCommand(line);
        if (cmd.kind == CommandKind::None || (cmd.kind == CommandKind::Copy && !cmd.hasSeparator))
            continue;
        QString why;
        if (cmd.kind == CommandKind::Copy) {
            QString dest = cmd.destination;
            QString source;
            dest.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const bool absolute = (dest.size() >= 2 && dest.at(1) == QLatin1Char(':')) || dest.startsWith(QLatin1Char('/'));
            if (absolute) {
                // The drive or server name goes; the rest lands in the package.
                source = NativeSlashes(cmd.source);
                const qsizetype cut = dest.indexOf(QLatin1Char('/'), 2);
                dest = cut < 0 ? QString() : dest.mid(cut + 1);
            } else {
                source = NativeSlashes(srcDir + QLatin1Char('/') + cmd.source);
            }
            const QString target = ResolveUnderRoot(packageDir, dest, &why);
            if (target.isEmpty()) {
                result.errors << ErrorLine(line, why);
                continue;
            }
            if (!QFileInfo(source).isFile()) {
                result.errors << ErrorLine(line, QStringLiteral(" File not found."));
                continue;
            }
            FileTransaction tx;
            if (!tx.MakeFolders(FolderOf(target), &why) || !tx.CopyFile(source, target, &why)) {
                result.errors << ErrorLine(line, why);
                continue;
            }
            tx.Commit();
            result.listed << target;
            if (progress)
                progress(target);
        } else {
            const QString target = ResolveUnderRoot(packageDir, cmd.destination, &why);
            if (target.isEmpty())
                result.errors << ErrorLine(line, why);
            else if (cmd.kind == CommandKind::Del && !MyKill(target, &why))
                result.errors << ErrorLine(line, why);
            else if (cmd.kind == CommandKind::Exec)
                result.toOpen << target;
        }
    }
    return result;
}

} // namespace vazi
