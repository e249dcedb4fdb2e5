/*
 * Runs the script workshop window. In list mode it shows a title tree of library items over a code
 * pane; in editor mode a plain-text script editor takes the tree's place over the same pane.
 * Scripts run through a ScriptEntry whose WorkshopHost sends editor text, selections, results and
 * focus back to this window, converting between the editor's LF lines and CR LF text. One window
 * per thread is tracked in t_workshop: Open creates or reuses it, and Display sets up the
 * interpreter on the first showing. A run counter lets the window close during a script and be
 * deleted afterwards.
 */
#include "wizard/service/frmLib.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "wizard/core/ScriptEntry.h"
#include "wizard/core/ScriptLibrary.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/pages/PageHost.h"
#include "wizard/service/WorkshopRules.h"
#include "wizard/service/WorkshopSearch.h"
#include "wizard/service/frmQuick.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>


namespace orvane {

namespace {

// Each thread's current window. QPointer becomes null when the window is destroyed, so Current
// never hands back a deleted window.
thread_local QPointer<frmLib> t_workshop;

const QString kCrLf = QStringLiteral("\r\n");
// Twips that outerHeight adds to the client height.
constexpr double kFrameHeight = 390;
// Height in twips of the strip under the upper pane where the splitter pointer appears and a drag
// starts.
constexpr double kBand = 90;

// The editor counts a line end as one character; the system's texts count CR LF as two.
int boxPosition(const QString &crlfText, int position)
{
    // Example: for "ab\r\ncd" and position 4, the first four characters hold one CR LF, giving 3,
    // which is the "c" in the editor's "ab\ncd". The position is clamped to the text first.
    const int end = qBound(0, position, int(crlfText.size()));
    return end - int(QStringView(crlfText).left(end).count(kCrLf));
}

} // namespace

// The workshop's run reaches its panes: the edit box, the code pane and the chooser's edit request.
class WorkshopHost : public pages::PageHost {
public:
    // Holds a reference to the window that owns it through m_host, so the host never outlives the
    // window.
    explicit WorkshopHost(frmLib &window) : m_window(window) {}

