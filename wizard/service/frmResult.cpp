/*
 * One dialog that takes three roles, recorded in m_role. As a chooser, FillChooser or
 * StartTemplate lists library items by group. As a result text box, NewWidth(false) is followed by
 * DisplayRes. As a result list, NewWidth(true) is used, and double-clicking an HREF line opens its
 * link. The OK, Edit and Cancel buttons set Confirmed and hide the dialog; StartTemplate and
 * DisplayRes return that flag after the modal display. OK and Edit also set the edit-request flag
 * that ScriptRunner holds. The text box breaks lines with a single LF while callers work with CR
 * LF, so every position is converted between the two. The search box lists the lines that match,
 * and picking one selects that line in the text.
 */
#include "wizard/service/frmResult.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptRunner.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace orvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Padding placed between an item's visible text and its trailing part, which is the label and the
// "!" group marker.
const QString kBlanks = QString(180, QLatin1Char(' '));
// Title bar and borders: the system gives window sizes as outer sizes.
constexpr double kFrameHeight = 390;
// Button size in twips, shared by all three layouts.
constexpr double kButtonWidth = 1335, kButtonHeight = 375;

// Builds the icon prefix of a list line: the image number between two character-4 marks.
QString IconMark(int image)
{
    return QChar(4) + QString::number(image) + QChar(4);
}

QString IconMark(const QString &star)
{
    return QChar(4) + star + QChar(4);
}

// Removes every leading '+', for example "++Tools" becomes "Tools".
QString StripPluses(const QString &s)
{
    qsizetype n = 0;
    while (n < s.size() && s.at(n) == QLatin1Char('+'))
        ++n;
    return s.mid(n);
}

// The first line of a wizard file, decoded as every text file is; a file that cannot be read gives nothing.
bool FirstLine(const QString &path, QString &line)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first 64 KiB are read, so a first line longer than that is cut short.
    const QByteArray head = f.read(64 * 1024);
    if (head.isNull())
        return false;
    const QString text = textfiles::DecodeText(head);
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end;
    line = text.left(end);
    return true;
}

// Positions of the result text (CR LF counting two) against those of the text box (one line break).
int BoxPosition(const QString &text, int position)
{
    int pairs = 0;
    for (qsizetype i = text.indexOf(kCrLf); i >= 0 && i < position; i = text.indexOf(kCrLf, i + 2))
        ++pairs;
    return position - pairs;
}

// The reverse walk: box position 3 in "ab\r\ncd" steps over 'a', 'b' and the CR LF pair, giving
// text position 4.
int TextPosition(const QString &text, int boxPosition)
{
    int position = 0, box = 0;
    while (box < boxPosition && position < text.size()) {
        position += text.mid(position, 2) == kCrLf ? 2 : 1;
        ++box;
    }
    return position;
}

} // namespace

bool &frmResult::EditRequested()
{
    // The flag lives in ScriptRunner, so the code that opened the chooser can read after it
    // returns whether OK or Edit was pressed.
    return ScriptRunner::EditRequested();
}

