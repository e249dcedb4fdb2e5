/*
 * Edits text in a modal dialog and hands back the result as a string. Display takes either literal
 * text, with "|" shown as line breaks, or a file name behind two char-11 marks, with a third mark
 * making OK save the file. Display resets the per-call state, loads the text, shows the window
 * modally and returns m_result. OK, Cancel and closing the window set that result. Save writes the
 * file and disables OK and Save until the next edit. Find either searches or replaces line by line
 * from the current line down.
 */
#include "cmdlib/frmAddRc.h"

#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/dialogs/frmFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>

using namespace vb;

namespace virmont {

namespace {

const QString kCancel = QStringLiteral("Cancel");
const QString kEleven = QString(QChar(11));

bool isSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" \",:+-=/\\'*&!#()[];<>%^?|.");
    return separators.contains(c);
}

QString withoutFinalBreak(QString s)
{
    if (s.endsWith(vbCrLf))
        s.chop(2);
    return s;
}

} // namespace

// Without the two-mark prefix the default request is returned unchanged. For example, two marks
// then "a.txt" give mode File; three marks then "a.txt" give SaveOnOk with the same file name.
TextBoxRequest ParseTextBox(const QString &text)
{
    TextBoxRequest r;
    if (!text.startsWith(kEleven + kEleven))
        return r;
    r.file = text.mid(2);
    r.mode = TextBoxRequest::File;
    if (r.file.startsWith(kEleven)) {
        r.file.remove(0, 1);
        r.mode = TextBoxRequest::SaveOnOk;
    }
    return r;
}

// Text that already holds CRLF keeps its "|" characters. Otherwise "a|b" is shown as "a", a line
// break, then "b".
QString TextBoxShown(const QString &text)
{
    if (text.contains(vbCrLf))
        return text;
    QString s = text;
    return s.replace(QLatin1Char('|'), vbCrLf);
}

// With whole set, a match counts only when each side is a separator or a line end. Tracing "cab
// ab" for "ab" to "x": the match at 1 follows 'c' and is rejected, and the one at 4 becomes "x",
// giving "cab x". A rejected match moves the search on by one character, so an overlapping later
// match can still be found.
QString ReplaceInLine(const QString &line, const QString &find, const QString &repl, bool whole)
{
    if (find.isEmpty())
        return line;
    QString out;
    out.reserve(line.size());
    qsizetype from = 0;
    for (qsizetype at = line.indexOf(find); at >= 0; at = line.indexOf(find, from)) {
        if (whole) {
            const qsizetype end = at + find.size();
            const bool before = at == 0 || isSeparator(line.at(at - 1));
            const bool after = end >= line.size() || isSeparator(line.at(end));
            if (!before || !after) {
                // Rejected: the search goes on one character further.
                out += line.mid(from, at + 1 - from);
                from = at + 1;
                continue;
            }
        }
        out += line.mid(from, at - from) + repl;
        from = at + find.size();
    }
    out += line.mid(from);
    return out;
}

frmAddRc::frmAddRc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddRc"));
    setWindowTitle(QStringLiteral("Editting"));
    setMinimumSize(forms::TwipsToPixels(8000), forms::TwipsToPixels(6000));
    // Tab presses reaching the editor or any of its inner widgets go to eventFilter.
    txtLst = new ucEditor(ControlBuild::CommandLibrary, this);
    txtLst->setObjectName(QStringLiteral("txtLst"));
    auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new LvButton(this, ControlBuild::CommandLibrary);
        b->setObjectName(QLatin1String(name));
        b->Caption(caption);
        b->ToolTip(tip);
        return b;
    };
    cmdOk = button("cmdOk", QStringLiteral("OK"), QStringLiteral("Take the text"));
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), QStringLiteral("Close without taking the text"));
    cmdSave = button("cmdSave", QStringLiteral("Save"), QStringLiteral("Save the file"));
    cmdFind = button("cmdFind", QStringLiteral("Find"), QStringLiteral("Find and replace"));
    cmdFont = button("cmdFont", QStringLiteral("Font"), QStringLiteral("Choose the font"));
    // Save appears only when Display opens a file.
    cmdSave->hide();
    // Catches Tab out of sight: the editor gets four blanks instead of losing the focus.
    txtTab = new QLineEdit(this);
    txtTab->setObjectName(QStringLiteral("txtTab"));
    txtTab->setGeometry(-200, -200, 20, 20);
    txtLst->installEventFilter(this);
    for (QWidget *w : txtLst->findChildren<QWidget *>())
        w->installEventFilter(this);

    connect(txtLst, &ucEditor::Change, this, &frmAddRc::changed);
    connect(cmdOk, &LvButton::Click, this, &frmAddRc::cmdOk_Click);
    connect(cmdCancel, &LvButton::Click, this, &frmAddRc::cmdCancel_Click);
    connect(cmdSave, &LvButton::Click, this, [this] { cmdSave_Click(); });
    connect(cmdFind, &LvButton::Click, this, &frmAddRc::cmdFind_Click);
    connect(cmdFont, &LvButton::Click, this, &frmAddRc::cmdFont_Click);
    resize(forms::TwipsToPixels(9000), forms::TwipsToPixels(6500));
}

