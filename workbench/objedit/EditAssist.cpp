/*
 * Editing helpers of an object pane. KeyDown looks each key up in the key table and either inserts
 * an SQL fragment with the caret placed inside it, or opens a dialog for object lists, the
 * chooser, find and replace, notes or the guide. Other keys run wizard-library scripts through
 * LangCommand, or build picture-viewer files. The pane p supplies the editor, message list,
 * server, database, cached object lists and flags such as SkipKeyPress, ListLayout and
 * ErrorListShown. Oracle work uses DataEnv::ConOra, while SQL Server work opens its own connection
 * from the profile's "Connect" item. TextFunction and DuplicateLine work on any ucEditor.
 */
#include "workbench/objedit/EditAssist.h"

#include "workbench/dialogs/frmChoose.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/system/TempFiles.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/objedit/CaretWord.h"
#include "workbench/objedit/EditKeys.h"
#include "workbench/objedit/FindReplace.h"
#include "workbench/objedit/RunDebug.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucDBEdit.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QPushButton>

namespace objedit {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString quoted(const QString &path)
{
    // Only paths containing a blank are quoted for the viewer's command line.
    return path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

void ensureLangObject()
{
    // The language object is made on first use, before any LangCommand.
    if (!RURereza::LangObj)
        RURereza::InitLangObject();
}

// The wizard library's file-compare script and text functions live below its program folder.
QString lvFile(const QString &relative)
{
    return RURereza::GetLvPath() + QLatin1Char('/') + relative;
}

} // namespace

bool EditAssist::oracle() const
{
    return p.us_Ver == QLatin1String("ORACLE");
}

ucDBEdit *EditAssist::window() const
{
    // Walks up the parent chain to the nearest ucDBEdit; gives nullptr when there is none.
    for (QObject *o = p.parent(); o; o = o->parent())
        if (auto *w = qobject_cast<ucDBEdit *>(o))
            return w;
    return nullptr;
}

void EditAssist::insertAt(const QString &text, int caretStep)
{
    ucEditor *ed = p.txtEdit();
    // caretStep counts from where the insertion began. For example, "SELECT * FROM " with 14
    // leaves the caret right after the text.
    const int at = ed->SelStart();
    ed->InsertText(0, text);
    ed->SelStart(at + caretStep);
}

// ---- the key table

void EditAssist::KeyDown(int &keyCode, int &shift)
{
    ucEditor *ed = p.txtEdit();
    // After each action the table is consulted again with the possibly changed keyCode and shift.
    // Actions that break out set keyCode 32, so the next pass finds the chooser row. keyCode is
    // zeroed first, so the caller sees 0 once the loop ends.
    for (const KeyRow *row = FindKeyRow(keyCode, shift); row; row = FindKeyRow(keyCode, shift)) {
        const int key = keyCode;
        keyCode = 0;
        switch (row->action) {
        case KeyAction::ShowPassword:
            // This acts only in an editor of fewer than 2 lines, and shows the message only when
            // its text has at most 2 characters.
            if (ed->ListCount() < 2) {
                // The password never shows in clear: only whether there is one.
                if (ed->Text().size() <= 2)
                    modal::MsgBox(RURereza::ConnPassword.isEmpty() ? QStringLiteral("No password.")
                                                                   : QStringLiteral("Password: ********"));
                ed->setFocus();
            }
            return;
        case KeyAction::TextFunction: textFunction(); return;
        case KeyAction::Notes: cmdMax1_Click(); return;
        case KeyAction::DuplicateLine: duplicateLine(); return;
        case KeyAction::ListView:
            // With more than 2 lines in the message list, shift 2 picks layout 1 and shift 4 picks
            // layout 3. Any other case opens the list view.
            if ((shift == 2 || shift == 4) && p.ucCode()->ListCount() > 2) {
                p.ListLayout = shift == 2 ? 1 : 3;
                p.ShowMessageList();
            } else {
                cmdView_Click();
            }
            return;
        case KeyAction::FindReplace: FindAndReplace(); return;
        case KeyAction::NotesDialog: p.ShowNotes(); return;
        case KeyAction::PicturePreview: picturePreview(key, shift); return;
        case KeyAction::CtrlTab:
            p.ListLayout = 1;
            p.ShowMessageList();
            forms::DoEvents();
            cmdView_Click();
            return;
        case KeyAction::Tables: objectDialog(1); return;
        case KeyAction::OpenUnderCaret: openUnderCaret(); return;
        case KeyAction::Procedures: objectDialog(2); return;
        case KeyAction::Views: objectDialog(3); return;
        case KeyAction::KeywordCase:
            p.SetKeywordCase();
            p.txtEdit_Change();
            return;
        case KeyAction::DateLiteral: insertAt(DateLiteral(QDate::currentDate(), oracle()), 0); return;
        case KeyAction::Declare:
            // For Oracle the same key inserts "DELETE FROM " with the caret after its 12
            // characters.
            if (oracle())
                insertAt(QStringLiteral("DELETE FROM "), 12);
            else
                insertAt(QStringLiteral("DECLARE @"), 9);
            return;
        // A step of 7 lands after "BEGIN" and its CR-LF, on the empty middle line.
        case KeyAction::BeginEnd: insertAt(QStringLiteral("BEGIN\r\n\r\nEND"), 7); return;
        case KeyAction::UpdateWizard: declarationWizard(QStringLiteral("UPDATE")); return;
        case KeyAction::InsertWizard: declarationWizard(QStringLiteral("INSERT")); return;
        case KeyAction::GroupBy:
        case KeyAction::OrderBy:
        case KeyAction::Where: {
            const QString word = row->action == KeyAction::GroupBy   ? QStringLiteral(" GROUP BY ")
                                 : row->action == KeyAction::OrderBy ? QStringLiteral(" ORDER BY ")
                                                                     : QStringLiteral(" WHERE ");
            insertAt(word, int(word.size()));
            keyCode = 32;
            shift = 2;
            break; // on to the chooser
        }
        case KeyAction::SelectFrom: insertAt(QStringLiteral("SELECT * FROM "), 14); return;
        // A step of 8 puts the caret between the two "%" signs.
        case KeyAction::Like: insertAt(QStringLiteral(" LIKE '%%'"), 8); return;
        case KeyAction::Select:
            insertAt(QStringLiteral("SELECT "), 7);
            keyCode = 32;
            break; // on to the chooser
        case KeyAction::Snippets: snippets(key != 192); return;
        case KeyAction::Chooser: {
            // The key's own blank is not typed.
            p.SkipKeyPress = true;
            // A selection that begins with SELECT becomes a debug statement instead of opening the chooser.
            const QString sel = ed->SelText().trimmed();
            // The length test uses the untrimmed selection, and mid(6) drops the "SELECT" word.
            // When BuildDebugInfo gives "", the chooser opens as usual.
            if (ed->SelText().size() > 12 && sel.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
                const QString statement =
                    BuildDebugInfo(sel.mid(6), RURereza::GetProcName(ed->Text()), ed->SelStart());
                if (!statement.isEmpty()) {
                    textutils::CopyToClipboard(statement, QStringLiteral("Debug Info placed into ClipBoard"));
                    return;
                }
            }
            openChooser();
            return;
        }
        }
    }
}

void EditAssist::textFunction()
{
    TextFunction(*p.txtEdit());
}

void TextFunction(ucEditor &editor)
{
    ucEditor *ed = &editor;
    const QString sel = ed->SelText();
    // A selection of more than 2 characters is copied to the clipboard before the script runs.
    const bool hadSelection = sel.size() > 2;
    if (hadSelection)
        textutils::CopyToClipboard(sel);
    ensureLangObject();
    const QString answer = RURereza::LangCommand(QStringLiteral("RUN:") + lvFile(QStringLiteral("WorkShop/Wizards/textFunc.txt")));
    // The answer replaces nothing and is inserted only when there was a selection and the answer
    // has at least 6 characters and does not start with "Error:". The caret then goes after it.
    if (hadSelection && answer.size() >= 6 && !answer.startsWith(QLatin1String("Error:"))) {
        const int at = ed->Sel_Start();
        ed->InsertText(0, answer);
        ed->SelStart(at + int(answer.size()));
    }
}

void DuplicateLine(ucEditor &ed)
{
    const int c = ed.CaretPos().toInt();
    const QString line = ed.List(ed.ListIndex());
    // The caret moves to the end of the line first. Example: SelStart 10, caret column 1, line
    // "abc" gives 12, then CR-LF plus "abc" is inserted there.
    ed.SelStart(ed.SelStart() + int(line.size()) - c);
    ed.InsertText(0, kCrLf + line);
}

void EditAssist::duplicateLine()
{
    DuplicateLine(*p.txtEdit());
}

void EditAssist::objectDialog(int kind)
{
    ucEditor *ed = p.txtEdit();
    QString word;
    if (kind == 1) {
        word = CaretWord(*ed, false, true, oracle());
        // A table word with "%" is cut after the last occurrence of the plain caret word. For
        // example, "Cust%" taken after "<" with "Cust" at the caret becomes "Cust".
        if (word.contains(QLatin1Char('%'))) {
            const QString w2 = CaretWord(*ed, false, false, oracle());
            const qsizetype at = w2.isEmpty() ? -1 : word.lastIndexOf(w2);
            if (at >= 0)
                word = word.left(at + w2.size());
        }
    } else {
        word = CaretWord(*ed, false, false, oracle());
    }
    ado::Connection own;
    // Oracle uses the shared ConOra connection; SQL Server opens one from the profile for this
    // dialog.
    ado::Connection *cn = &DataEnv::ConOra;
    if (!oracle()) {
        const QString connect = RURereza::GetProfileItem(QStringLiteral("Connect"),
                                                         QStringLiteral("Initial Catalog=") + p.uDB
                                                             + QStringLiteral(";Data Source=") + p.uServer + QStringLiteral(";"));
        own.Open(connect);
        cn = &own;
    }
    QString list;
    // Views are always fetched fresh. Tables and procedures come from the pane's cache, which is
    // reloaded when the table list has fewer than 2 characters or ListsReloaded is set.
    if (kind == 3) {
        RURereza::GetTableList(QStringLiteral("VIEW"), *cn);
        list = RURereza::CatalogResult;
    } else {
        if (p.ObjLists.sTblList.size() < 2 || RURereza::ListsReloaded) {
            RURereza::ListsReloaded = false;
            p.RefreshObjLists(*cn);
        }
        list = kind == 1 ? p.ObjLists.sTblList : p.ObjLists.sPrcList;
    }
    // The caret is saved before the dialog and restored after it.
    const int caret = ed->SelStart();
    long result = 0;
    {
        frmMsDet form(&p);
        result = form.Display(list, kind == 1 ? 1 : 2, word, cn);
    }
    ed->SelStart(caret);
    // Only the tables dialog's result 11 runs the clipboard text through ExecProc.
    if (kind == 1 && result == 11)
        emit p.ExecProc(sys::ClipboardText());
}

void EditAssist::openUnderCaret()
{
    ucEditor *ed = p.txtEdit();
    QString line = ed->List(ed->ListIndex()).trimmed();
    // Leading "/", "\", ":" and blanks are stripped. A line in drive form such as "C:\dir\f.txt"
    // is then taken whole as the name; otherwise the word after "<" is used.
    while (!line.isEmpty() && QStringLiteral("/\\: ").contains(line.at(0)))
        line.remove(0, 1);
    line = line.trimmed();
    QString name;
    if (line.size() >= 4 && (line.startsWith(QLatin1String("\\\\")) || line.mid(1, 2) == QLatin1String(":\\")))
        name = line;
    else
        name = CaretWord(*ed, false, true, oracle());
    // Names shorter than 2 characters are ignored.
    if (name.size() >= 2)
        emit p.GetFunc(name);
    forms::DoEvents();
}

void EditAssist::declarationWizard(const QString &word)
{
    ensureLangObject();
    // Server, database and the statement word go to the wizard as one string separated by Chr(2).
    RURereza::LangCommand(QStringLiteral("PutParams:") + p.uServer + QChar(2) + p.uDB + QChar(2) + word);
    if (oracle()) {
        // The loan object lives only across the Oracle script's run.
        RURereza::ConnectionLoan loan(DataEnv::ConOra);
        RURereza::LangCommand(QStringLiteral("RUN:abc{DBDeclarOra}!"));
    } else {
        RURereza::LangCommand(QStringLiteral("RUN:abc{DBDeclar}!"));
    }
    p.txtEdit()->setFocus();
}

void EditAssist::snippets(bool selectOnly)
{
    // Unlike the chooser, SkipKeyPress is cleared again as soon as the popup returns.
    p.SkipKeyPress = true;
    const QString answer = RURereza::ShowPopupMenu(QStringLiteral(" "), selectOnly);
    p.SkipKeyPress = false;
    if (!answer.isEmpty())
        InsertAnswer(answer);
}

void EditAssist::openChooser()
{
    ucEditor *ed = p.txtEdit();
    ado::Connection own;
    ado::Connection *cn = &DataEnv::ConOra;
    // An HTML editor skips the connection and the list refresh; cn stays pointed at ConOra.
    if (!ed->bHtml) {
        if (!oracle()) {
            own.Open(RURereza::GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=") + p.uDB
                                                                              + QStringLiteral(";Data Source=") + p.uServer
                                                                              + QStringLiteral(";")));
            cn = &own;
        }
        if (p.ObjLists.sTblList.size() < 2 || RURereza::ListsReloaded) {
            RURereza::ListsReloaded = false;
            p.RefreshObjLists(*cn);
        }
    }
    // For HTML, the kind carries the used folder after Chr(1); otherwise it is the pane's version
    // string.
    const QString kind = ed->bHtml ? QStringLiteral("HTML") + QChar(1) + p.GetUsedDir() : p.us_Ver;
    int pos = ed->SelStart();
    // A selection of 2 or more characters that begins before the caret moves the start position to
    // its beginning.
    if (ed->SelText().size() >= 2 && ed->Sel_Start() < pos)
        pos = ed->Sel_Start();
    QString answer;
    {
        frmChoose chooser(&p);
        answer = chooser.Display(ed->Text(), pos, p.ObjLists.sTblList, p.ObjLists.sPrcList, cn, p.uServer, p.uDB, kind);
    }
    // SkipKeyPress stays set: the key's own blank still arrives after the chooser and is dropped there.
    if (cn == &own)
        own.Close();
    InsertAnswer(answer);
}

