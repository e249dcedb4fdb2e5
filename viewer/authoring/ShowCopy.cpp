/*
 * Copies a show into a new folder as a set that starts by itself, or measures how large that copy
 * would be. PlanShowCopy turns the chosen path into a target folder, a picture sub-folder and a
 * new script path. CopyShow then collects the fixed resources and the viewer's program files and
 * writes Start.bat and AUTORUN.INF. It then plays the show through with the player's hooks pointed
 * at the collector, so each page's files are gathered. The collected state lives in the ShowCopy
 * fields of ViewerState; EndCollect empties it at the start and before each return once collecting
 * has begun. After a clean collection the script is saved with its "$PATH:" line rewritten, and a
 * move deletes the files listed in ShowCopyMoved.
 */
#include "viewer/authoring/ShowCopy.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Thumbs.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowSave.h"
#include "viewer/render/ShowFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cmath>

Q_LOGGING_CATEGORY(lcShowCopy, "nelgar.authoring.showcopy")

using vb::vbCrLf;

namespace viewer::authoring {

namespace {

// Turns backslashes into forward slashes so that paths from scripts and dialogs can be split on
// '/'.
QString slashes(QString s)
{
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Drops trailing slashes but never the last character, so the root "/" stays "/".
QString noTrailing(QString s)
{
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// The show's folder: the one the player set, else the script file's.
QString showFolderOf(const ViewerState &s)
{
    // The player's folder is trimmed of trailing slashes so that appending "/PictCmnt.txt" gives
    // no doubled separator.
    return s.ShowFolder.isEmpty() ? QFileInfo(slashes(s.ShowFile)).absolutePath() : noTrailing(slashes(s.ShowFolder));
}

} // namespace

// The destination must still contain a '/' once backslashes are converted; the text after the last
// one is taken as the show's name.
ShowCopyPlan PlanShowCopy(const QString &destIn, const QString &showFolder)
{
    ShowCopyPlan plan;
    const QString dest = slashes(destIn);
    const int cut = int(dest.lastIndexOf(QLatin1Char('/')));
    if (dest.isEmpty() || cut < 0) {
        plan.error = QStringLiteral("No folder chosen.");
        return plan;
    }
    QString name = dest.mid(cut + 1);
    // Start.bat names the show on a command line: a quote or a line break in it cannot be written there.
    if (name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n'))) {
        plan.error = QStringLiteral("The show's name can't hold quotes or line breaks: ") + name;
        return plan;
    }
    plan.targetFolder = noTrailing(dest.left(cut + 1));
    // The paths are compared after cleanPath and without regard to case, so "D:/Shows/" and
    // "d:/shows" both count as the show's own folder.
    plan.sameFolder = QDir::cleanPath(plan.targetFolder).compare(QDir::cleanPath(slashes(showFolder)),
                                                                 Qt::CaseInsensitive) == 0;
    // Example: "D:/CD/Album.q7m" gives target folder "D:/CD", sub-folder "Album/" and new show
    // path "D:/CD/Album.q7m". A name with no usable base, such as "..", gives the sub-folder
    // "Show/".
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    QString base = vb::Trim(dot >= 1 ? name.left(dot) : name);
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        base.clear();
    plan.subFolder = (base.isEmpty() ? QStringLiteral("Show") : base) + QLatin1Char('/');
    plan.newShowPath = dest.left(cut + 1) + (dot >= 2 ? name.left(dot) : name) + QStringLiteral(".q7m");
    plan.ok = true;
    return plan;
}

QString BatchName(const QString &name)
{
    // A name with none of the listed characters is written bare: "Album.q7m" stays as it is, and
    // "My Album.q7m" is wrapped in double quotes.
    static const QRegularExpression separators(QStringLiteral("[\\s&()\\[\\]{}^=;!'+,`~%]"));
    return name.contains(separators) ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

QString StartBatText(const QString &viewerName, const QString &showName)
{
    // For the viewer "Nelgar" and the show "Album.q7m" this is "Nelgar Album.q7m /show:3" followed
    // by CR LF.
    return BatchName(viewerName) + QLatin1Char(' ') + BatchName(showName) + QStringLiteral(" /show:3") + vbCrLf;
}

QString AutorunText(const QString &viewerName)
{
    return QStringLiteral("[autorun]") + vbCrLf + QStringLiteral("OPEN=Start.bat") + vbCrLf + QStringLiteral("ICON=")
        + BatchName(viewerName) + QStringLiteral(", 0") + vbCrLf;
}

QString CopiedScript(const QString &script, const QString &subFolder)
{
    // Both texts get a CR LF in front, so a "$PATH:" on the very first line matches too. The two
    // added characters cancel out, leaving at as the 1-based position of the "$" in script itself.
    // Only the first such line is rewritten.
    const int at = vb::InStr(vbCrLf + script, vbCrLf + QStringLiteral("$PATH:"), vb::vbTextCompare);
    if (at == 0)
        return script;
    // The line must end in CR LF; the rest of the script is copied from that line break on, so the
    // break is kept.
    const int eol = vb::InStr(at, script, vbCrLf);
    if (eol == 0)
        return script;
    QString sub = subFolder;
    // Separators are stripped, so the sub-folder "Album/" turns the line into "$PATH:\Album".
    sub.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return vb::Left(script, at - 1) + QStringLiteral("$PATH:\\") + sub + vb::Mid(script, eol);
}

QString MeasureText(double bytes)
{
    // Example: 3,500,000 bytes are 3417.97 KB, which is at least 1024, so the text reads 3.34 MB.
    double size = bytes / 1024;
    QString unit = QStringLiteral(" KB");
    if (size >= 1024) {
        size /= 1024;
        unit = QStringLiteral(" MB");
    }
    return QStringLiteral("Files size = ") + vb::NumStr(std::round(size * 100) / 100) + unit;
}

QStringList ViewerProgramFiles(const QString &binFolder, const QString &program)
{
    const QDir bin(binFolder);
    const QStringList libs = bin.entryList({QStringLiteral("lib*.so*")}, QDir::Files);
    // The program file stays in the list even when it cannot be read. A library is added once and
    // then scanned itself, so each file is read at most once and the walk ends.
    QStringList files{bin.filePath(program)};
    QStringList todo = files;
    while (!todo.isEmpty()) {
        QFile f(todo.takeFirst());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        // A library a file links is named in its dynamic section as "libname.so..." followed by a zero byte.
        for (const QString &lib : libs) {
            const QString path = bin.filePath(lib);
            // The match is a plain byte search over the whole file; the trailing zero keeps
            // "libfoo.so" from matching inside "libfoo.so.1".
            if (!files.contains(path) && bytes.contains(lib.toUtf8() + '\0')) {
                files << path;
                todo << path;
            }
        }
    }
    return files;
}

void RunShowThrough(ViewerState &s, ShowPlayer &player)
{
    s.ThumbMode = true;
    s.MenuReturnPos = 0;
    s.ScriptPos = 1;
    // Title pages stop a tick; every tick moves on, so a show ends within as many ticks as it has lines.
    const int limit = int(s.ShowScript.count(QLatin1Char('\n'))) + 2;
    for (int tick = 0; tick < limit && s.ThumbMode && s.ScriptPos <= s.ShowScript.size(); ++tick) {
        const int before = s.ScriptPos;
        player.tmr_Timer();
        // A tick that leaves ScriptPos where it was, or moves it back, ends the run. The run also
        // ends when the player clears ThumbMode or passes the end of the script.
        if (s.ScriptPos <= before)
            break;
    }
    s.ThumbMode = false;
    // The timer is switched off so that the run leaves no ticking behind.
    s.tmr.setEnabled(false);
}

void EndCollect(ViewerState &s)
{
    s.ShowCopyFolder.clear();
    s.ShowCopySubFolder.clear();
    s.ShowCopySameFolder = false;
    s.ShowCopyMoving = false;
    s.ShowCopyMoved.clear();
    s.ShowCopyMeasure = false;
    s.ShowCopyBytes = 0;
    s.ShowCopyCounted.clear();
    s.ShowCopyError.clear();
}

QString CopyShow(ViewerState &s, ShowPlayer &player, const QString &destPath, bool measure, bool moving)
{
    // Anything left over from an earlier run is dropped before collecting starts.
    EndCollect(s);
    // When measuring, destPath is not used and a fixed path is planned; the folder creation, the
    // start files and the script save below are all skipped for measure.
    const ShowCopyPlan plan = PlanShowCopy(measure ? QStringLiteral("/a/aa/bb.q7m") : destPath, showFolderOf(s));
    if (!plan.ok) {
        // An empty destination or a measure run ends without a message and returns "".
        if (!destPath.isEmpty() && !plan.error.isEmpty() && !measure)
            modal::MsgBox(plan.error, modal::vbExclamation);
        return QString();
    }
    if (plan.sameFolder && !measure) {
        if (modal::MsgBox(QStringLiteral("This directory is the same as current script. Build anyway?"),
                          modal::vbYesNo) != modal::vbYes)
            return QString();
        // Remembered so that the saved script keeps its own "$PATH:" line further down.
        s.ShowCopySameFolder = true;
    }
    s.ShowCopyFolder = plan.targetFolder;
    s.ShowCopySubFolder = plan.subFolder;
    s.ShowCopyMeasure = measure;

    const QString program = ProgramFolder::path();
    const QString back = program + QStringLiteral("/BackGrnd/");
    // The fixed backgrounds and frame files are collected whether or not the show uses them; they
    // go under "BackGrnd\" and "BackGrnd\Baget\" of the copy.
    for (const char *name : {"pichtm.jpg", "Movie1.bmp", "Movie2.bmp", "book.bmp", "Curtain.jpg", "BLKTXTR1.JPG",
                             "Blue.jpg", "GreenMarble.jpg", "Shtukatur.jpg", "GreenStone.jpg", "Sack.gif"})
        render::CollectShowFile(s, 1, ProgramFolder::file(QStringLiteral("BackGrnd/") + QLatin1String(name)),
                                QStringLiteral("BackGrnd\\"));
    for (const char *name : {"Baget.ini", "FRAME.jpg"})
        render::CollectShowFile(s, 1, ProgramFolder::file(QStringLiteral("BackGrnd/Baget/") + QLatin1String(name)),
                                QStringLiteral("BackGrnd\\Baget\\"));
    // The viewer binary "Nelgar" and the libraries it loads from the program's bin folder.
    for (const QString &file : ViewerProgramFiles(ProgramFolder::binPath(), QStringLiteral("Nelgar")))
        render::CollectShowFile(s, 2, file, QString());
    render::CollectShowFile(s, 2, program + QStringLiteral("/FavourProp.txt"), QString());
    render::CollectShowFile(s, 2, program + QStringLiteral("/ZavaZide.nlg"), QString());

    if (!measure) {
        QString error;
        const QString showName = QFileInfo(plan.newShowPath).fileName();
        // The folder and the two start files are made in this order. The first failure stops the
        // rest, and the collection is dropped.
        if (!QDir().mkpath(plan.targetFolder) ||
            !textfiles::PutFileText(plan.targetFolder + QStringLiteral("/Start.bat"),
                                    StartBatText(QStringLiteral("Nelgar"), showName), &error) ||
            !textfiles::PutFileText(plan.targetFolder + QStringLiteral("/AUTORUN.INF"),
                                    AutorunText(QStringLiteral("Nelgar")), &error)) {
            modal::MsgBox(QStringLiteral("Show files not copied: ") + error, modal::vbExclamation);
            EndCollect(s);
            return QString();
        }
        s.ShowCopyMoving = moving;
    }

    // The run moves ScriptPos and may change ShowFile. Both are put back afterwards so the viewer
    // stays on the original show and page.
    const QString keepFile = s.ShowFile;
    const int keepPos = s.ScriptPos;
    // Every page of the run hands its picture and thumbnail to the copy.
    auto keepHook = player.host().makeThumbsFolder;
    auto keepCollect = player.host().collectShowFile;
    player.host().makeThumbsFolder = [&s] { MakeThumbsFolder(s, QSize()); };
    // Frame pictures named by page lines go along too.
    player.host().collectShowFile = [&s](int kind, const QString &path, const QString &sub) {
        render::CollectShowFile(s, kind, path, sub);
    };
    RunShowThrough(s, player);
    // The player's own hooks are restored straight after the run, because the lambdas refer to s
    // and collect only for this copy.
    player.host().makeThumbsFolder = keepHook;
    player.host().collectShowFile = keepCollect;
    s.ScriptPos = keepPos;
    // The comments file of the show folder, which the run has set from the script's "$PATH:".
    render::CollectShowFile(s, 0, showFolderOf(s) + QStringLiteral("/PictCmnt.txt"), QString());

    if (measure) {
        const QString text = MeasureText(s.ShowCopyBytes);
        modal::MsgBox(text);
        EndCollect(s);
        return text;
    }
    if (!s.ShowCopyError.isEmpty()) {
        // Nothing is moved when a file is missing from the copy.
        const QString text = QStringLiteral("Show files not copied: ") + s.ShowCopyError;
        qCWarning(lcShowCopy) << text;
        modal::MsgBox(text, modal::vbExclamation);
        EndCollect(s);
        return text;
    }
    const QString keepScript = s.ShowScript;
    // For a build into the show's own folder the "$PATH:" line is not rewritten. The in-memory
    // script is put back after the save, so only the saved file carries the new path.
    if (!s.ShowCopySameFolder)
        s.ShowScript = CopiedScript(s.ShowScript, s.ShowCopySubFolder);
    const bool saved = SaveShowScript(s, plan.newShowPath);
    s.ShowScript = keepScript;
    s.ShowFile = keepFile;
    // Sources are deleted only once the script has been saved. A file that is already gone is
    // skipped, and a failed delete is only logged.
    if (saved && moving) {
        for (const QString &source : std::as_const(s.ShowCopyMoved)) {
            if (QFileInfo::exists(source) && !QFile::remove(source))
                qCWarning(lcShowCopy) << "moved file not deleted:" << source;
        }
    }
    EndCollect(s);
    // A script that failed to save returns "", even though the files were collected.
    return saved ? QStringLiteral("Current Picture Show saved successfully.") : QString();
}

} // namespace viewer::authoring
