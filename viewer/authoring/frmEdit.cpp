/*
 * Builds the editor dialog and runs its single-text mode. Edit loads the text through Prepare,
 * shows the window modally and reads EditResult, which only the Save and Exit buttons set. The
 * text goes back to the caller only after Save. Prepare decides whether the editor is locked
 * before ShowKeyHelp sets the help text and colours for that state.
 */
#include "viewer/authoring/frmEdit.h"

#include "controls/ucEditor.h"
#include "viewer/authoring/EditorWindowKeys.h"
#include "platform/modal/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

frmEdit::frmEdit(QWidget *parent)
    : QDialog(parent), ucEdit(new ucEditor(ControlBuild::HelpViewer, this)), lblInfo(new QLabel(this)),
      cmdOk(new QPushButton(QStringLiteral("Save"), this)), cmdCancel(new QPushButton(QStringLiteral("Exit"), this)),
      cmdFontMn(new QPushButton(QStringLiteral("-"), this)), cmdFontPl(new QPushButton(QStringLiteral("+"), this))
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Edit"));
    cmdOk->setToolTip(QStringLiteral("Save changes"));
    cmdCancel->setToolTip(QStringLiteral("Close Editor window"));
    cmdFontMn->setToolTip(QStringLiteral("Decrease font size"));
    cmdFontPl->setToolTip(QStringLiteral("Increase font size"));
    auto *side = new QVBoxLayout;
    auto *font = new QHBoxLayout;
    font->addWidget(cmdFontPl);
    auto *sizeLabel = new QLabel(QStringLiteral("<-Font Size: ->"), this);
    sizeLabel->setObjectName(QStringLiteral("Label1"));
    font->addWidget(sizeLabel);
    font->addWidget(cmdFontMn);
    side->addLayout(font);
    side->addWidget(lblInfo);
    side->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    side->addLayout(buttons);
    auto *h = new QHBoxLayout(this);
    h->addWidget(ucEdit, 1);
    h->addLayout(side);
    resize(800, 500);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdit::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEdit::cmdCancel_Click);
    connect(cmdFontMn, &QPushButton::clicked, this, &frmEdit::cmdFontMn_Click);
    connect(cmdFontPl, &QPushButton::clicked, this, &frmEdit::cmdFontPl_Click);
    // Any change in the editor enables Save, which Prepare disables.
    connect(ucEdit, &ucEditor::Change, this, [this] { cmdOk->setEnabled(true); });
    // The viewer's editor sends clicked picture lines, colours and links through Search; GoProc carries the rest.
    connect(ucEdit, &ucEditor::Search, this, &frmEdit::ucEdit_GoProc);
    keys = new EditorWindowKeys(*this);
    connect(ucEdit, &ucEditor::GoProc, this, &frmEdit::ucEdit_GoProc);
}

QString frmEdit::MarkupToColours(const QString &textIn)
{
    const QChar c5(5);
    QString text = textIn;
    // Each mark-up becomes character 5 followed by a code. For example, "/++\Item" becomes
    // character 5, "#5Item", and "/-\" becomes character 5, "~#".
    text.replace(QStringLiteral("/++++\\"), c5 + QStringLiteral("#9"));
    text.replace(QStringLiteral("/+++\\"), c5 + QStringLiteral("#3"));
    text.replace(QStringLiteral("/++\\"), c5 + QStringLiteral("#5"));
    text.replace(QStringLiteral("/+\\"), c5 + QStringLiteral("#8"));
    text.replace(QStringLiteral("/-\\"), c5 + QStringLiteral("~#"));
    return text;
}

int frmEdit::Edit(bool bEdt, QString &sTxt, bool bTxt, const QString &sFon)
{
    Prepare(bEdt, sTxt, bTxt, sFon);
    modal::ShowModal(this);
    // Exit, closing or Escape leave EditResult at 0, and sTxt is left untouched.
    if (EditResult <= 0)
        return 0;
    QString text = ucEdit->Text();
    // This cuts off the "t:" titles that Prepare appended. In "abc\r\n\r\nt:Theme", CR LF "t:" is
    // found at 5, so "abc\r\n" is kept.
    const int titles = int(text.indexOf(kCrLf + QStringLiteral("t:")));
    if (titles >= 0)
        text.truncate(titles);
    sTxt = text;
    return EditResult;
}

void frmEdit::Prepare(bool bEdt, const QString &sTxt, bool bTxt, const QString &sFon)
{
    EditResult = 0;
    // TextEditMode 1 marks the single-text mode. Clicked words reach the side panel only when it
    // is 0.
    TextEditMode = 1;
    TextPage = bTxt;
    // A picture name of two characters or fewer is ignored.
    if (sFon.size() > 2) {
        QString picture = sFon;
        ucEdit->SetPicture(picture);
    }
    // The font grows by 4 from its current size on each Prepare.
    ucEdit->FontSize(ucEdit->FontSize() + 4);
    ucEdit->Text(bTxt ? MarkupToColours(sTxt) : sTxt);
    ucEdit->Locked = false;
    if (!bEdt) {
        // A read-only text becomes editable only when the titles hold at least 4 characters. The
        // text, or "t:" when it is shorter than 2 characters, is then followed by a blank line and
        // "t:" with the titles.
        if (CommentTitles.size() < 4)
            ucEdit->Locked = true;
        else
            ucEdit->Text((sTxt.size() < 2 ? QStringLiteral("t:") : sTxt) + kCrLf + kCrLf + QStringLiteral("t:") +
                         CommentTitles);
    }
    ShowKeyHelp();
    // Save stays disabled until the editor reports a change.
    cmdOk->setEnabled(false);
    cmdCancel->setDefault(false);
    if (bTxt)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmEdit::ShowKeyHelp()
{
    if (ucEdit->Locked) {
        lblInfo->setText(QStringLiteral("F1 - Help") + kCrLf + QStringLiteral("Editor locked"));
        setStyleSheet(QStringLiteral("QDialog { background: #404040; } QLabel { color: white; }"));
        ucEdit->BackColor(0x404040);
    } else {
        lblInfo->setText(QStringList{QStringLiteral("F1 - Help"), QStringLiteral("F2 - Save changes"),
                                     QStringLiteral("F6 - Dublicate string"), QStringLiteral("F7 - Search"),
                                     QStringLiteral("Ctrl-F8 - Delete string"), QStringLiteral("F10 - Select word"),
                                     QStringLiteral("Ctrl-F10 - Select string"),
                                     QStringLiteral("Ctrl-Space - Intellisence"),
                                     QStringLiteral("F11 - Run One by One"), QStringLiteral("F12 - Move or Sort")}
                             .join(QLatin1Char('\n')));
    }
}

void frmEdit::cmdOk_Click()
{
    EditResult = 1;
    hide();
    done(QDialog::Accepted);
}

void frmEdit::cmdCancel_Click()
{
    EditResult = 0;
    hide();
    done(QDialog::Rejected);
}

void frmEdit::cmdFontMn_Click()
{
    // A size below 11 is left unchanged, so one step never goes under 7.
    if (ucEdit->FontSize() >= 11)
        ucEdit->FontSize(ucEdit->FontSize() - 4);
    // Focus goes back to the editor so that typing continues there.
    ucEdit->setFocus();
}

void frmEdit::cmdFontPl_Click()
{
    ucEdit->FontSize(ucEdit->FontSize() + 4);
    ucEdit->setFocus();
}

} // namespace viewer
