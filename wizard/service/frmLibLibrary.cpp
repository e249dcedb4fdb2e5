// The workshop's library side: the title tree, the title menu's commands (editor, add, delete, rename, the menu
// text as a whole) and leaving the editor with what it saves.
#include "wizard/service/frmLib.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "wizard/core/ScriptInterpreter.h"
#include "wizard/core/ScriptLibrary.h"
#include "wizard/service/LibraryEdit.h"
#include "wizard/service/WorkshopRules.h"
#include "wizard/service/WorkshopSearch.h"
#include "wizard/service/frmKVOpt.h"
#include "wizard/service/frmResult.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace orvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNotFound = QStringLiteral("Item not found. Can not complete deletion");

// The header lines at the start of a library text, each followed by CR LF; the rest is not split.
QString headerOf(const QString &text)
{
    QString header;
    qsizetype at = 0;
    // Header lines are the leading lines that start with '+'. The first line without one ends the
    // header, and so does an empty line. Example: "+A\n+B\r\nbody" gives "+A\r\n+B\r\n".
    while (at < text.size() && text.at(at) == QLatin1Char('+')) {
        qsizetype end = at;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        header += QStringView(text).mid(at, end - at);
        header += kCrLf;
        // One CR, one LF or a CR LF pair is skipped, so a lone CR or LF also ends a line and is
        // rewritten as CR LF.
        if (end < text.size() && text.at(end) == QLatin1Char('\r'))
            ++end;
        if (end < text.size() && text.at(end) == QLatin1Char('\n'))
            ++end;
        at = end;
    }
    return header;
}

} // namespace

void frmLib::FillLibraryLists()
{
    ucTit->Clear();
    ucCode->Clear();
    m_narrowed = false;
    // The body is cleared before the full read, so a failed read leaves no earlier body behind.
    if (!LibraryLoaded)
        txtCode.clear();
    ucTit->bTitle = 1;
    ucCode->bTitle = 2;
    // The colour table title is added before the file is read, so it stays first in the tree even
    // when the library is missing.
    ucTit->AddTreeItem(workshop::ColourTableTitle(), 33, false);
    QString text;
    QString error;
    if (!QFileInfo::exists(LibraryPath)) {
        // A missing file still counts as loaded, so the next call keeps txtCode and takes only the
        // header. A read error leaves LibraryLoaded unchanged, so the next call tries the full
        // read again.
        LibraryLoaded = true;
        modal::MsgBox(QStringLiteral("File not found: ") + LibraryPath, modal::vbExclamation);
        return;
    }
    if (!textfiles::GetFileText(LibraryPath, text, &error)) {
        modal::MsgBox(LibraryPath + kCrLf + error, modal::vbExclamation);
        return;
    }
    QString header;
    if (LibraryLoaded) {
        // Already loaded: only the header is taken from the file, and txtCode keeps the window's
        // copy of the body.
        header = headerOf(text);
    } else {
        LibraryLoaded = true;
        if (text.size() < 4)
            return;
        QString body;
        ScriptLibrary::Split(text, header, body);
        LibraryHeader = header;
        if (!header.isEmpty())
            txtCode = body;
    }
    // SkipEmptyParts drops the empty piece after the last CR LF, so no blank title is added.
    for (QStringView line : QStringView(header).split(kCrLf, Qt::SkipEmptyParts)) {
        const workshop::TitleEntry title = workshop::TitleFor(line.toString());
        ucTit->AddTreeItem(title.text, title.level, title.subItem);
    }
    if (!header.isEmpty())
        ucTit->SetStrPos(1);
}

bool frmLib::SaveLibrary(const QString &text)
{
    QString error;
    if (ScriptLibrary::Save(LibraryPath, text, QString(), &error))
        return true;
    modal::MsgBox(LibraryPath + kCrLf + QStringLiteral("The library was not saved: ") + error, modal::vbExclamation);
    return false;
}

void frmLib::CloseEditor()
{
    // A hidden editor means list mode, where the button closes the window.
    if (txtEdit->isHidden()) {
        close();
        return;
    }
    if (EditorMode()) {
        // A text that could not be written stays in the editor.
        if (EditorText().size() >= 6 && EditChanged && !saveEdit())
            return;
        listLayout();
    }
    // In both modes the item view replaces the editor, and the title button becomes Refresh.
    hideFind(false);
    txtEdit->hide();
    ucCode->show();
    cmdTitle->Caption(QStringLiteral("  Refresh"));
    // Set by EditFile: leaving the editor then closes the window as well.
    if (CloseAfterEdit)
        close();
}