void EditAssist::InsertAnswer(const QString &answer)
{
    ucEditor *ed = p.txtEdit();
    ed->SelStart(ed->Sel_Start());
    if (answer.isEmpty())
        return;
    AnswerContext ctx;
    ctx.selText = ed->SelText();
    ctx.selStart = ed->Sel_Start();
    ctx.caretCol = ed->CaretPos().toInt();
    ctx.line = ed->List(ed->ListIndex());
    qint32 first = 0, last = 0;
    QList<qint32> marked;
    ed->ofSelection(first, last, marked);
    // A marked block reported by ofSelection supplies the value; otherwise the current line does.
    ctx.marked = first > 0;
    ctx.value = ctx.marked ? ed->getValue() : ctx.line;
    ctx.html = ed->bHtml;
    const AnswerInsertion a = PrepareAnswer(answer, ctx);
    switch (a.kind) {
    case AnswerInsertion::Nothing:
        return;
    case AnswerInsertion::OpenObject:
        ed->setFocus();
        forms::DoEvents();
        emit p.GetFunc(a.text);
        forms::DoEvents();
        return;
    case AnswerInsertion::Clipboard:
        textutils::CopyToClipboard(a.text, QStringLiteral("Declaration placed into Clipboard."));
        ed->setFocus();
        return;
    case AnswerInsertion::Insert:
        // A comma list from the chooser is broken at the editor's width unless it asked for lines as they are.
        if (a.placeCaret && RURereza::WrapInsert && a.text.contains(QLatin1Char(',')))
            ed->InsertText(a.count, textutils::WrapList(a.text, std::max(10, RURereza::BreakWidth.toInt())));
        else
            ed->InsertText(a.count, a.text);
        if (a.placeCaret) {
            // The caret is not placed here. CaretTarget is set to the end of the inserted text and
            // the timer applies it later; for example, start 40 plus "a, b" gives 44.
            p.CaretTarget = a.start + int(a.text.size());
            p.ArmTimer(QStringLiteral("0"));
        }
        return;
    }
}

