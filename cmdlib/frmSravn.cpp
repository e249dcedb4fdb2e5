/*
 * Runs the two-pane comparison dialog. Display splits its chr-2-separated argument into two pane
 * texts and two captions, then shows the window modally. The Compare button asks
 * sravn::ChooseCompare which kind of comparison to run and hands the panes' lines or texts to the
 * sravn functions, then moves both carets to where the run stopped. The settings member is reset
 * on each Display, edited through the parameter prompt behind the Settings button, and read by the
 * comparisons. The "..." menu copies both panes to the clipboard or loads a file into one pane;
 * resizeEvent lays out every control in twips from the window size.
 */
#include "cmdlib/frmSravn.h"

#include "cmdlib/frmCDLG.h"
#include "cmdlib/frmMenu.h"
#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "workbench/dialogs/frmSQLPr.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace virmont {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Shows the wait cursor for as long as the object lives, so each scoped block restores the cursor
// however it is left.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// Copies an editor's lines into a list. The editor counts lines from 1, so List(1) through
// List(ListCount()) are read.
QStringList paneLines(const ucEditor *pane)
{
    QStringList lines;
    lines.reserve(pane->ListCount());
    for (int i = 1; i <= pane->ListCount(); ++i)
        lines.append(pane->List(i));
    return lines;
}

} // namespace