    void SetEditText(const QString &text) override
    {
        // Each override first runs the HeadlessHost behaviour and then mirrors it in the window's
        // widgets.
        HeadlessHost::SetEditText(text);
        m_window.SetEditorText(text);
    }
    void SelectEditText(int start, int length) override
    {
        HeadlessHost::SelectEditText(start, length);
        const QString text = m_window.EditorText();
        QTextCursor cursor = m_window.txtEdit->textCursor();
        // characterCount includes the document's closing paragraph mark, so one less is the last
        // valid cursor position; both selection ends are clamped to it.
        const int limit = m_window.txtEdit->document()->characterCount() - 1;
        cursor.setPosition(qMin(boxPosition(text, start), limit));
        cursor.setPosition(qMin(boxPosition(text, start + length), limit), QTextCursor::KeepAnchor);
        m_window.txtEdit->setTextCursor(cursor);
    }
    void ShowRunResult(const QString &text, bool focus) override
    {
        HeadlessHost::ShowRunResult(text, focus);
        m_window.ucCode->Text(text);
        m_window.ucCode->show();
        if (focus)
            m_window.ucCode->setFocus();
    }
    void FocusEditor() override
    {
        HeadlessHost::FocusEditor();
        m_window.txtEdit->setFocus();
    }
    QString EditText() override { return m_window.EditorText(); }
    int EditSelStart() override
    {
        // Counted as the system counts, a line end being two characters.
        const QString plain = m_window.txtEdit->toPlainText();
        const int caret = m_window.txtEdit->textCursor().position();
        // Adds one for each LF before the caret. Caret 3 in "ab\ncd" is reported as 4, the inverse
        // of boxPosition.
        return caret + int(QStringView(plain).left(caret).count(QLatin1Char('\n')));
    }
    void EditScriptFile(const QString &path, const QString &text) override { m_window.EditFile(path, text, false); }

private:
    frmLib &m_window;
};

frmLib::frmLib(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLib"));
    setWindowTitle(QStringLiteral("Vexmoor Workshop"));
    LibraryPath = ScriptLibrary::DefaultPath();
    m_host = std::make_unique<WorkshopHost>(*this);
    m_entry = std::make_unique<ScriptEntry>(m_host.get());
    // Opening a link goes through a replaceable function; help link lines in the code pane use it.
    openLink = [](const QString &target) { return sys::ShellOpen(target); };

    Label1 = new QLabel(QStringLiteral("Search:"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setFont(QFont(QStringLiteral("Arial")));
    txtSearch->setToolTip(QStringLiteral("Type substring and press Enter for searching"));
    cmdTitle = new LvButton(this, ControlBuild::WizardLibrary);
    cmdTitle->setObjectName(QStringLiteral("cmdTitle"));
    cmdTitle->Caption(QStringLiteral("Refresh"));
    // The editor-mode buttons are created hidden. editorLayout shows them and listLayout hides
    // them again.
    auto small = [this](const char *name, const QString &tip, QStyle::StandardPixmap picture) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(picture));
        b->setAutoRaise(true);
        b->hide();
        return b;
    };
    cmdgRun = small("cmdgRun", QStringLiteral("Run Script"), QStyle::SP_MediaPlay);
    cmdgSave = small("cmdgSave", QStringLiteral("Save Script"), QStyle::SP_DialogSaveButton);
    cmdHelp = small("cmdHelp", QStringLiteral("Vexmoor Quick help"), QStyle::SP_DialogHelpButton);
    cmdView = small("cmdView", QStringLiteral("Show code with Colors"), QStyle::SP_FileDialogContentsView);
    cmdFont = small("cmdFont", QStringLiteral("Switch editor font"), QStyle::SP_FileDialogDetailedView);
    cmdFunc = small("cmdFunc", QStringLiteral("List of KV IDE Wizards"), QStyle::SP_FileDialogListView);
    cmdCancel = new LvButton(this, ControlBuild::WizardLibrary);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->Caption(QStringLiteral("   Close"));
    ucTit = new ucListBox(this, ControlBuild::WizardLibrary);
    ucTit->setObjectName(QStringLiteral("ucTit"));
    ucCode = new ucListBox(this, ControlBuild::WizardLibrary);
    ucCode->setObjectName(QStringLiteral("ucCode"));
    txtEdit = new QPlainTextEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPointSize(10);
    txtEdit->setFont(editorFont);
    txtEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtEdit->hide();
    lstFind = new QListWidget(this);
    lstFind->setObjectName(QStringLiteral("lstFind"));
    lstFind->hide();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    Image1->hide();

    place(Label1, 210, 60, 810, 240);
    place(txtSearch, 1155, 45, 2715, 300);
    place(cmdTitle, 4290, 45, 1410, 300);
    place(cmdgRun, 5655, 45, 495, 300);
    place(cmdgSave, 6270, 45, 495, 300);
    place(cmdHelp, 6870, 45, 495, 300);
    place(cmdView, 7470, 45, 495, 300);
    place(cmdFont, 8070, 45, 495, 300);
    place(cmdFunc, 8670, 45, 495, 300);
    place(cmdCancel, 9435, 45, 1410, 300);
    place(ucTit, 150, 420, 10665, 4560);
    place(ucCode, 150, 5040, 10665, 2640);
    place(Image1, 9180, 60, 240, 240);
    resize(forms::TwipsToPixels(10965), forms::TwipsToPixels(7770));
    // Mouse tracking delivers moves without a pressed button, so the splitter can show its resize
    // pointer on hover.
    setMouseTracking(true);

    connect(cmdTitle, &LvButton::Click, this, &frmLib::cmdTitle_Click);
    // Run shares its handler with the caption button, which in editor mode runs the editor text.
    connect(cmdgRun, &QToolButton::clicked, this, &frmLib::cmdTitle_Click);
    connect(cmdgSave, &QToolButton::clicked, this, &frmLib::saveScript);
    connect(cmdHelp, &QToolButton::clicked, this, [this] { ShowHelpFile(QStringLiteral("kvizard.txt")); });
    connect(cmdView, &QToolButton::clicked, this, &frmLib::colouredView);
    connect(cmdFont, &QToolButton::clicked, this, &frmLib::switchFont);
    connect(cmdFunc, &QToolButton::clicked, this, &frmLib::runFunctions);
    connect(cmdCancel, &LvButton::Click, this, &frmLib::CloseEditor);
    connect(ucTit, &ucListBox::DblClick, this, &frmLib::showSelectedItem);
    connect(ucTit, &ucListBox::QuickReminder, this, [this](int &code) { QuickReminder(code); });
    connect(ucCode, &ucListBox::DblClick, this, &frmLib::codeDoubleClick);
    connect(ucTit, &ucListBox::EscapeClicked, this, &QWidget::close);
    connect(ucCode, &ucListBox::EscapeClicked, this, &QWidget::close);
    // Set by any change, including text put in through SetEditorText. Only a successful save
    // clears it.
    connect(txtEdit, &QPlainTextEdit::textChanged, this, [this] { EditChanged = true; });
    connect(lstFind, &QListWidget::itemDoubleClicked, this, &frmLib::jumpToFind);
    // Moving over either list restores the normal pointer left over from the splitter band.
    auto defaultPointer = [this](int &, int &, double &, double &) { unsetCursor(); };
    connect(ucTit, &ucListBox::MouseMove, this, defaultPointer);
    connect(ucCode, &ucListBox::MouseMove, this, defaultPointer);
    txtSearch->installEventFilter(this);
    txtEdit->installEventFilter(this);
    // Mouse events of the scrolling boxes arrive at their viewports, so those are filtered too.
    txtEdit->viewport()->installEventFilter(this);
    lstFind->installEventFilter(this);
    lstFind->viewport()->installEventFilter(this);
}

frmLib::~frmLib()
{
    // Cleared only while it still points here, since Display may have made another window current.
    if (t_workshop == this)
        t_workshop = nullptr;
}

frmLib *frmLib::Current()
{
    return t_workshop.data();
}

bool frmLib::IsOpen()
{
    return t_workshop && t_workshop->WorkshopOpen >= 1;
}

frmLib *frmLib::Open(const QVariant &vbi1, const QVariant &cn)
{
    // Reuses the thread's window. A new one is made only when none exists or the last one was
    // destroyed.
    if (!t_workshop)
        t_workshop = new frmLib;
    t_workshop->Display(vbi1, cn);
    return t_workshop.data();
}

QString frmLib::Display(const QVariant &vbi1, const QVariant &cn)
{
    // A window made directly becomes the current one when shown.
    t_workshop = this;
    CloseAfterEdit = false;
    HelpTopic.clear();
    // The object tables are emptied on every showing. The setup below runs only when the window is
    // not already open, so a second Display keeps the loaded library, the script file and the edit
    // range.
    interpreter().ObjectTable.clear();
    interpreter().ObjectRegistry.clear();
    if (WorkshopOpen < 1) {
        interpreter().HostConnection = cn;
        interpreter().HostIde = vbi1;
        ScriptFileName.clear();
        LibraryLoaded = false;
        FillLibraryLists();
        EditItemStart = 0;
        EditItemLength = 0;
        interpreter().NoDebug = false;
        ucCode->noColor = true;
        // Marks the one-time setup as done until closeEvent resets it.
        WorkshopOpen = 1;
    }
    ScriptRunner::EditRequested() = false;
    show();
    activateWindow();
    return QString();
}

ScriptInterpreter &frmLib::interpreter()
{
    return m_entry->interpreter();
}

void frmLib::place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), forms::TwipsToPixels(width),
                   forms::TwipsToPixels(height));
}