// ---- picture-show preview

void EditAssist::showPicturesFile(const QString &text)
{
    const QString path = sys::WritePrivateTempFile(RURereza::TempDir, QStringLiteral("pictdbXXXXXX.q7m"), text);
    // When no temporary file can be written, nothing is shown.
    if (path.isEmpty())
        return;
    sys::StartProgram(RURereza::HelpViewerCmd + quoted(path) + QStringLiteral(" /show:3"), sys::vbMinimizedFocus);
}

void EditAssist::picturePreview(int keyCode, int shift)
{
    ucEditor *ed = p.txtEdit();
    QString s = ed->SelText();
    QString t;
    bool titled = false;
    auto hasSet = [](const QString &x) { return x.contains(QLatin1String("$SET "), Qt::CaseInsensitive) && x.contains(u'{'); };
    // A selection of more than 2 characters is shown as a titled list.
    if (s.size() > 2) {
        titled = true;
    } else {
        s = ed->getValue();
        // A current value starting with "::" that contains $SET is likewise a titled list.
        if (s.startsWith(QLatin1String("::")) && s.contains(QLatin1String("$SET"), Qt::CaseInsensitive)) {
            titled = true;
        } else if (shift == kProgramShift) {
            s = ed->Text();
        } else {
            const int current = ed->ListIndex();
            // A $SET line with "{" is kept as the heading t, and the picture name is taken from
            // the next line.
            if (hasSet(s)) {
                t = s + kCrLf;
                s = ed->List(current + 1);
            }
            QString name = s;
            if (const qsizetype brace = s.indexOf(u'{'); brace >= 0)
                name = s.left(brace).trimmed();
            if (current >= 2 && t.isEmpty()) {
                for (int i = current - 1; i >= std::max(1, current - 5); --i) {
                    if (hasSet(ed->List(i))) {
                        t = ed->List(i) + kCrLf;
                        break;
                    }
                }
            }
            static const QString kinds = QStringLiteral(".PIC.ICO.BMP.JPG.CUR.GIF.MOV.AVI.TXT.SWF.JPEG");
            // The name's last 4 characters must appear in the kinds list, case-insensitively. For
            // example, "a.gif" gives ".gif", and "b.jpeg" gives "jpeg", which is found inside
            // ".JPEG". Any other name is opened by the shell.
            if (name.size() < 4 || !kinds.contains(name.right(4), Qt::CaseInsensitive)) {
                sys::ShellOpen(s);
                return;
            }
            bool single = true;
            if (s.startsWith(QLatin1Char('\\')) && !s.startsWith(QLatin1String("\\\\"))) {
                for (int i = 1; i <= 3; ++i) {
                    const QString line = ed->List(i);
                    const qsizetype at = line.indexOf(QLatin1String("$Path:"), 0, Qt::CaseInsensitive);
                    if (at < 0)
                        continue;
                    // Key 'E', as sent by cmdgRun_Click, shows the whole text as a list.
                    if (keyCode == 'E') {
                        s = ed->Text();
                        single = false;
                    } else {
                        QString path = line.mid(at + 6).trimmed();
                        // For an absolute path (UNC or with ":"), a heading produces a small list
                        // file of the $Path line, the heading and the name; otherwise the path is
                        // simply prefixed.
                        if (path.startsWith(QLatin1String("\\\\")) || path.contains(u':')) {
                            if (!t.isEmpty()) {
                                s = line + kCrLf + t + s + kCrLf;
                                single = false;
                            } else {
                                s = path + s;
                            }
                        } else {
                            // The backslash at the join is deduplicated and a trailing one
                            // dropped. For example, DlgFolder "D:\pics\" and path "\set\" give
                            // "D:\pics\set" plus "\a.jpg".
                            const QString folder = p.DlgFolder;
                            if (folder.endsWith(QLatin1Char('\\')) && path.startsWith(QLatin1Char('\\')))
                                path.remove(0, 1);
                            if (path.endsWith(QLatin1Char('\\')))
                                path.chop(1);
                            s = folder + path + s;
                        }
                    }
                    break;
                }
            }
            if (single) {
                // A lone picture without a heading goes straight to the viewer with " /pic"; with
                // a heading it becomes a list.
                if (t.isEmpty()) {
                    sys::StartProgram(RURereza::HelpViewerCmd + quoted(s) + QStringLiteral(" /pic"), sys::vbMinimizedFocus);
                    return;
                }
                s = t + s + kCrLf;
            }
        }
    }
    if (titled) {
        if (!s.endsWith(kCrLf))
            s += kCrLf;
        if (!s.contains(QLatin1String("$Path:"), Qt::CaseInsensitive))
            s = ed->List(1) + kCrLf + s;
    }
    showPicturesFile(s);
}