frmResult::frmResult(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResult"));
    lblRes = new QLabel(this);
    lblRes->setObjectName(QStringLiteral("lblRes"));
    lstRun = new ucListBox(this, ControlBuild::WizardLibrary);
    lstRun->setObjectName(QStringLiteral("lstRun"));
    lstTempl = new ucListBox(this, ControlBuild::WizardLibrary);
    lstTempl->setObjectName(QStringLiteral("lstTempl"));
    txtRes = new QPlainTextEdit(this);
    txtRes->setObjectName(QStringLiteral("txtRes"));
    txtRes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("Type substring for searching"));
    lstTitle = new QListWidget(this);
    lstTitle->setObjectName(QStringLiteral("lstTitle"));
    // The pink search-hit list is laid over the text box when a search runs.
    lstTitle->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 192, 192); }"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    cmdEdit = new QPushButton(QStringLiteral("Edit"), this);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    // Neither button is the default one: Enter belongs to the focused control.
    for (QPushButton *b : {OKButton, CancelButton, cmdEdit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Design state.
    place(lblRes, 150, 90, 8295, 255);
    place(txtRes, 135, 375, 8325, 3720);
    place(lstRun, 0, 0, 1000, 1000);
    place(lstTempl, 0, 0, 1000, 1000);
    place(txtSearch, 4000, 5, 2500, 315);
    place(OKButton, 5500, 4200, kButtonWidth, kButtonHeight);
    place(CancelButton, 7000, 4200, kButtonWidth, kButtonHeight);
    place(cmdEdit, 8500, 4200, kButtonWidth, kButtonHeight);
    // resizeTwips takes the outer height, so the frame is added here to leave a client area 4740
    // twips high.
    resizeTwips(8625, 4740 + kFrameHeight);
    txtSearch->hide();
    lstTitle->hide();
    lstRun->hide();
    lstTempl->hide();
    setSizeGripEnabled(false);

    // The default way to open an HREF target; callers may replace it.
    openLink = [](const QString &target) { return sys::ShellOpen(target); };

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // OK clears the edit request and Edit sets it, so the two differ only in that flag; both
        // confirm.
        EditRequested() = false;
        finish(true);
    });
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        EditRequested() = true;
        finish(true);
    });
    // Cancel confirms nothing and leaves the edit flag as it was.
    connect(CancelButton, &QPushButton::clicked, this, [this] { finish(false); });
    connect(lstRun, &ucListBox::Click, this, &frmResult::lstRun_Click);
    connect(lstTempl, &ucListBox::DblClick, this, &frmResult::lstTempl_DblClick);
    txtSearch->installEventFilter(this);
    lstTitle->installEventFilter(this);
    // Mouse events of a list widget arrive at its viewport, so the filter must also watch the
    // viewport to see right-button releases.
    lstTitle->viewport()->installEventFilter(this);
    connect(lstTitle, &QListWidget::itemDoubleClicked, this, [this] { ChooseHit(); });
}

frmResult::~frmResult() = default;

void frmResult::place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), forms::TwipsToPixels(width),
                   forms::TwipsToPixels(height));
}

// The outer size is stored because the later layouts place the buttons relative to the outer
// bottom. Only the height loses the frame; the width is used as it is.
void frmResult::resizeTwips(double outerWidth, double outerHeight)
{
    m_outerWidth = outerWidth;
    m_outerHeight = outerHeight;
    setFixedSize(forms::TwipsToPixels(outerWidth), forms::TwipsToPixels(outerHeight - kFrameHeight));
}

void frmResult::finish(bool confirmed)
{
    // Confirmed is set before hiding, so the caller reads it once the modal display is over.
    Confirmed = confirmed;
    hide();
}

// ---- the chooser

bool frmResult::StartTemplate(const QString &strLbl, const QString &strCap, QString *failure)
{
    // When the library cannot be read, nothing is shown: the result is false and failure holds the
    // reason.
    if (!FillChooser(strLbl, strCap, failure))
        return false;
    modal::ShowModal(this);
    return Confirmed;
}