double frmLib::twipsTop(const QWidget *w) const
{
    return forms::PixelsToTwips(w->y());
}

double frmLib::twipsHeight(const QWidget *w) const
{
    return forms::PixelsToTwips(w->height());
}

double frmLib::outerHeight() const
{
    // The client height plus kFrameHeight, which the pane layout and the splitter measure against.
    return forms::PixelsToTwips(height()) + kFrameHeight;
}

bool frmLib::EditorMode() const
{
    // The caption set by editorLayout doubles as the mode flag.
    return cmdTitle->Caption() == QLatin1String("Run");
}

QString frmLib::EditorText() const
{
    // Converts back to CR LF line ends, the form that runs and saved files use here.
    return txtEdit->toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

void frmLib::SetEditorText(const QString &text)
{
    // Line ends are first made CR LF, then reduced to the single LF the editor uses.
    txtEdit->setPlainText(textfiles::NormalizeCRLF(text).replace(kCrLf, QStringLiteral("\n")));
}

void frmLib::StopMe()
{
    interpreter().StopRun = true;
}

void frmLib::editorLayout()
{
    // The editor takes the tree's place with the heights of both panes, covering the code pane,
    // which is hidden.
    txtEdit->setGeometry(ucTit->x(), ucTit->y(), ucTit->width(), ucTit->height() + ucCode->height());
    ucCode->hide();
    txtEdit->show();
    cmdTitle->Caption(QStringLiteral("Run"));
    cmdTitle->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{cmdgRun, cmdgSave, cmdHelp, cmdView, cmdFont, Image1})
        w->show();
    ucTit->hide();
    cmdFunc->show();
    ucCode->NoEsc = true;
}