bool frmLib::saveEdit()
{
    const QString text = EditorText();
    // No item and no file behind the editor (a new script): a file name is asked for. The loop
    // ends only through the write; each name that is refused asks again.
    if (EditItemStart < 1) {
        for (;;) {
            QString name = workshop::ResultFileName(modal::InputBox(
                QStringLiteral("Input FileName without path for Saving") + kCrLf
                    + QStringLiteral("or Global_common_variable+FileName"),
                QStringLiteral("Save result"), QStringLiteral("*.txt")));
            interpreter().LibraryText = txtCode;
            // The window's library copy is handed to the interpreter before the name is expanded,
            // as openScriptFile also does.
            const QString path = interpreter().ExpandPathMacros(name);
            if (path.isEmpty()) {
                modal::MsgBox(name + kCrLf + QStringLiteral("This name gives no file. Input another name."),
                              modal::vbExclamation);
                continue;
            }
            // A path naming temp.txt, in any case, is overwritten: the old file first becomes
            // temp.bak in the same folder, replacing any earlier backup. Any other existing file
            // is refused.
            if (path.contains(QLatin1String("/temp.txt"), Qt::CaseInsensitive)) {
                const QString backup = QFileInfo(path).dir().filePath(QStringLiteral("temp.bak"));
                QFile::remove(backup);
                QFile::rename(path, backup);
            } else if (QFileInfo::exists(path)) {
                modal::MsgBox(path + kCrLf + QStringLiteral("This File already exists. Input another name."),
                              modal::vbExclamation);
                continue;
            }
            ScriptFileName = path;
            return writeFile(path, text);
        }
    }
    // Any answer but Yes counts as done, so the editor is left without saving.
    if (modal::MsgBox(QStringLiteral("Save changes?"), modal::vbYesNo | modal::vbQuestion) != modal::vbYes)
        return true;
    // A library item: the edited text replaces the item's span of the body and the whole library
    // is rewritten. txtCode changes only after a successful write, so a failed write keeps the old
    // copy and the editor stays open.
    if (EditItemLength >= 0) {
        const QString body = workshop::SpliceItem(txtCode, EditItemStart, EditItemLength, text);
        if (!SaveLibrary(LibraryHeader + body))
            return false;
        txtCode = body;
        return true;
    }
    if (ScriptFileName.isEmpty())
        return true;
    return writeFile(ScriptFileName, text);
}

void frmLib::EditFile(const QString &path, const QString &text, bool closeAfter)
{
    editorLayout();
    hideFind(false);
    SetEditorText(text);
    ScriptFileName = path;
    // Start 1 with length -1 marks a file edit: saveEdit then skips the name prompt and writes to
    // path once the user says Yes.
    EditItemStart = 1;
    EditItemLength = -1;
    // Only set, never cleared here, so an earlier request to close stays in force.
    if (closeAfter)
        CloseAfterEdit = true;
    txtEdit->setFocus();
    // Reset after the text is set, so the loaded text starts out unchanged.
    EditChanged = false;
}

void frmLib::QuickReminder(int code)
{
    switch (code) {
    case 0:
        editMenu();
        break;
    case 1:
    case 2:
    case 5:
        openEditor(code);
        break;
    case 3:
    case 4:
    case 6:
        editLibraryItem(code);
        break;
    // Other codes do nothing.
    default:
        break;
    }
}

QString frmLib::selectedLabel() const
{
    const int i = ucTit->ListIndex();
    // Empty when nothing is selected.
    return i >= 1 ? workshop::TitleLabel(ucTit->List(i), 1) : QString();
}

void frmLib::openEditor(int code)
{
    // The edit target is reset first, so an item that cannot be found leaves a new-script state,
    // and saving it asks for a file name.
    EditItemStart = 0;
    EditItemLength = 0;
    txtEdit->clear();
    ScriptFileName.clear();
    editorLayout();
    hideFind(false);
    if (code == 1) {
        // A false result means the editor was already left, so nothing more may be done to it.
        if (!openScriptFile(QStringLiteral("temp.txt")))
            return;
    } else {
        // By the label in the line, so a tree narrowed by a search opens the right item too.
        const int i = ucTit->ListIndex();
        const workshop::OpenedItem item =
            workshop::OpenItem(txtCode, i >= 1 ? ucTit->List(i) : QString(), code == 5);
        // A start above 0 means the item was found. An item naming a file opens that file;
        // openScriptFile sets the length to -1, so saving writes the file and not the library.
        if (item.start > 0) {
            EditItemStart = item.start;
            EditItemLength = item.length;
            if (!item.fileName.isEmpty()) {
                if (!openScriptFile(item.fileName))
                    return;
            } else {
                SetEditorText(item.text);
            }
        }
    }
    // A new script with almost no text gets the skeleton.
    if (code == 1 && EditorText().size() < 2)
        SetEditorText(workshop::NewScriptSkeleton());
    txtEdit->setFocus();
    EditChanged = false;
}