// ---- run, debug, help

void EditAssist::cmdgRun_Click()
{
    ucEditor *ed = p.txtEdit();
    const QString text = ed->Text();
    const QString call = RURereza::ParseProcHeader(text, true);
    switch (ChooseRunRoute(ed->List(1), ed->SelText(), text, call)) {
    case RunRoute::PicturePreview: {
        ed->setFocus();
        // This replays key 'E' with kProgramShift through the key table, and picturePreview takes
        // the whole text for that shift.
        int key = 'E', shift = kProgramShift;
        KeyDown(key, shift);
        break;
    }
    case RunRoute::Selection:
        emit p.ExecProc(ed->SelText());
        break;
    case RunRoute::WizardScript:
        ensureLangObject();
        RURereza::LangCommand(QStringLiteral("RUNSCRIPT:") + text);
        forms::DoEvents();
        break;
    case RunRoute::Analyzer:
        p.RunAction(8);
        break;
    case RunRoute::PictureList:
        ed->setFocus();
        showPicturesFile(text);
        break;
    case RunRoute::TestScript:
        emit p.ExecProc(RunTestScript(RURereza::ParseProcHeader(text, false), call));
        break;
    }
}

void EditAssist::cmdDebug_Click()
{
    ucEditor *ed = p.txtEdit();
    const QString sel = ed->SelText();
    // A selection of 3 or more characters runs as it is.
    if (sel.size() >= 3) {
        emit p.ExecProc(sel);
        return;
    }
    const QString text = ed->Text();
    // Texts holding FORM{ or CODE{ run unchanged; any other text is wrapped by MakeExecScript.
    if (text.contains(QLatin1String("FORM{"), Qt::CaseInsensitive) || text.contains(QLatin1String("CODE{"), Qt::CaseInsensitive))
        emit p.ExecProc(text);
    else
        emit p.ExecProc(RURereza::MakeExecScript(text));
    ed->setFocus();
}