void frmLib::listLayout()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdFont, cmdFunc, cmdgRun, cmdgSave, Image1, cmdHelp, cmdView})
        w->hide();
    cmdTitle->show();
    ucTit->show();
    ucCode->noColor = true;
    // Example: with the tree at top 420 and height 4560, its bottom is 4980. The code pane then
    // starts at 5080 and, with an outer height of 8160, is 2630 high.
    const double bottom = twipsTop(ucTit) + twipsHeight(ucTit);
    place(ucCode, forms::PixelsToTwips(ucCode->x()), bottom + 100, forms::PixelsToTwips(ucCode->width()),
          outerHeight() - bottom - 550);
    ucCode->NoEsc = false;
}

void frmLib::uncoverLowerPane()
{
    // An editor taller than 6500 twips still covers the code pane, as after editorLayout (4560 +
    // 2640 = 7200 with the starting sizes). It is cut back to the tree's height so the pane below
    // shows.
    if (twipsHeight(txtEdit) > 6500)
        txtEdit->resize(txtEdit->width(), ucTit->height());
}

void frmLib::runScript(const QString &script)
{
    // m_running counts runs in progress, and closeEvent reads it to decide whether the window is
    // deleted at once or here.
    ++m_running;
    m_entry->RunText(script);
    --m_running;
    // Once the last run on a closed window ends, the task object is released and, when closeEvent
    // asked for it, the window deletes itself.
    if (m_running == 0 && m_closed) {
        interpreter().DBTaskObject.reset();
        if (m_deleteAfterRun)
            deleteLater();
    }
}

void frmLib::cmdTitle_Click()
{
    if (!EditorMode()) {
        FillLibraryLists();
        return;
    }
    runEditor();
}

void frmLib::runEditor()
{
    const QString text = EditorText();
    // Texts of five characters or fewer are not run.
    if (text.size() <= 5)
        return;
    // The lower pane is uncovered and shown so the run's result has a place.
    uncoverLowerPane();
    ucCode->show();
    runScript(text);
}

void frmLib::saveScript()
{
    if (ScriptFileName.isEmpty())
        return;
    // EditChanged stays set when writing fails, and writeFile reports the error.
    if (writeFile(ScriptFileName, EditorText()))
        EditChanged = false;
}