bool frmResult::FillChooser(const QString &strLbl, const QString &strCap, QString *failure)
{
    m_role = Role::Chooser;
    Confirmed = false;
    AllItems.clear();
    lblRes->setText(strLbl);
    setWindowTitle(strCap);
    lstRun->noColor = true;

    const QString icons = QStringLiteral("\\WorkShop\\Icons\\");
    const int allIcon = lstRun->AddIcon(ProgramFolder::file(icons + QStringLiteral("AllComp.bmp")));
    lstRun->HScroll(false);
    lstTempl->HScroll(false);
    lstRun->Clear();
    lstRun->AddItem((allIcon > 0 ? IconMark(allIcon) : QString()) + QStringLiteral("   < All Items >"));

    // Layout: the lists take the text box's place, grown with the window.
    resizeTwips(8625 + 1600, 4740 + kFrameHeight + 3000);
    const double buttonTop = m_outerHeight - 820;
    place(CancelButton, 7000, buttonTop, kButtonWidth, kButtonHeight);
    place(OKButton, 5500, buttonTop, kButtonWidth, kButtonHeight);
    place(cmdEdit, 8500, buttonTop, kButtonWidth, kButtonHeight);
    cmdEdit->show();
    // Example: W is 9925, so lstRun is about 4616 wide; lstTempl starts at about 4811, 60 to the
    // right of it, and is about 5214 wide.
    const double L = 135, T = 375, W = 8325 + 1600, H = 3720 + 3000;
    place(txtRes, L, T, W, H);
    txtRes->hide();
    place(lstRun, L, T, W / 2.15, H + 570);
    const double L2 = L + W / 2.15 + 60;
    place(lstTempl, L2, T, W - L2 + 100, H);
    lstTempl->noColor = true;

    const QString libPath = ProgramFolder::file(QStringLiteral("\\LibCode.txt"));
    QString library, error;
    // When there is a read error, its text is added in parentheses to the "File not found"
    // message.
    if (!QFileInfo(libPath).isFile() || !textfiles::GetFileText(libPath, library, &error)) {
        if (failure)
            *failure = QStringLiteral("File not found: ") + libPath + (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')'));
        return false;
    }

    int group = 0;
    QString pendingGroup;
    int groupIcon = 0;
    qsizetype at = 0;
    // Only the leading '+' lines are parsed. The first line without '+' ends the loop, and so does
    // an empty line. A last line without CR LF sets at past the end.
    while (at < library.size()) {
        qsizetype end = library.indexOf(kCrLf, at);
        if (end < 0)
            end = library.size();
        QString s = library.mid(at, end - at);
        at = end + 2;
        if (!s.startsWith(QLatin1Char('+')))
            break;
        // vb::InStr is 1-based and gives 0 when the text is absent. A line with no '{' or '}'
        // after its first character is a group title; it waits until an item follows, so a group
        // with no items is never listed.
        if (vb::InStr(2, s, QStringLiteral("{")) == 0 || vb::InStr(2, s, QStringLiteral("}")) == 0) {
            pendingGroup = s;
            groupIcon = 0;
            continue;
        }
        // Lines with no '!' after the first character are library items that the chooser does not
        // offer.
        if (vb::InStr(2, s, QStringLiteral("!")) == 0)
            continue;
        s = StripPluses(s);
        const int p = vb::InStr(s, QStringLiteral("{"));
        // The brace must have a name before it, and lines that begin with a space after their
        // pluses are skipped.
        if (p < 2 || s.startsWith(QLatin1Char(' ')))
            continue;
        // Example: "+Name{lbl}!" becomes "Name", 180 blanks and "{LBL}!"; with group 3 appended
        // below, it ends in "!3".
        s = s.left(p - 1) + kBlanks + s.mid(p - 1).toUpper();
        // The group number grows only when a group is actually listed, so numbers count the shown
        // groups in order. Example: "+Tools [ICON=t.bmp]" gives the title "Tools " and the icon
        // t.bmp, which is added to both lists.
        if (pendingGroup.size() > 1) {
            QString line = StripPluses(pendingGroup);
            ++group;
            QString title = line;
            QString iconFile;
            const int q = vb::InStr(line, QStringLiteral("["));
            if (q > 1 && line.mid(q - 1, 6).compare(QLatin1String("[ICON="), Qt::CaseInsensitive) == 0) {
                QString path = line.mid(q + 5);
                const qsizetype close = path.indexOf(QLatin1Char(']'));
                if (close >= 0)
                    path.truncate(close);
                iconFile = path.trimmed();
                title = line.left(q - 1);
            }
            int runIcon = 0;
            groupIcon = 0;
            if (!iconFile.isEmpty()) {
                const QString iconPath = ProgramFolder::file(icons + iconFile);
                groupIcon = lstTempl->AddIcon(iconPath);
                runIcon = lstRun->AddIcon(iconPath);
            }
            // The group line ends with the same "!n" marker as its items, which is what
            // lstRun_Click matches.
            lstRun->AddItem((runIcon > 0 ? IconMark(runIcon) : QString()) + QStringLiteral("  ") + title + kBlanks
                            + QLatin1Char('!') + QString::number(group));
            pendingGroup.clear();
        }
        s += QString::number(group);
        // An item's own [ICON=...] tag is looked for in its first 100 characters. The closing
        // bracket must leave a non-empty name, and the whole tag is cut out of the line.
        const QString head = s.left(100).toUpper();
        const int q = vb::InStr(head, QStringLiteral("[ICON="));
        const int close = q > 1 ? vb::InStr(q + 6, head, QStringLiteral("]")) : 0;
        bool marked = false;
        if (q > 1 && close > q + 6) {
            const QString iconFile = s.mid(q + 5, close - q - 6).trimmed();
            s = s.left(q - 1) + s.mid(close);
            const int image = lstTempl->AddIcon(ProgramFolder::file(icons + iconFile));
            if (image > 0) {
                s = IconMark(image) + s;
                marked = true;
            }
        }
        // Items without an icon of their own take their group's icon, if the group has one.
        if (!marked && groupIcon >= 1)
            s = IconMark(groupIcon) + s;
        lstTempl->AddItem(s);
        AllItems += s + kCrLf;
    }

    // Wizard files continue the group numbering after the library groups.
    listWizardFiles(group);

    lstRun->show();
    lstTempl->show();
    lstRun->SetStrPos(1);
    if (lstTempl->ListCount() > 0)
        lstTempl->SetStrPos(1);
    return true;
}