void EditAssist::cmdHelp_Click()
{
    if (p.HelpRunning)
        return;
    p.HelpRunning = true;
    // The flag goes and the connection comes back on every way out, a failing wizard included.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{p.HelpRunning};
    const QString list = ProgramFolder::path()
                         + (oracle() ? QStringLiteral("/Wizards/ExplorerOra.txt") : QStringLiteral("/Wizards/Explorer.txt"));
    const QChar sep(2);
    ensureLangObject();
    // The explorer list, server and database are passed, then three empty fields, all separated by
    // Chr(2).
    RURereza::LangCommand(QStringLiteral("PutParams:") + list + sep + p.uServer + sep + p.uDB + sep + sep + sep);
    {
        RURereza::ConnectionLoan loan(DataEnv::ConOra);
        RURereza::LangCommand(QStringLiteral("RUN:Runner.kvz"));
    }
    p.txtEdit()->setFocus();
}

void EditAssist::RemoveDebugInfo()
{
    ucEditor *ed = p.txtEdit();
    const QString text = ed->Text();
    const QString cleaned = objedit::RemoveDebugInfo(text);
    // The editor is rewritten, and the change signalled, only when something was removed.
    if (cleaned != text) {
        ed->Text(cleaned);
        p.txtEdit_Change();
    }
    ed->setFocus();
}