bool frmLib::writeFile(const QString &path, const QString &text)
{
    QString error;
    // AsGiven keeps the CR LF line ends that EditorText produced.
    if (textfiles::PutFileText(path, text, &error, textfiles::LineEnds::AsGiven))
        return true;
    modal::MsgBox(path + kCrLf + QStringLiteral("The file was not saved: ") + error, modal::vbExclamation);
    return false;
}

void frmLib::colouredView()
{
    // Colour is on only for this view; ShowHelpFile and listLayout turn it off again.
    ucCode->noColor = false;
    ucCode->Text(EditorText());
    uncoverLowerPane();
    const int line = workshop::CaretLine(txtEdit->toPlainText(), txtEdit->textCursor().position());
    // CaretLine gives 0 with the caret at the very start, and the pane keeps its position then.
    if (line >= 1)
        ucCode->SetStrPos(line);
    ucCode->show();
}

void frmLib::switchFont()
{
    QFont font = txtEdit->font();
    font.setPointSize(workshop::NextEditorFontSize(font.pointSize()));
    txtEdit->setFont(font);
}

void frmLib::runFunctions()
{
    uncoverLowerPane();
    ucCode->show();
    // A two-line script naming Subfunc.kvz, run the same way as editor text.
    runScript(QStringLiteral("File:Subfunc.kvz") + kCrLf + QLatin1Char('}') + kCrLf);
}

void frmLib::ShowHelpFile(const QString &name)
{
    const QString topic = HelpTopic;
    // The topic is used once, so a later help button opens the file without it.
    HelpTopic.clear();
    const QString path = ScriptCore::WorkshopFolder() + name;
    QString text;
    QString error;
    // A missing or unreadable file is reported, and the pane then shows empty text.
    if (!QFileInfo::exists(path))
        modal::MsgBox(QStringLiteral("File not found: ") + path, modal::vbExclamation);
    else if (!textfiles::GetFileText(path, text, &error))
        modal::MsgBox(path + kCrLf + error, modal::vbExclamation);
    ucCode->noColor = true;
    ucCode->Text(text);
    uncoverLowerPane();
    if (!topic.isEmpty())
        ucCode->SetStrPos(workshop::TopicLine(text, topic));
    ucCode->show();
}

void frmLib::f1Help()
{
    HelpTopic = workshop::F1Word(txtEdit->toPlainText(), txtEdit->textCursor().position());
    ShowHelpFile(QStringLiteral("kvizard.txt"));
}

void frmLib::showSelectedItem()
{
    const int i = ucTit->ListIndex();
    // The tree is 1-based. With no selection (below 1) there is no title line to pass.
    const workshop::ShownItem shown = workshop::ShowItem(txtCode, i, i >= 1 ? ucTit->List(i) : QString());
    if (shown.action == workshop::ShownItem::Action::ColourTable) {
        frmQuick quick(this);
        quick.QBColorView();
        return;
    }
    if (shown.action != workshop::ShownItem::Action::Show)
        return;
    // Answering No falls through and shows the item instead of running it.
    if (shown.askRun
        && modal::MsgBox(QStringLiteral("Execute template dialog"), modal::vbYesNo | modal::vbQuestion) == modal::vbYes) {
        runScript(shown.text);
        return;
    }
    ucCode->Clear();
    QString text = shown.text;
    if (!shown.fileName.isEmpty()) {
        // The interpreter gets the library text before the path macros are expanded.
        interpreter().LibraryText = txtCode;
        QString name = shown.fileName;
        const QString path = interpreter().ExpandPathMacros(name);
        text.clear();
        QString error;
        if (path.isEmpty() || !QFileInfo::exists(path))
            modal::MsgBox(QStringLiteral("File not found: ") + (path.isEmpty() ? shown.fileName : path), modal::vbExclamation);
        else if (!textfiles::GetFileText(path, text, &error))
            modal::MsgBox(path + kCrLf + error, modal::vbExclamation);
        // Set even when the file was not found, so the save button writes to the path shown. An
        // empty path leaves saving doing nothing.
        ScriptFileName = path;
    }
    ucCode->Text(text);
    ucCode->setFocus();
}