frmSravn::frmSravn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSravn"));
    setWindowTitle(QStringLiteral("Comparing text"));
    txt1 = new ucEditor(ControlBuild::CommandLibrary, this);
    txt1->setObjectName(QStringLiteral("txt1"));
    txt2 = new ucEditor(ControlBuild::CommandLibrary, this);
    txt2->setObjectName(QStringLiteral("txt2"));
    lblOne = new QLabel(QStringLiteral(".."), this);
    lblTwo = new QLabel(QStringLiteral(".."), this);
    Label1 = new QLabel(
        QStringLiteral("Set start position in both TextBoxes and press Compare button to find differences."), this);
    btn = new QPushButton(QStringLiteral("Compare"), this);
    btn->setObjectName(QStringLiteral("btn"));
    btn->setToolTip(QStringLiteral("Find difference in two TextBoxes"));
    cmdOper = new QPushButton(QStringLiteral("..."), this);
    cmdOper->setObjectName(QStringLiteral("cmdOper"));
    cmdOper->setToolTip(QStringLiteral("Additional actions"));
    lvKey = new LvButton(this, ControlBuild::CommandLibrary);
    lvKey->setObjectName(QStringLiteral("lvKey"));
    lvKey->Caption(QStringLiteral("Settings"));
    lvKey->ToolTip(QStringLiteral("Compare settings"));
    Check1 = new QCheckBox(QStringLiteral("Upper Case"), this);
    Check2 = new QCheckBox(QStringLiteral("Edit disable"), this);
    Check3 = new QCheckBox(QStringLiteral("With delimiters"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3->setObjectName(QStringLiteral("Check3"));

    connect(btn, &QPushButton::clicked, this, &frmSravn::btn_Click);
    connect(cmdOper, &QPushButton::clicked, this, &frmSravn::cmdOper_Click);
    connect(lvKey, &LvButton::Click, this, &frmSravn::lvKey_Click);
    connect(Check2, &QCheckBox::clicked, this, &frmSravn::Check2_Click);
    // Leaving a pane marks its current position with MarkTekPos.
    connect(txt1, &ucEditor::ucLostFocus, this, [this] { txt1->MarkTekPos(); });
    connect(txt2, &ucEditor::ucLostFocus, this, [this] { txt2->MarkTekPos(); });
    resize(forms::TwipsToPixels(11300), forms::TwipsToPixels(7815));
}

frmSravn::~frmSravn()
{
    // The editors lose their focus while the window goes; their marks are of no use then.
    txt1->disconnect(this);
    txt2->disconnect(this);
}

int frmSravn::Display(QString &sParam, bool &bOra)
{
    // The settings and all three check boxes are reset on every Display, so nothing carries over
    // from an earlier comparison.
    settings = sravn::Settings();
    Check1->setChecked(false);
    Check2->setChecked(false);
    Check3->setChecked(false);
    // chr 2 splits the argument: "A" chr 2 "B" chr 2 "X" gives upper A, lower B, upper caption X
    // and no lower caption. Text after a fourth chr 2 stays part of the lower caption.
    const QChar two(2);
    QString upper = sParam;
    QString lower;
    QString cap1;
    QString cap2;
    const qsizetype first = sParam.indexOf(two);
    if (first >= 0) {
        upper = sParam.left(first);
        const QString rest = sParam.mid(first + 1);
        const qsizetype second = rest.indexOf(two);
        lower = second >= 0 ? rest.left(second) : rest;
        if (second >= 0) {
            const QString captions = rest.mid(second + 1);
            const qsizetype third = captions.indexOf(two);
            cap1 = third >= 0 ? captions.left(third) : captions;
            if (third >= 0)
                cap2 = captions.mid(third + 1);
        }
    }
    txt1->bOra = bOra;
    txt2->bOra = bOra;
    txt1->Text(upper);
    txt2->Text(lower);
    // An empty caption leaves the label's current text, which is ".." on a new window.
    if (!cap1.isEmpty())
        lblOne->setText(cap1);
    if (!cap2.isEmpty())
        lblTwo->setText(cap2);
    // Both panes start locked even though Check2 starts unchecked; the lock follows the box only
    // after its first click.
    txt1->Locked = true;
    txt2->Locked = true;
    txt1->FontSize(12);
    txt2->FontSize(12);
    // The lower pane's position is marked before the window shows.
    txt2->MarkTekPos();
    modal::ShowModal(this);
    // The panes' texts do not come back through sParam, and the result is always 0.
    return 0;
}

void frmSravn::btn_Click()
{
    // cols goes to ChooseCompare together with the settings. The choice it returns picks column
    // compare, character compare, or nothing.
    int cols[4] = {1, 2, 1, 2};
    switch (sravn::ChooseCompare(settings, cols)) {
    case sravn::Choice::Column:
        columnCompare();
        break;
    case sravn::Choice::Text:
        textCompare();
        break;
    case sravn::Choice::Quiet:
        break;
    }
}

void frmSravn::columnCompare()
{
    sravn::ColumnResult r;
    {
        Hourglass wait;
        r = sravn::ColumnCompare(paneLines(txt1), std::max(txt1->ListIndex(), 1), paneLines(txt2), settings);
        txt1->SetStrPos(r.upperLine);
        txt2->SetStrPos(r.lowerLine);
    }
    // A report reaches the clipboard only when the run went through without stopping at a
    // difference and the report holds more than one character.
    if (!r.stoppedAtDifference && r.report.size() > 1) {
        sys::ClearClipboard();
        sys::SetClipboardText(r.report);
        modal::MsgBox(QStringLiteral("Result placed into ClipBoard."));
    }
    txt1->setFocus();
}

void frmSravn::textCompare()
{
    Hourglass wait;
    // The character comparison starts at each pane's caret; Check1 and Check3 pass the case and
    // delimiter options.
    const sravn::TextResult r = sravn::TextCompare(txt1->Text(), txt2->Text(), txt1->SelStart(), txt2->SelStart(),
                                                   Check1->isChecked(), Check3->isChecked());
    txt1->SelStart(r.caret1);
    txt2->SelStart(r.caret2);
    // The upper pane's new position is marked and queued events are allowed to run before the
    // focus moves to the lower pane.
    txt1->MarkTekPos();
    QCoreApplication::processEvents();
    txt2->setFocus();
}

void frmSravn::lvKey_Click()
{
    QString answer;
    {
        // The prompt gets the current settings as its item text and is destroyed before its answer
        // is read into settings; after Cancel the answer is "".
        frmSQLPr prompt(frmSQLPr::Variant::Library);
        answer = prompt.Display(sravn::SettingsPrompt(settings));
    }
    sravn::ReadSettings(answer, settings);
}

void frmSravn::cmdOper_Click()
{
    QString answer;
    {
        frmMenu menu;
        answer = menu.Display(QStringLiteral("Save current strings from two panes to ClipBoard|"
                                             "Add current strings from two panes to ClipBoard|"
                                             "Read Text file to upper pane|Read Text file to lower pane|"));
    }
    // The cursor is restored after the menu closes, whatever item was chosen.
    QApplication::restoreOverrideCursor();
    if (answer.isEmpty())
        return;
    // The menu's answer starts with the chosen item's number, 1 to 4, in the order the items are
    // listed.
    switch (answer.at(0).unicode()) {
    case '1':
        sys::ClearClipboard();
        // Item 1 replaces the clipboard with CR LF, the upper text, CR LF and the lower text; item
        // 2 appends the same text to what the clipboard already holds.
        sys::SetClipboardText(kCrLf + txt1->getValue() + kCrLf + txt2->getValue());
        break;
    case '2':
        sys::SetClipboardText(sys::ClipboardText() + kCrLf + txt1->getValue() + kCrLf + txt2->getValue());
        break;
    case '3':
        ReadFileToPane(1);
        break;
    case '4':
        ReadFileToPane(2);
        break;
    default:
        break;
    }
}

bool frmSravn::ReadFileToPane(int pane)
{
    // An empty name from the file dialog means nothing was chosen.
    const QString name = frmCDLG().Display(QStringLiteral("OPEN"));
    if (name.isEmpty())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        modal::MsgBox(QStringLiteral("Can not read the file ") + name + kCrLf + file.errorString());
        return false;
    }
    QString text;
    {
        Hourglass wait;
        // PaneTextFromFile turns the raw bytes into pane text, and the pane's label then shows the
        // file name.
        text = sravn::PaneTextFromFile(file.readAll());
        (pane == 1 ? txt1 : txt2)->Text(text);
        (pane == 1 ? lblOne : lblTwo)->setText(name);
    }
    return true;
}