// ---- notes and compare

void EditAssist::cmdMax1_Click()
{
    ucEditor *ed = p.txtEdit();
    frmMDI *mdi = frmMDI::Instance();
    QString text = mdi ? mdi->EnumObj() : QString();
    // Notes, when set, are put before the open-object list under a "::Notes" heading.
    if (!RURereza::NotesText.isEmpty())
        text = QStringLiteral("::Notes  (Use <F8> to customize Notes.)") + kCrLf + RURereza::NotesText + kCrLf + text;
    // With 3 or fewer characters there is nothing to show.
    if (text.size() <= 3) {
        ed->setFocus();
        return;
    }
    long r = 0;
    {
        frmMsDet form(&p);
        QString mark = QChar(4) + QStringLiteral("::");
        r = form.Display(text, 3, mark, p.TargetConn.State() == ado::adStateOpen ? &p.TargetConn : nullptr);
    }
    ucDBEdit *own = window();
    const int ownKind = own ? toolwin::HostKind(own) : 0;
    // The editor window of a tool kind: this pane's own, or the one the shell keeps.
    auto windowOf = [&](int kind) -> ucDBEdit * {
        if (kind == ownKind && own)
            return own;
        if (frmContainer *c = mdi ? mdi->ContainerOf(kind) : nullptr)
            return c->findChild<ucDBEdit *>();
        return nullptr;
    };
    if (r == -1) {
        // For a compare, text must come back as 4 characters: two pairs of window kind and tab,
        // each code offset by 5. For example, codes 7 and 6 give kind 2 and tab 1.
        if (text.size() != 4) {
            ed->setFocus();
            return;
        }
        QString texts[2];
        for (int k = 0; k < 2; ++k) {
            const int kind = text.at(2 * k).unicode() - 5;
            const int tab = text.at(2 * k + 1).unicode() - 5;
            if (ucDBEdit *w = windowOf(kind))
                texts[k] = w->Get_Text(tab);
        }
        // Both texts are written to private temporary files for the compare script; if either file
        // fails, nothing runs.
        const QString path1 = sys::WritePrivateTempFile(RURereza::TempDir, QStringLiteral("tmp_1XXXXXX.txt"), texts[0]);
        const QString path2 = sys::WritePrivateTempFile(RURereza::TempDir, QStringLiteral("tmp_2XXXXXX.txt"), texts[1]);
        if (path1.isEmpty() || path2.isEmpty()) {
            ed->setFocus();
            return;
        }
        const QChar sep(2);
        ensureLangObject();
        const QString compareScript = lvFile(QStringLiteral("WorkShop/DBsProc/CmpFiles.txt"));
        // The compare gets the current server and database, the two paths with "ucFiles:" before
        // the second, ".", and the profile kind.
        RURereza::LangCommand(QStringLiteral("PutParams:") + RURereza::CurServer + sep + RURereza::CurDatabase + sep + path1
                              + sep + QStringLiteral("ucFiles:") + path2 + sep + QStringLiteral(".") + sep
                              + RURereza::ProfileKind);
        {
            RURereza::ConnectionLoan loan(DataEnv::ConOra);
            RURereza::LangCommand(QStringLiteral("RUN:") + compareScript);
        }
        ed->setFocus();
        return;
    }
    if (r >= 1) {
        // Blanks only: the code of window kind 6 is character 11, which a whitespace trim would take away.
        const QString code = vb::Trim(text.mid(r + 1, 2));
        const int kind = code.isEmpty() ? 0 : code.at(0).unicode() - 5;
        // Only window kinds 2 and 6 with both code characters are switched to.
        if ((kind != 2 && kind != 6) || code.size() < 2) {
            ed->setFocus();
            return;
        }
        // The pane's own window takes tab minus 1, while the shell's Set_Tab takes the tab as
        // decoded.
        const int tab = code.at(1).unicode() - 5;
        if (kind != ownKind) {
            ed->setFocus();
            if (mdi)
                mdi->Set_Tab(qint16(kind), tab);
        } else if (own) {
            own->Set_Tab(tab - 1);
        }
        return;
    }
    ed->setFocus();
}

