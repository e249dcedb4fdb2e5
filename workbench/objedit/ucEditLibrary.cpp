// The command library's build of the editor pane: a plain text box in place of the code editor, a caret position
// kept until the box next gets the focus, a plain operations list, and the simple file open and save.
#include "workbench/objedit/ucEdit.h"

#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kBack = QStringLiteral("Show object");
const QString kOpen = QStringLiteral("Open File...");
const QString kSaveAs = QStringLiteral("Save As...");

// Hides the list when it loses the focus and gives the drop-down back.
class ListFocus : public QObject {
public:
    ListFocus(QListWidget *list, QComboBox *combo) : QObject(list), m_list(list), m_combo(combo) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            m_list->hide();
            m_combo->setEnabled(true);
        }
        return false;
    }

private:
    QListWidget *m_list;
    QComboBox *m_combo;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('#')
           || c == QLatin1Char('@') || c == QLatin1Char('$');
}

int tw(int twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

void ucEdit::buildLibrary()
{
    m_plain = new QPlainTextEdit(this);
    m_plain->setObjectName(QStringLiteral("txtEdit"));
    m_plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_plain->installEventFilter(this);
    m_txtEdit->hide();
    m_plain->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lst = new QListWidget(this);
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->addItems({kBack, QString(21, QLatin1Char('=')), kOpen, kSaveAs});
    m_lst->hide();
    m_lst->installEventFilter(new ListFocus(m_lst, m_cmbOper));
    connect(m_lst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const QString line = item->text();
        m_lst->hide();
        m_cmbOper->setEnabled(true);
        lst_DblClick(line);
    });
    connect(m_plain, &QPlainTextEdit::textChanged, this, [this] { SetSaveEnabled(true); });
    libLayout();
}

void ucEdit::libLayout()
{
    // What the library's build does not carry stays out of sight (the workbench layout shows what fits).
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmdgSave, m_cmdMore, m_cmdExit, m_cmdgRun, m_cmdDebug,
                                                         m_cmdHelp, m_cmdMax1, m_cmdUc, m_cmdView, m_cmdFind, m_txtEdit})
        w->hide();
    const int w = width();
    const int h = height();
    m_plain->setGeometry(m_txtEdit->x(), m_txtEdit->y(), std::max(0, w - tw(200)), std::max(0, h - tw(500)));
}

qint32 ucEdit::SelStart() const
{
    if (!m_plain)
        return m_txtEdit->SelStart();
    if (m_pendingCaret >= 0)
        return m_pendingCaret;
    // The box counts a line end as one character; callers count CR LF as two.
    const QString t = m_plain->toPlainText();
    const int pos = m_plain->textCursor().selectionStart();
    return pos + int(QStringView(t).left(pos).count(QLatin1Char('\n')));
}

void ucEdit::SelStart(qint32 pos)
{
    if (!m_plain) {
        m_txtEdit->SelStart(pos);
        return;
    }
    m_pendingCaret = pos;
    if (m_plain->hasFocus())
        applyPendingCaret();
}

void ucEdit::applyPendingCaret()
{
    const qint32 want = m_pendingCaret;
    m_pendingCaret = -1;
    if (want <= 0)
        return;
    const QString t = m_plain->toPlainText();
    // From a position that counts CR LF as two to the box's own.
    int crlfPos = 0;
    int i = 0;
    for (; i < t.size() && crlfPos < want; ++i)
        crlfPos += t.at(i) == QLatin1Char('\n') ? 2 : 1;
    QTextCursor c = m_plain->textCursor();
    c.setPosition(i);
    m_plain->setTextCursor(c);
}

void ucEdit::LibGoToLine(int n)
{
    const QString t = m_plain->toPlainText();
    int pos = 0;
    for (int line = 1; line < std::min(n, 1001) && pos < t.size(); ++line) {
        const qsizetype eol = t.indexOf(QLatin1Char('\n'), pos);
        if (eol < 0)
            break;
        pos = int(eol) + 1;
    }
    QTextCursor c = m_plain->textCursor();
    c.setPosition(pos);
    c.setPosition(std::min<int>(pos + 1, int(t.size())), QTextCursor::KeepAnchor);
    m_plain->setTextCursor(c);
    m_txtNum->clear();
    m_plain->setFocus();
}

void ucEdit::OpenOperationsList()
{
    if (!m_lst)
        return;
    m_lst->setGeometry(m_cmbOper->x(), m_cmbOper->geometry().bottom() + 1, m_cmbOper->width(), tw(2000));
    m_cmbOper->setEnabled(false);
    m_lst->setCurrentRow(0);
    m_lst->show();
    m_lst->raise();
    m_lst->setFocus();
}

void ucEdit::lst_DblClick(const QString &line)
{
    if (line == kBack) {
        if (m_pendingCaret >= 0)
            applyPendingCaret();
        const QString t = m_plain->toPlainText();
        int a = m_plain->textCursor().position();
        int b = a;
        while (a > 0 && isWordChar(t.at(a - 1)))
            --a;
        while (b < t.size() && isWordChar(t.at(b)))
            ++b;
        const QString word = t.mid(a, b - a);
        if (word.size() >= 2)
            emit GetFunc(QStringLiteral("BACK:") + word);
    } else if (line == kOpen) {
        LibOpenFile();
    } else if (line == kSaveAs) {
        LibSaveFile();
    }
}

bool ucEdit::LibOpenFile()
{
    modal::FileDialogRequest req;
    req.filter = QStringLiteral("Text (*.txt)|*.txt|SQL (*.sql)|*.sql|All files (*.*)|*.*");
    req.filterIndex = 2;
    req.initialDir = DlgFolder.isEmpty() ? ProgramFolder::file(QStringLiteral("Queries")) : DlgFolder;
    const QString name = modal::OpenFile(req);
    if (name.isEmpty())
        return false;
    QString text;
    QString error;
    if (!QFileInfo(name).isFile()) {
        modal::MsgBox(QStringLiteral("File ") + name + QStringLiteral(" is not found."));
        return false;
    }
    if (!textfiles::GetFileText(name, text, &error)) {
        modal::MsgBox(error);
        return false;
    }
    DlgFolder = QFileInfo(name).absolutePath();
    Text(text);
    return true;
}

bool ucEdit::LibSaveFile()
{
    QString text = Text();
    const QTextCursor c = m_plain->textCursor();
    if (c.selectedText().size() >= 3)
        text = c.selectedText().replace(QChar(0x2029), QStringLiteral("\r\n"));
    modal::FileDialogRequest req;
    req.save = true;
    req.fileName = QStringLiteral("*.sql");
    req.filter = QStringLiteral("Text (*.txt)|*.txt|SQL (*.sql)|*.sql|All files (*.*)|*.*");
    req.filterIndex = 2;
    req.initialDir = DlgFolder.isEmpty() ? ProgramFolder::file(QStringLiteral("Queries")) : DlgFolder;
    const QString name = modal::SaveFile(req);
    if (name.isEmpty())
        return false;
    if (QFileInfo::exists(name)
        && modal::MsgBox(QStringLiteral("File ") + name + QStringLiteral(" exists.\r\nDo you want overwrite it ?"),
                         modal::vbYesNo | modal::vbQuestion)
               != modal::vbYes)
        return false;
    // Written beside the old file and renamed over it: a failed write keeps the old one.
    QString error;
    if (!textfiles::PutFileText(name, text, &error, textfiles::LineEnds::AsGiven, textfiles::FileAccess::KeepExisting)) {
        modal::MsgBox(error);
        return false;
    }
    DlgFolder = QFileInfo(name).absolutePath();
    return true;
}