void frmLib::codeDoubleClick()
{
    // cmdView is visible only in editor layout, where the code pane may show the coloured copy of
    // the editor text. Line n of that pane is taken as the editor's line n, whose first character
    // is selected.
    if (cmdView->isVisible()) {
        const int n = ucCode->ListIndex();
        const QString plain = txtEdit->toPlainText();
        const int start = int(workshop::LineStart(plain, n));
        QTextCursor cursor = txtEdit->textCursor();
        const int limit = txtEdit->document()->characterCount() - 1;
        cursor.setPosition(qMin(start, limit));
        cursor.setPosition(qMin(start + 1, limit), QTextCursor::KeepAnchor);
        txtEdit->setTextCursor(cursor);
        txtEdit->setFocus();
        return;
    }
    const int n = ucCode->ListIndex();
    // In list layout only a line holding a help link does anything.
    if (n < 1)
        return;
    const QString target = workshop::LinkTarget(ucCode->List(n));
    if (!target.isEmpty() && openLink)
        openLink(target);
}

void frmLib::splitter(bool leftDown, double x, double y)
{
    // The pane above the splitter is the editor in editor mode and the tree otherwise.
    QWidget *upper = EditorMode() ? static_cast<QWidget *>(txtEdit) : ucTit;
    const double left = forms::PixelsToTwips(upper->x());
    const double right = left + forms::PixelsToTwips(upper->width());
    const double bottom = twipsTop(upper) + twipsHeight(upper);
    // A drag continues while the button is down and either the resize pointer is already showing
    // or a start point was recorded.
    const bool dragging = leftDown && (cursor().shape() == Qt::SizeVerCursor || SplitterDragY > 0);
    if (!dragging) {
        SplitterDragY = 0;
        const bool inWidth = x > left && x < right;
        // Inside the band the resize pointer appears, and a press there falls through to record
        // the start point.
        if (inWidth && y > bottom && y < bottom + kBand) {
            setCursor(Qt::SizeVerCursor);
            if (!leftDown)
                return;
        } else {
            // Outside the band the pointer is reset, except over the tree's width in list mode.
            if (!(inWidth && !EditorMode()))
                unsetCursor();
            return;
        }
    }
    if (SplitterDragY == 0) {
        // The first step only records y as the start point; 0 stands for no drag in progress.
        SplitterDragY = y;
        return;
    }
    // SplitterStep snaps the upper pane to one of its heights for the drag distance. When it
    // reports a change, both panes are resized and the next step measures from a new start point.
    const workshop::SplitLayout layout =
        workshop::SplitterStep(int(twipsTop(upper)), int(twipsHeight(upper)), int(outerHeight()), int(y - SplitterDragY));
    if (!layout.changed)
        return;
    upper->resize(upper->width(), forms::TwipsToPixels(layout.upperHeight));
    place(ucCode, forms::PixelsToTwips(ucCode->x()), layout.lowerTop, forms::PixelsToTwips(ucCode->width()),
          layout.lowerHeight);
    SplitterDragY = 0;
}

void frmLib::mouseMoveEvent(QMouseEvent *event)
{
    splitter(event->buttons() & Qt::LeftButton, forms::PixelsToTwips(event->position().x()),
             forms::PixelsToTwips(event->position().y()));
    QWidget::mouseMoveEvent(event);
}

void frmLib::mousePressEvent(QMouseEvent *event)
{
    // A press in the band starts the drag as a move with the button down would.
    if (event->button() == Qt::LeftButton)
        splitter(true, forms::PixelsToTwips(event->position().x()), forms::PixelsToTwips(event->position().y()));
    QWidget::mousePressEvent(event);
}