// ---- guide, list view, find

void EditAssist::cmdUc_Click()
{
    ucEditor *ed = p.txtEdit();
    const QString sel = ed->SelText();
    // A single-line selection of 2 to 49 characters is looked up in help.
    if (sel.size() >= 2 && sel.size() <= 49 && !sel.contains(kCrLf)) {
        emit p.ExecHelp(sel);
        return;
    }
    // Code style 6 opens its own guide file in the viewer instead of a list.
    if (p.ucCode()->CodeStyle() == 6) {
        sys::StartProgram(RURereza::HelpViewerCmd + quoted(ProgramFolder::path() + QStringLiteral("/c_net.nlg")),
                          sys::vbMinimizedFocus);
        return;
    }
    // The guide file is chosen by mode: HTML, then Oracle, then SQL Server.
    const QString name = ed->bHtml ? QStringLiteral("VirmontHTML.txt")
                         : oracle() ? QStringLiteral("VirmontOra.txt")
                                    : QStringLiteral("Virmont.txt");
    const QString path = ProgramFolder::file(name);
    if (QFileInfo::exists(path)) {
        QString text = textfiles::GetFileText(path);
        if (!text.isEmpty()) {
            frmMsDet form(&p);
            QString mark = QStringLiteral("::");
            form.Display(text, 3, mark, p.TargetConn.State() == ado::adStateOpen ? &p.TargetConn : nullptr);
        }
    } else {
        modal::MsgBox(path + QStringLiteral(" doesn't exists."));
    }
    ed->setFocus();
}