void frmAddRc::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int column = 84;
    // The editor takes all but an 84-pixel right column, where the buttons stack 38 pixels apart.
    txtLst->setGeometry(0, 0, std::max(0, width() - column), height());
    int top = 8;
    for (LvButton *b : {cmdOk, cmdCancel, cmdSave, cmdFind, cmdFont}) {
        b->setGeometry(width() - column + 6, top, column - 12, 30);
        top += 38;
    }
}

bool frmAddRc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            const qint32 at = txtLst->SelStart();
            // If the insert did not move the caret, it is moved past the four blanks. Returning
            // true keeps Tab from moving the focus.
            txtLst->InsertText(0, QStringLiteral("    "));
            if (txtLst->SelStart() == at)
                txtLst->SelStart(at + 4);
            txtLst->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddRc::changed()
{
    // Any edit enables both OK and Save.
    cmdOk->Enabled(true);
    cmdSave->Enabled(true);
}

QString frmAddRc::editorText() const
{
    return withoutFinalBreak(txtLst->Text());
}

// In save-on-OK mode the result is not set here and keeps the value Display gave it.
void frmAddRc::cmdOk_Click()
{
    if (m_saveOnOk) {
        // A file that could not be written keeps the window open with its text.
        if (!cmdSave_Click())
            return;
        hide();
        return;
    }
    m_result = editorText();
    hide();
}

// After a save outside save-on-OK mode, Cancel still returns text. If OK is enabled there are
// unsaved edits, so the file's saved contents are returned; otherwise the editor text, which
// matches the file.
void frmAddRc::cmdCancel_Click()
{
    m_result = kCancel;
    if (m_saved && !m_saveOnOk) {
        if (cmdOk->Enabled())
            m_result = withoutFinalBreak(textfiles::GetFileText(m_file));
        else
            m_result = editorText();
    }
    hide();
}

// Escape and the close box go through cancel, so m_result is always set before the dialog closes.
void frmAddRc::reject()
{
    cmdCancel_Click();
    QDialog::reject();
}

// Returns false on failure, so that OK in save-on-OK mode leaves the window open.
bool frmAddRc::cmdSave_Click()
{
    QString error;
    // Written beside the file and renamed over it: a failed write keeps the old file.
    if (!textfiles::PutFileText(m_file, txtLst->Text(), &error)) {
        modal::MsgBox(error.isEmpty() ? QStringLiteral("The file was not saved.") : error);
        return false;
    }
    m_saved = true;
    cmdOk->Enabled(false);
    cmdSave->Enabled(false);
    txtLst->setFocus();
    return true;
}

void frmAddRc::cmdFind_Click()
{
    frmFind find;
    const QString answer = find.Display(QString(QChar(1)) + txtLst->SelText(), m_findHistory);
    const bool whole = find.chkWhole->isChecked();
    if (!answer.isEmpty()) {
        // A char 1 in the answer splits the find text from the replacement, and without one the
        // dialog only searches. For "ab", char 1, "x": InStr gives 3, so "ab" is replaced with
        // "x".
        const int one = InStr(answer, QString(QChar(1)));
        if (one == 0) {
            txtLst->FindWord(answer, whole, false);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ReplaceAll(Left(answer, one - 1), Mid(answer, one + 1), whole);
            QApplication::restoreOverrideCursor();
        }
    }
    txtLst->setFocus();
}

void frmAddRc::ReplaceAll(const QString &find, const QString &repl, bool whole)
{
    const int last = txtLst->ListCount();
    bool any = false;
    // Lines are 1-based, from the current line (at least 1) to the last. Only lines that actually
    // change are rewritten, and changed() then enables OK and Save.
    for (int i = std::max(1, int(txtLst->ListIndex())); i <= last; ++i) {
        const QString line = txtLst->List(i);
        const QString changedLine = ReplaceInLine(line, find, repl, whole);
        if (changedLine != line) {
            txtLst->ReplaceItem(i, changedLine, true);
            any = true;
        }
    }
    txtLst->Refresh();
    if (any)
        changed();
}

void frmAddRc::cmdFont_Click()
{
    QFont font(txtLst->FontName());
    // The point size is kept at 1 or more because QFont takes only positive sizes.
    font.setPointSize(std::max(1, int(txtLst->FontSize())));
    if (!modal::ChooseFont(font))
        return;
    txtLst->FontName(font.family());
    txtLst->FontSize(qRound(font.pointSizeF()));
}

QString frmAddRc::Display(QString &text)
{
    // The result starts as "Cancel", so a file that cannot be read returns "Cancel" without
    // showing the window. In file mode the caller's argument is overwritten with the file's
    // contents.
    m_result = kCancel;
    m_saved = false;
    m_saveOnOk = false;
    m_file.clear();
    const TextBoxRequest r = ParseTextBox(text);
    if (r.mode != TextBoxRequest::Text) {
        m_file = r.file;
        m_saveOnOk = r.mode == TextBoxRequest::SaveOnOk;
        QString contents;
        QString error;
        if (!textfiles::GetFileText(m_file, contents, &error)) {
            modal::MsgBox(error);
            return m_result;
        }
        text = contents;
        cmdSave->show();
    }
    txtLst->noColor = true;
    txtLst->Text(TextBoxShown(text));
    // OK and Save stay disabled until the first edit.
    cmdOk->Enabled(false);
    cmdSave->Enabled(false);
    modal::ShowModal(this);
    return m_result;
}

} // namespace virmont