void frmLib::searchLibrary()
{
    QStringList titles;
    // The tree's lines are 1-based.
    for (int i = 1; i <= ucTit->ListCount(); ++i)
        titles << ucTit->List(i);
    const QStringList found = workshop::SearchLibrary(titles, txtCode, txtSearch->text());
    // With no hit, the tree is left as it was.
    if (found.isEmpty())
        return;
    ucTit->Clear();
    for (const QString &line : found)
        ucTit->AddTreeItem(line, 34, false);
    ucTit->SetStrPos(1);
    m_narrowed = true;
}

void frmLib::searchScript()
{
    const QString plain = txtEdit->toPlainText();
    if (txtSearch->text().isEmpty() || plain.isEmpty())
        return;
    lstFind->clear();
    for (const workshop::FindHit &hit : workshop::SearchScript(plain, txtSearch->text())) {
        auto *item = new QListWidgetItem(hit.text, lstFind);
        // The hit's offset in the LF text is kept in the item for jumpToFind.
        item->setData(Qt::UserRole, qlonglong(hit.offset));
    }
    // The hit list covers the upper half of the editor.
    lstFind->setGeometry(txtEdit->x(), txtEdit->y(), txtEdit->width(), txtEdit->height() / 2);
    lstFind->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 192, 192); }"));
    if (lstFind->count() > 0)
        lstFind->setCurrentRow(0);
    lstFind->show();
    lstFind->raise();
    lstFind->setFocus();
}

void frmLib::jumpToFind()
{
    QListWidgetItem *item = lstFind->currentItem();
    if (!item)
        return;
    const int start = int(item->data(Qt::UserRole).toLongLong());
    QTextCursor cursor = txtEdit->textCursor();
    const int limit = txtEdit->document()->characterCount() - 1;
    cursor.setPosition(qMin(start, limit));
    // Selects the line's first character, clamped to the last cursor position as in
    // SelectEditText.
    cursor.setPosition(qMin(start + 1, limit), QTextCursor::KeepAnchor);
    txtEdit->setTextCursor(cursor);
    hideFind(true);
}

void frmLib::hideFind(bool focusEditor)
{
    lstFind->hide();
    if (focusEditor)
        txtEdit->setFocus();
}

bool frmLib::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtSearch && enter) {
            if (EditorMode())
                searchScript();
            else
                searchLibrary();
            // Enter is consumed, so the search box gets no further handling of it.
            return true;
        }
        if (watched == lstFind && enter) {
            jumpToFind();
            return true;
        }
        if (watched == lstFind && key == Qt::Key_Escape) {
            hideFind(true);
            return true;
        }
        if (watched == txtEdit && key == Qt::Key_F1 && EditorMode()) {
            f1Help();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease && watched == lstFind->viewport()
               && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click, or the list losing focus, closes the hit list without moving focus to the
        // editor.
        hideFind(false);
    } else if (type == QEvent::FocusOut && watched == lstFind) {
        hideFind(false);
    } else if (type == QEvent::MouseMove && (watched == txtEdit->viewport() || watched == txtEdit)) {
        // Moving over the editor resets the pointer left by the splitter band, and the event still
        // passes on.
        unsetCursor();
    }
    return QWidget::eventFilter(watched, event);
}

void frmLib::closeEvent(QCloseEvent *event)
{
    // WorkshopOpen 0 makes the next Display do the full setup again, and clearing t_workshop makes
    // Open create a new window.
    WorkshopOpen = 0;
    interpreter().HostParams.clear();
    m_closed = true;
    if (t_workshop == this)
        t_workshop = nullptr;
    if (m_running > 0) {
        // The script runs on this window's state: it ends first, and the window goes after it.
        StopMe();
        m_deleteAfterRun = true;
    } else {
        interpreter().DBTaskObject.reset();
        deleteLater();
    }
    event->accept();
}

} // namespace orvane