bool frmLib::openScriptFile(const QString &name)
{
    interpreter().LibraryText = txtCode;
    QString macro = name;
    const QString path = interpreter().ExpandPathMacros(macro);
    ScriptFileName = path;
    // Any path containing KVIZARD.TXT, in any case, is refused: the file name is dropped and the
    // editor is left.
    if (path.toUpper().contains(QLatin1String("KVIZARD.TXT"))) {
        modal::MsgBox(QStringLiteral("File too big for editting. Use another editor."), modal::vbExclamation,
                      QStringLiteral("Attention"));
        ScriptFileName.clear();
        CloseEditor();
        return false;
    }
    QString text;
    QString error;
    if (!textfiles::GetFileText(path, text, &error))
        modal::MsgBox(path + kCrLf + error, modal::vbExclamation);
    // Length -1 sends later saves to ScriptFileName.
    EditItemLength = -1;
    SetEditorText(text);
    return true;
}

void frmLib::editLibraryItem(int mode)
{
    workshop::LibraryChange change;
    change.selectedLabel = selectedLabel();
    QString error;
    if (mode == 4) {
        if (modal::MsgBox(QStringLiteral("Do you realy want to delete the Item?"), modal::vbYesNo | modal::vbQuestion)
            != modal::vbYes)
            return;
        change.mode = workshop::LibraryChange::Mode::Delete;
    } else if (mode == 6) {
        change.mode = workshop::LibraryChange::Mode::Rename;
        QString text;
        textfiles::GetFileText(LibraryPath, text, &error);
        // Rename needs the label among the file's header lines; 0 or less means it is not there.
        if (workshop::HeaderLineOf(text, change.selectedLabel) < 1) {
            modal::MsgBox(kNotFound, modal::vbExclamation);
            return;
        }
        change.newCaption = modal::InputBox(QStringLiteral("Type SubString for Quick Search"), QString(),
                                            workshop::TitleCaption(text, change.selectedLabel));
        // A caption under 2 characters, which includes an empty answer, cancels the rename.
        if (change.newCaption.size() < 2)
            return;
    }
    workshop::RewriteResult result;
    if (mode == 3) {
        frmKVOpt dialog(this);
        change.mode = workshop::LibraryChange::Mode::Add;
        for (;;) {
            // A result below 1 from the dialog cancels the add.
            if (dialog.Display() < 1)
                return;
            change.name = dialog.txtName->text();
            change.caption = dialog.txtCap->text();
            change.file = dialog.txtFile->text();
            change.over = dialog.optOver->isChecked();
            change.executable = dialog.chkExe->isChecked();
            if (change.name.contains(QLatin1Char('{')) || change.name.contains(QLatin1Char('}'))) {
                // A pasted brace would make a label the library cannot read back.
                modal::MsgBox(QStringLiteral("Item name may not contain braces. Use another name."), modal::vbExclamation);
                continue;
            }
            result = workshop::EditLibraryFile(LibraryPath, change, &error);
            // A duplicate key shows its message and offers the dialog again; every other result
            // leaves the loop.
            if (result.status != workshop::RewriteResult::Status::Duplicate)
                break;
            modal::MsgBox(workshop::DuplicateMessage(result.key), modal::vbExclamation);
        }
    } else {
        result = workshop::EditLibraryFile(LibraryPath, change, &error);
    }
    switch (result.status) {
    case workshop::RewriteResult::Status::Rewritten:
        // Clearing LibraryLoaded forces a full reread, so txtCode takes the rewritten body.
        LibraryLoaded = false;
        FillLibraryLists();
        break;
    case workshop::RewriteResult::Status::NotFound:
        modal::MsgBox(kNotFound, modal::vbExclamation);
        break;
    case workshop::RewriteResult::Status::Failed:
        modal::MsgBox(LibraryPath + kCrLf + QStringLiteral("The library was not changed: ") + error,
                      modal::vbExclamation);
        break;
    default:
        break;
    }
}

void frmLib::editMenu()
{
    EditItemStart = 0;
    EditItemLength = 0;
    txtEdit->clear();
    ScriptFileName.clear();
    QString text;
    textfiles::GetFileText(LibraryPath, text);
    // The header is read fresh from disk, but the body comes from the window's copy.
    const QString header = headerOf(text);
    // Title-tree line i + 1 shows header line i; a narrowed tree finds it by the label.
    int line = ucTit->ListIndex();
    if (m_narrowed)
        line = workshop::HeaderLineOf(header, selectedLabel()) + 1;
    frmResult window(this);
    window.NewWidth(false);
    // The index is passed as the line whose end the result window selects, so the caret lands at
    // the end of the matching header line.
    if (window.DisplayRes(header + txtCode, QStringLiteral("Edit Vexmor menu..."), QStringLiteral("Editing Vexmor menu"),
                          line)
        && SaveLibrary(window.ResultText())) {
        LibraryLoaded = false;
        FillLibraryLists();
    }
    // The menu edit never leaves the editor marked as changed.
    EditChanged = false;
}

} // namespace orvane
