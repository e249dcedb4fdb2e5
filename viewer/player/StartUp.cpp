/*
 * Turns the viewer's argument vector into a StartRequest, builds the arguments that replay a show,
 * and loads a show script into ViewerState. ParseCommandLine reads all switches first, then picks
 * the request kind from the path in a fixed order: compare wizard, help pane, picture or shell
 * open, show, tips, help file. LoadShowScript reads the file, records its path in the history
 * through SaveShowName, then passes the script through its normalising steps one after another.
 * SaveShowName and ShowHistoryMenu share the history file Q7MHist.txt in the program folder, and
 * both do nothing while it is absent.
 */
#include "viewer/player/StartUp.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/player/ShowText.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStart, "nelgar.start")

using namespace vb;

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Matches the whole argument, ignoring case: "/SCR" counts as "/scr", "/scr2" does not.
bool isSwitch(const QString &arg, const char *word)
{
    return arg.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
} // namespace

StartRequest ParseCommandLine(const QStringList &arguments, bool firstStart)
{
    StartRequest req;
    // Element 0 is the path; an empty vector gives an empty path.
    QString path = arguments.value(0);
    bool haveShow = false;
    // On a first start the compare wizard can stand in place of the path, and then no switch is
    // read at all.
    if (firstStart && isSwitch(path, "/CmpDlg")) {
        req.kind = StartRequest::Kind::CompareDlg;
        return req;
    }
    bool pic = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // "/show:" matches in any case, "/lbl:" only in lower case; both are read on a restart
        // too.
        if (a.startsWith(QLatin1String("/show:"), Qt::CaseInsensitive)) {
            haveShow = true;
            req.seconds = Trim(a.mid(6));
        } else if (a.startsWith(QLatin1String("/lbl:"))) {
            req.hasLabel = true;
            req.label = Trim(a.mid(5));
        } else if (!firstStart) {
            qCInfo(lcStart) << "switch ignored on a restart:" << a;
        } else if (isSwitch(a, "/scr")) {
            req.screenSaver = true;
        } else if (a.startsWith(QLatin1String("/$path="), Qt::CaseInsensitive)) {
            req.baseFolder = a.mid(7);
        } else if (isSwitch(a, "/CmpDlg")) {
            req.kind = StartRequest::Kind::CompareDlg;
            return req;
        } else if (isSwitch(a, "/g")) {
            req.closeAfterCopy = true;
        } else if (a.startsWith(QLatin1String("/pic"), Qt::CaseInsensitive) &&
                   (a.size() == 4 || a.at(4) == QLatin1Char(':'))) {
            // Reached for "/pic" alone or "/pic:<option>", never for "/pictures"; the option keeps
            // its colon, e.g. ":2".
            pic = true;
            req.picOption = a.mid(4);
        } else {
            qCInfo(lcStart) << "unknown switch:" << a;
        }
    }
    // Checked only after the switches, so a first start without a path still carries /scr, /g and
    // /$path= in the request.
    if (firstStart && path.isEmpty()) {
        req.kind = StartRequest::Kind::HelpPane;
        return req;
    }
    if (pic && !path.isEmpty()) {
        static const QString kShellTypes = QStringLiteral(".MOV.AVI.PPS.PPT.SWF");
        req.picturePath = Trim(path);
        // The last four characters, upper-cased, are looked up in the list: "clip.avi" gives
        // ".AVI" and a shell open, "photo.jpg" a picture.
        req.kind = req.picturePath.size() >= 4 && kShellTypes.contains(req.picturePath.right(4).toUpper())
                       ? StartRequest::Kind::ShellOpen
                       : StartRequest::Kind::Picture;
        return req;
    }
    // At most three rounds: a round that sets haveShow continues, and the next one returns at the
    // Show check. "C:\s\a.q7m" without /show: plays with seconds "3"; "C:\s\a.q7m x", which holds
    // ".q7m" without ending in it, gets "6"; a /show: value is kept as given.
    for (;;) {
        if (!haveShow && path.endsWith(QLatin1String(".q7m"), Qt::CaseInsensitive)) {
            haveShow = true;
            req.seconds = QStringLiteral("3");
            continue;
        }
        if (haveShow && !path.isEmpty()) {
            req.kind = StartRequest::Kind::Show;
            req.showPath = Trim(path);
            return req;
        }
        if (path == QLatin1String("/Tips")) {
            req.kind = StartRequest::Kind::Tips;
            return req;
        }
        // A bare name is taken from the Wizards folder; an empty path, possible only on a restart
        // here, opens the pane without a file.
        if (!HasSep(path)) {
            req.kind = StartRequest::Kind::HelpPane;
            req.helpFile = path.isEmpty() ? QString() : ProgramFolder::path() + QStringLiteral("/Wizards/") + path;
            return req;
        }
        if (!path.contains(QLatin1String(".q7m"), Qt::CaseInsensitive)) {
            // FirstSep is 1-based, so it equals the size when the first separator is the last
            // character: "abc\" becomes "abc", while "C:\dir\" keeps its ending because its first
            // separator comes earlier.
            if (FirstSep(path) == path.size() && path.size() > 1)
                path.chop(1);
            req.kind = StartRequest::Kind::HelpPane;
            req.helpFile = path;
            return req;
        }
        haveShow = true;
        req.seconds = QStringLiteral("6");
    }
}