void EditAssist::cmdView_Click()
{
    ucEditor *ed = p.txtEdit();
    ucListBox *list = p.ucCode();
    // The Format menu is turned off for SQL Server only.
    if (!oracle())
        list->OnOffMenu(QStringLiteral("Format"), false);
    p.ErrorListShown = false;
    p.ListLayout = 1;
    p.ShowMessageList();
    forms::DoEvents();
    // The list is filled with the editor's text and positioned at the editor's current line.
    list->Text(ed->Text());
    list->show();
    list->SetStrPos(ed->ListIndex());
    list->setFocus();
}

void EditAssist::ucCode_DblClick()
{
    ucEditor *ed = p.txtEdit();
    ucListBox *list = p.ucCode();
    if (p.ErrorListShown) {
        // In the error list, the selected report line gives a line and column. The column is
        // applied only when it is between 1 and 49, and a line of 0 or less does nothing.
        const ReportTarget target = ReportLineTarget(list->List(list->ListIndex()), oracle());
        if (target.line <= 0)
            return;
        ed->SetStrPos(target.line);
        if (target.column >= 1 && target.column <= 49) {
            qint32 column = target.column;
            ed->Set_CaretPos(column);
        }
    } else {
        const int i = list->ListIndex();
        // A jump of 6 or more lines marks the current position first.
        if (std::abs(i - ed->ListIndex()) >= 6)
            ed->MarkTekPos();
        ed->SetStrPos(i);
    }
    ed->setFocus();
    // When the editor is at most 1600 twips tall, ShowMessageList is called again after the jump.
    if (ed->height() <= forms::TwipsToPixels(1600))
        p.ShowMessageList();
}

void EditAssist::FindAndReplace()
{
    ucEditor *ed = p.txtEdit();
    const QString word = CaretWord(*ed, false, false, oracle());
    QString result;
    bool whole = false, skipComments = false;
    {
        frmFind form(&p);
        // The caret word goes to the dialog after a Chr(1).
        result = form.Display(QChar(1) + word, p.FindHistory);
        whole = form.chkWhole->isChecked();
        skipComments = form.chkCmnt->isChecked();
    }
    if (result.isEmpty())
        return;
    // A Chr(1) found at position 1 or later separates find from replacement. For example, "abc"
    // Chr(1) "xyz" replaces "abc" with "xyz"; without one, it is a plain search.
    const qsizetype one = result.indexOf(QChar(1), 1);
    if (one < 1) {
        ed->FindWord(result, whole, skipComments);
        return;
    }
    const QString find = result.left(one);
    const QString repl = result.mid(one + 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qint32 first = 0, last = 0;
    QList<qint32> marked;
    ed->ofSelection(first, last, marked);
    QList<qint32> lines;
    // A negative last means scattered marked lines, and the first element of the list is skipped.
    // Otherwise the range runs from first to last, or from the current line to the end when
    // nothing is selected.
    if (last < 0) {
        lines = marked.mid(1); // the list counts from 1
    } else {
        if (first == 0) {
            first = ed->ListIndex();
            last = ed->ListCount();
        }
        for (qint32 i = first; i <= last; ++i)
            lines << i;
    }
    for (qint32 i : lines) {
        const QString s = ed->List(i);
        const QString changed = ReplaceInLine(s, find, repl, whole);
        // Only lines that actually change are replaced, and each one signals a change.
        if (changed != s) {
            ed->ReplaceItem(i, changed, true);
            p.txtEdit_Change();
        }
    }
    ed->Refresh();
    QApplication::restoreOverrideCursor();
}

} // namespace objedit