void frmSravn::Check2_Click()
{
    // "Edit disable" locks or unlocks both panes together.
    txt1->Locked = Check2->isChecked();
    txt2->Locked = Check2->isChecked();
}

void frmSravn::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    const int minW = forms::TwipsToPixels(11300);
    const int minH = forms::TwipsToPixels(7815);
    // Resizing back to the minimum triggers another resize event, so this one stops and the layout
    // is done in that next event.
    if (width() < minW || height() < minH) {
        resize(std::max(width(), minW), std::max(height(), minH));
        return;
    }
    // Layout is computed in twips. At the minimum size of 11300 by 7815, each pane is 11020 wide
    // and (7815 - 1800) / 2 = 3007 high, so the lower pane starts at 360 + 3007 + 950 = 4317.
    auto px = [](int twips) { return forms::TwipsToPixels(twips); };
    const int W = int(forms::PixelsToTwips(width()));
    const int H = int(forms::PixelsToTwips(height()));
    const int paneW = W - 280;
    const int paneH = (H - 1800) / 2;
    const int top1 = 360;
    const int top2 = top1 + paneH + 950;
    lblOne->setGeometry(px(120), px(60), px(paneW), px(250));
    txt1->setGeometry(px(120), px(top1), px(paneW), px(paneH));
    txt2->setGeometry(px(120), px(top2), px(paneW), px(paneH));
    lblTwo->setGeometry(px(120), px(top2 - 270), px(paneW), px(250));
    Label1->setGeometry(px(120), px(top2 - 850), px(paneW), px(220));
    const int right = 120 + paneW;
    // The three buttons share one row 620 twips above the lower pane and are aligned to the right
    // edge; at minimum width they span 7840 to 11140 twips.
    btn->setGeometry(px(right - 3300), px(top2 - 620), px(1300), px(340));
    cmdOper->setGeometry(px(right - 1900), px(top2 - 620), px(500), px(340));
    lvKey->setGeometry(px(right - 1300), px(top2 - 620), px(1300), px(340));
    Check1->setGeometry(px(120), px(top2 - 600), px(1800), px(300));
    Check2->setGeometry(px(2100), px(top2 - 600), px(1800), px(300));
    Check3->setGeometry(px(4100), px(top2 - 600), px(2200), px(300));
}

} // namespace virmont