QStringList ShowArguments(const QString &path, const QString &seconds, const QString &label)
{
    QStringList args{path, QStringLiteral("/show:") + seconds};
    if (!label.isEmpty())
        args << QStringLiteral("/lbl:") + label;
    return args;
}

QString AbsoluteShowPath(const QString &path)
{
    return IsAbsolutePath(path) ? path : ProgramFolder::path() + QLatin1Char('/') + path;
}

void SaveShowName(const QString &path)
{
    // Paths under three characters are not recorded.
    if (path.size() < 3)
        return;
    const QString file = ProgramFolder::file(QStringLiteral("Q7MHist.txt"));
    if (!QFileInfo(file).isFile())
        return;
    QString text;
    try {
        text = GetFileText(file);
    } catch (const ShowError &) {
        return;
    }
    // The leading CRLF frames the first line like every other, so the entry search below also
    // finds it there.
    if (!text.startsWith(kCrLf))
        text.prepend(kCrLf);
    const QString entry = kCrLf + path + kCrLf;
    // Looped because one replace pass skips an adjacent duplicate: in "\r\nP\r\nP\r\n" both copies
    // share the middle CRLF.
    while (text.contains(entry))
        text.replace(entry, kCrLf);
    // mid(2) drops the text's leading CRLF, since entry ends with one: "\r\nA\r\n" with path P
    // becomes "\r\nP\r\nA\r\n".
    text = entry + text.mid(2);
    if (text.size() > 10000) {
        text = text.left(8000);
        // InStrRev gives the 1-based position of the last CR, so left(last + 1) keeps through its
        // LF and the history ends on a whole line.
        const int last = InStrRev(text, kCrLf);
        if (last > 0)
            text = text.left(last + 1);
    }
    PutFileText(file, text);
}

QString ShowHistoryMenu()
{
    const QString file = ProgramFolder::file(QStringLiteral("Q7MHist.txt"));
    if (!QFileInfo(file).isFile())
        return QString();
    QString text;
    try {
        text = GetFileText(file);
    } catch (const ShowError &) {
        return QString();
    }
    // Four characters or fewer count as no history, e.g. a file of line breaks only.
    if (text.size() <= 4)
        return QString();
    return QStringLiteral("Others...") + kCrLf + text;
}

bool LoadShowScript(ViewerState &s, const QString &path)
{
    // A missing file returns false before any state changes.
    if (!FileExists(path))
        return false;
    try {
        s.ShowScript = GetFileText(path);
    } catch (const ShowError &) {
        return false;
    }
    QString kar;
    // The karaoke block is taken out first, so every later step sees the script without it; when
    // none is found, an earlier block and the menu stay as they were.
    if (TakeKaraokeBlock(s.ShowScript, kar)) {
        s.KarBlock = kar;
        s.mnuKar.Visible = true;
    }
    // The show's path is recorded only after a successful read.
    s.ShowFile = path;
    ModBas::GlobalShowFile = path;
    SaveShowName(path);
    PrescanScript(s.ShowScript);
    s.mnuDesign.Checked = HasPathCommand(s.ShowScript);
    const int sep = LastSep(path);
    // sep is 1-based, so left(sep - 1) is the folder without its separator: "C:\shows\a.q7m" gives
    // "C:\shows", a bare name gives "".
    ExpandDefDir(s.ShowScript, sep > 0 ? path.left(sep - 1) : QString());
    PrefixPlainList(s.ShowScript, path);
    // The notes tail is cut last, from the script the earlier steps left.
    CutNotesTail(s.ShowScript, s.NotesTail);
    return true;
}

} // namespace viewer