// Files in the Wizards folder, in name order, whose first line is longer than 6 characters and
// starts with "ITEM:" in any case, are listed under one "Other Wizards" group. That group line is
// added only when the first such file is found.
void frmResult::listWizardFiles(int &group)
{
    const QDir folder(ProgramFolder::file(QStringLiteral("\\WorkShop\\Wizards\\")));
    if (!folder.exists())
        return;
    bool groupOpen = false;
    // Ordinary files only: no folders, fifos or devices.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        QString first;
        if (file.isFile() && FirstLine(file.filePath(), first) && first.size() > 6
            && first.left(5).compare(QLatin1String("ITEM:"), Qt::CaseInsensitive) == 0) {
            if (!groupOpen) {
                groupOpen = true;
                ++group;
                lstRun->AddItem(IconMark(QStringLiteral("*")) + QStringLiteral("Other Wizards") + kBlanks
                                + QLatin1Char('!') + QString::number(group));
            }
            // The line holds the item text, blanks, character 1, the file's absolute path and the
            // group marker.
            const QString line = IconMark(QStringLiteral("*")) + first.mid(5).trimmed() + kBlanks + QChar(1)
                                 + file.absoluteFilePath() + QLatin1Char('!') + QString::number(group);
            lstTempl->AddItem(line);
            AllItems += line + kCrLf;
        }
        // Keeps the window painting during a long folder scan; user input is held back so no click
        // acts halfway through the fill.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void frmResult::lstRun_Click()
{
    if (AllItems.size() < 2)
        return;
    lstTempl->Clear();
    if (lstRun->ListIndex() == 1) {
        lstTempl->Text(AllItems.chopped(2));
        return;
    }
    // The marker is "!" and the group number after the blanks: taken from the last "!", so that a group title
    // holding one does not make a marker no wizard line ends with.
    const QString current = lstRun->List(lstRun->ListIndex());
    const qsizetype bang = current.lastIndexOf(QLatin1Char('!'));
    if (bang < 0)
        return;
    const QString marker = current.mid(bang);
    for (const QString &line : AllItems.split(kCrLf, Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(marker);
        // The marker must end the line, so group "!3" does not pick up an item of group 31 ending
        // in "!31".
        if (at >= 1 && at + marker.size() == line.size())
            lstTempl->AddItem(line);
    }
}

void frmResult::lstTempl_DblClick()
{
    // In the chooser, a double-click confirms like OK, but only when there is an item to choose.
    if (m_role == Role::Chooser) {
        if (lstTempl->ListCount() >= 1) {
            EditRequested() = false;
            finish(true);
        }
        return;
    }
    if (m_role != Role::ResultList || lstTempl->ListIndex() < 1)
        return;
    const QString target = HrefTarget(lstTempl->List(lstTempl->ListIndex()));
    if (!target.isEmpty() && openLink)
        openLink(target);
}

// Example: "<HREF=a.htm>Help" has '>' at 1-based position 12, giving "a.htm". A '>' at position 7
// or earlier means the target is empty.
QString frmResult::HrefTarget(const QString &line)
{
    if (line.left(6).compare(QLatin1String("<HREF="), Qt::CaseInsensitive) != 0)
        return {};
    const int k = vb::InStr(line, QStringLiteral(">"));
    if (k <= 7)
        return {};
    return line.mid(6, k - 7);
}

bool frmResult::fillControl(const QString &name, const QString &value)
{
    ucListBox *list = name == QLatin1String("lstTempl") ? lstTempl : name == QLatin1String("lstRun") ? lstRun : nullptr;
    if (!list)
        return false;
    bool number = false;
    // A number chooses that line directly. Any other value chooses the first line that contains
    // it, matched with case.
    int line = value.toInt(&number);
    if (!number) {
        line = 0;
        for (int i = 1; i <= list->ListCount() && line == 0; ++i)
            if (list->List(i).contains(value))
                line = i;
    }
    if (line < 1 || line > list->ListCount())
        return false;
    list->SetStrPos(line);
    // Choosing a group line also refills lstTempl, as a click on it would.
    if (list == lstRun)
        lstRun_Click();
    return true;
}

// ---- the result window

void frmResult::NewWidth(bool bb)
{
    // Example: the outer height 8000 puts the buttons at 7200 and makes the text area 6720 twips
    // high.
    resizeTwips(11000, 8000);
    const double buttonTop = m_outerHeight - 800;
    place(OKButton, 3700, buttonTop, kButtonWidth, kButtonHeight);
    place(CancelButton, 5700, buttonTop, kButtonWidth, kButtonHeight);
    const double height = buttonTop - 480;
    const QRect box = txtRes->geometry();
    if (bb) {
        m_role = Role::ResultList;
        // The list takes the text box's current top-left corner, converted back to twips.
        place(lstTempl, forms::PixelsToTwips(box.x()), forms::PixelsToTwips(box.y()), 10650, height);
        lstTempl->show();
        lstRun->hide();
        txtRes->hide();
    } else {
        m_role = Role::ResultText;
        place(txtRes, 135, 375, 10650, height);
        txtRes->show();
        lstRun->hide();
        lstTempl->hide();
    }
    txtSearch->move(forms::TwipsToPixels(4000), forms::TwipsToPixels(5));
    txtSearch->show();
}

void frmResult::PrepareResult(const QString &strText, const QString &strLbl, const QString &strCap, int nStr)
{
    cmdEdit->hide();
    Confirmed = false;
    CaretPos = 0;
    if (m_role == Role::ResultList) {
        lstTempl->noColor = true;
        lstTempl->NoEsc = true;
        lstTempl->Text(strText);
    } else {
        m_text = strText;
        txtRes->setPlainText(QString(strText).replace(kCrLf, QStringLiteral("\n")));
        if (nStr >= 2) {
            qsizetype at = -2;
            int pairs = 0;
            while (pairs < nStr - 1 && (at = strText.indexOf(kCrLf, at + 2)) >= 0)
                ++pairs;
            if (pairs == nStr - 1) {
                CaretPos = int(at + 1) - 2;
                QFont font = txtRes->font();
                font.setPointSize(12);
                txtRes->setFont(font);
            }
        }
    }
    lblRes->setText(strLbl);
    setWindowTitle(strCap);
}

bool frmResult::DisplayRes(const QString &strText, const QString &strLbl, const QString &strCap, int nStr)
{
    PrepareResult(strText, strLbl, strCap, nStr);
    modal::ShowModal(this);
    return Confirmed;
}

QString frmResult::ResultText() const
{
    // The box's LF breaks become CR LF again, so callers get back the line ends they passed in.
    return txtRes->toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

void frmResult::SelectResult(int position)
{
    const QString text = ResultText();
    QTextCursor cursor = txtRes->textCursor();
    const int start = BoxPosition(text, position);
    // One character is selected. characterCount includes the document's closing paragraph mark, so
    // the last valid position is one less than that count.
    cursor.setPosition(std::min(start, int(txtRes->document()->characterCount() - 1)));
    cursor.setPosition(std::min(start + 1, int(txtRes->document()->characterCount() - 1)), QTextCursor::KeepAnchor);
    txtRes->setTextCursor(cursor);
}

int frmResult::ResultSelStart() const
{
    return TextPosition(ResultText(), txtRes->textCursor().selectionStart());
}

void frmResult::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The pending caret is applied once, after the box exists on screen, then cleared so a later
    // show does not select it again.
    if (CaretPos > 0) {
        SelectResult(CaretPos);
        CaretPos = 0;
        txtRes->setFocus();
    }
}

void frmResult::closeEvent(QCloseEvent *event)
{
    // Closing the window counts as cancel, even after a button had confirmed.
    Confirmed = false;
    QDialog::closeEvent(event);
}

void frmResult::SearchResult()
{
    const QString find = txtSearch->text();
    const QString text = ResultText();
    if (find.isEmpty() || text.isEmpty())
        return;
    lstTitle->clear();
    qsizetype p = text.indexOf(find, 0, Qt::CaseInsensitive);
    while (p >= 0) {
        // Example: for "ab\r\nxfind" with find "find", the hit at 5 finds the CR LF at 2, so the
        // entry starts at 4. With no CR LF after the hit, the entry ends ten characters past the
        // hit's start.
        const qsizetype before = p == 0 ? -1 : text.lastIndexOf(kCrLf, p - 1);
        const qsizetype a = before < 0 ? 0 : before + 2; // zero-based line start
        qsizetype e = text.indexOf(kCrLf, p);
        if (e < 0)
            e = p + 10;
        auto *item = new QListWidgetItem(text.mid(a, e - a), lstTitle);
        item->setData(Qt::UserRole, int(a));
        // The search resumes after the hit's line end, so a line with several hits is listed once.
        p = e + 1 < text.size() ? text.indexOf(find, e + 1, Qt::CaseInsensitive) : -1;
    }
    const QRect box = txtRes->geometry();
    // The hit list covers the upper half of the text box.
    lstTitle->setGeometry(box.x(), box.y(), box.width(), box.height() / 2);
    if (lstTitle->count() > 0)
        lstTitle->setCurrentRow(0);
    lstTitle->show();
    lstTitle->raise();
    lstTitle->setFocus();
}

void frmResult::ChooseHit()
{
    QListWidgetItem *item = lstTitle->currentItem();
    if (!item)
        return;
    // The hit line's first character, as the workshop's search selects it.
    SelectResult(item->data(Qt::UserRole).toInt());
    lstTitle->hide();
    txtRes->setFocus();
}

void frmResult::keyPressEvent(QKeyEvent *event)
{
    // No default or cancel button: Enter and Escape do only what the focused control does.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmResult::eventFilter(QObject *watched, QEvent *event)
{
    // The search box is shown only by NewWidth, so the chooser's keys and clicks pass through
    // unchanged.
    if (!txtSearch->isVisible())
        return QDialog::eventFilter(watched, event);
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchResult();
            return true;
        }
    } else if (watched == lstTitle) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ChooseHit();
                return true;
            }
            if (key == Qt::Key_Escape) {
                lstTitle->hide();
                txtRes->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Losing focus hides the list, so it never stays over the text once the user has left
            // it.
            lstTitle->hide();
        }
    } else if (watched == lstTitle->viewport() && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        lstTitle->hide();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvane
