/*
 * Builds the script editor's side panel on the frmEdit form and wires it to the editor. The
 * constructor creates the widgets as children of the form, tints and connects the buttons, and
 * places everything at design coordinates given in twips. After that, an event filter on the form
 * lays the panel out again on every resize. The handlers search, insert fonts and templates, pick
 * backgrounds and frames, preview the picture named on the current line and start a second viewer.
 * Two buttons end the dialog by storing a coded result in the form's EditResult, which the caller
 * reads.
 */
#include "viewer/authoring/ScriptSidePanel.h"

#include "controls/ucEditor.h"
#include "controls/editor/LineList.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/system/Process.h"
#include "viewer/authoring/PicturePreview.h"
#include "viewer/authoring/ScriptEditorKeys.h"
#include "viewer/authoring/ScriptTemplates.h"
#include "viewer/authoring/ValuePickers.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/frmFont.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcSidePanel, "nelgar.authoring.scripteditor")

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");

// All layout is written in twips and converted to pixels only when a widget is moved or sized.
int Px(double twips) { return forms::TwipsToPixels(twips); }
double Tw(int pixels) { return forms::PixelsToTwips(pixels); }

void Place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}
void SetLeft(QWidget *w, double left) { w->move(Px(left), w->y()); }
void SetTop(QWidget *w, double top) { w->move(w->x(), Px(top)); }
// Reading a position back goes through pixels, so it carries their rounding into later placements.
double Left(const QWidget *w) { return Tw(w->x()); }

QPushButton *PictureButton(QWidget *parent, const QString &caption, const QString &tip, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(tip);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Captions turn white on colours with a lightness under 100 and black on all others.
void Tint(QPushButton *b, forms::Color colour)
{
    const QColor c = forms::ToQColor(colour);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                         .arg(c.name(), c.lightness() < 100 ? QStringLiteral("white") : QStringLiteral("black")));
}
} // namespace

// Every widget is parented to the form, which owns them, except cmdGo, which sits inside the
// picture box; Label1 is the form's own label, found by name.
ScriptSidePanel::ScriptSidePanel(frmEdit &form)
    : QObject(&form), programFolder(ProgramFolder::path()), shp(new QFrame(&form)),
      Label1(form.findChild<QLabel *>(QStringLiteral("Label1"))), Label2(new QLabel(QStringLiteral("View current picture"), &form)),
      txtFind(new QLineEdit(&form)), cmdFind(PictureButton(&form, QStringLiteral("?"), QString(), "cmdFind")),
      cmdView(PictureButton(&form, QStringLiteral(">"), QStringLiteral("View current picture"), "cmdView")),
      cmbList(new QComboBox(&form)), pic(new forms::PictureBox(&form)),
      cmdGo(PictureButton(pic, QStringLiteral("Go"), QStringLiteral("Jump to the Show"), "cmdGo")),
      cmdFont(PictureButton(&form, QStringLiteral("Aa"), QStringLiteral("Choose Font..."), "cmdFont")),
      cmdAllPict(PictureButton(&form, QStringLiteral("All"), QStringLiteral("List all  pictures"), "cmdAllPict")),
      LvBgrColor(PictureButton(&form, QStringLiteral("C"), QStringLiteral("Get Background color"), "LvBgrColor")),
      LvBgrPict(PictureButton(&form, QStringLiteral("P"), QStringLiteral("Get BackGround Picture"), "LvBgrPict")),
      LvAddBaget(PictureButton(&form, QStringLiteral("B"), QStringLiteral("Get Baget"), "LvAddBaget")), f(form)
{
    // The panel's labels are narrow by design: a smaller font lets their captions fit.
    for (QLabel *label : {Label1, Label2}) {
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
    }
    shp->setObjectName(QStringLiteral("shp"));
    shp->setFrameShape(QFrame::Box);
    // The box is lowered so it stays behind the panel's other widgets.
    shp->lower();
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setToolTip(QStringLiteral("Input string for search"));
    cmbList->setObjectName(QStringLiteral("cmbList"));
    cmbList->addItems(TemplateListItems());
    pic->setObjectName(QStringLiteral("pic"));
    pic->setToolTip(QStringLiteral("Double click the picture to jump into the show"));
    Tint(cmdGo, 0xE0E0E0);
    // Go is hidden and left out of the show list below; only a successful preview shows it.
    cmdGo->hide();
    Tint(LvBgrColor, 0xC0FFC0);
    Tint(LvBgrPict, 0xC0C0C0);
    Tint(LvAddBaget, 0x4080);
    for (QWidget *w : std::initializer_list<QWidget *>{shp, Label1, Label2, txtFind, cmdFind, cmdView, cmbList, pic,
                                                       cmdFont, cmdAllPict, LvBgrColor, LvBgrPict, LvAddBaget})
        w->show();

    connect(cmdFind, &QPushButton::clicked, this, &ScriptSidePanel::cmdFind_Click);
    connect(txtFind, &QLineEdit::returnPressed, this, &ScriptSidePanel::cmdFind_Click);
    connect(cmdFont, &QPushButton::clicked, this, &ScriptSidePanel::cmdFont_Click);
    connect(cmdView, &QPushButton::clicked, this, &ScriptSidePanel::cmdView_Click);
    connect(cmdGo, &QPushButton::clicked, this, &ScriptSidePanel::cmdGo_Click);
    // A double click on the preview does what Go does.
    connect(pic, &forms::PictureBox::DblClick, this, &ScriptSidePanel::cmdGo_Click);
    connect(cmdAllPict, &QPushButton::clicked, this, &ScriptSidePanel::cmdAllPict_Click);
    connect(cmbList, &QComboBox::activated, this, &ScriptSidePanel::cmbList_Click);
    connect(LvBgrColor, &QPushButton::clicked, this, &ScriptSidePanel::LvBgrColor_Click);
    connect(LvBgrPict, &QPushButton::clicked, this, &ScriptSidePanel::LvBgrPict_Click);
    connect(LvAddBaget, &QPushButton::clicked, this, &ScriptSidePanel::LvAddBaget_Click);

    ucEditor *ed = f.ucEdit;
    // Ctrl+Enter in the editor views the current picture, like the > button.
    connect(ed, &ucEditor::CtrlEnter, this, &ScriptSidePanel::cmdView_Click);
    // This filter is what makes FormResize run on each resize of the form.
    form.installEventFilter(this);
    PlaceAsDesigned();
}

void ScriptSidePanel::PlaceAsDesigned()
{
    Place(f.ucEdit, 60, 60, 8100, 6000);
    Place(shp, 8220, 165, 2505, 5850);
    Place(f.cmdFontPl, 8325, 270, 420, 330);
    Place(f.cmdFontMn, 10155, 270, 420, 330);
    Place(Label1, 8827, 315, 1245, 240);
    Place(txtFind, 8325, 720, 1710, 360);
    Place(cmdFind, 10185, 720, 420, 360);
    Place(cmdView, 8325, 1170, 420, 330);
    Place(Label2, 8850, 1230, 1725, 240);
    Place(cmbList, 8340, 1605, 2295, 315);
    Place(pic, 8325, 2220, 1875, 1725);
    // These coordinates are inside the picture box, cmdGo's parent.
    Place(cmdGo, 1485, 30, 300, 315);
    // Five buttons in one column to the right of the preview, about 348 twips apart.
    const double rows[] = {2205, 2553, 2901, 3249, 3600};
    QPushButton *column[] = {LvBgrColor, LvBgrPict, LvAddBaget, cmdAllPict, cmdFont};
    for (int i = 0; i < 5; ++i)
        Place(column[i], 10305, rows[i], 345, 315);
    f.lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(f.lblInfo, 8400, 4050, 2175, 240);
    FitKeyHelp();
    Place(f.cmdOk, 8565, 6135, 765, 600);
    Place(f.cmdCancel, 9765, 6135, 765, 600);
}

void ScriptSidePanel::FitKeyHelp()
{
    // The key help is taller than its design line: it takes the height its text needs.
    f.lblInfo->resize(f.lblInfo->width(), std::max(Px(240), f.lblInfo->sizeHint().height()));
}

void ScriptSidePanel::FormResize()
{
    FitKeyHelp();
    const double W = Tw(f.width());
    const double H = Tw(f.height());
    // The panel is laid out again only in TextEditMode 0 and when the form is wider than 5000 and
    // taller than 6000 twips; otherwise the widgets keep their places.
    if (f.TextEditMode != 0 || W <= 5000 || H <= 6000)
        return;
    // Example: a form 12000 twips wide leaves the editor 9250 wide and puts the box at 9350, with
    // its contents starting at about 9430.
    f.ucEdit->resize(Px(W - 2750), f.ucEdit->height());
    SetLeft(shp, W - 2650);
    // P is read back from the box, so later lefts follow its pixel-rounded place.
    const double P = Left(shp) + 80;
    SetLeft(f.cmdFontPl, P);
    for (QWidget *w : std::initializer_list<QWidget *>{txtFind, cmdView, cmbList, f.lblInfo})
        SetLeft(w, P);
    SetLeft(pic, P + 70);
    SetLeft(Label1, P + 500);
    SetLeft(Label2, Left(Label1));
    SetLeft(f.cmdFontMn, W - 750);
    SetLeft(cmdFind, Left(f.cmdFontMn));
    SetLeft(f.cmdOk, Left(shp) + 200);
    SetLeft(f.cmdCancel, Left(f.cmdOk) + 1400);
    f.ucEdit->resize(f.ucEdit->width(), Px(H - 950));
    SetTop(f.cmdOk, H - 1400);
    // Cancel's top follows OK's.
    SetTop(f.cmdCancel, Tw(f.cmdOk->y()));
    shp->resize(shp->width(), Px(H - 1700));
    // LvBgrColor goes 50 twips right of the preview, and the rest of that column lines up under
    // it.
    SetLeft(LvBgrColor, Left(pic) + Tw(pic->width()) + 50);
    for (QWidget *w : std::initializer_list<QWidget *>{LvBgrPict, LvAddBaget, cmdAllPict, cmdFont})
        SetLeft(w, Left(LvBgrColor));
}

bool ScriptSidePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &f && event->type() == QEvent::Resize)
        FormResize();
    // The event always goes on; the filter only watches.
    return QObject::eventFilter(watched, event);
}

void ScriptSidePanel::finish(int result)
{
    // EditResult is set before the dialog closes, and the dialog is accepted for every result, so
    // the caller tells results apart by EditResult alone.
    f.EditResult = result;
    f.hide();
    f.done(QDialog::Accepted);
}

QString ScriptSidePanel::native(const QString &path) const
{
    return ProgramFolder::nativePath(path);
}

// ---------------------------------------------------------------------------------------------- buttons

void ScriptSidePanel::cmdFind_Click()
{
    const QString text = txtFind->text();
    // An empty search text searches nothing, but the box is cleared either way.
    if (!text.isEmpty())
        f.ucEdit->FindWord(text, false, false);
    txtFind->clear();
    // The lines found are listed in the editor and keep the focus (taking it would close the list).
    if (!f.ucEdit->LineList()->isShown())
        f.ucEdit->setFocus();
}

void ScriptSidePanel::cmdFont_Click()
{
    QString chosen;
    {
        // The chooser lives only in this block, so it is gone before its answer is inserted.
        frmFont chooser(&f);
        chosen = chooser.Display(QString(), QString());
    }
    // An answer of one character or none inserts nothing.
    if (chosen.size() > 1)
        f.ucEdit->InsertText(0, chosen);
}

void ScriptSidePanel::cmdAllPict_Click()
{
    // Example: with the editor at list index 12 the result is 1000012.
    finish(1000000 + f.ucEdit->ListIndex());
}

void ScriptSidePanel::cmdGo_Click()
{
    if (f.PreviewLine > 0)
        finish(-f.PreviewLine);
}

void ScriptSidePanel::cmbList_Click(int index)
{
    TemplateListClick(*f.ucEdit, index);
}

void ScriptSidePanel::LvBgrColor_Click()
{
    PickBackgroundColour();
    f.ucEdit->setFocus();
}

void ScriptSidePanel::LvBgrPict_Click()
{
    // The backslash path is turned into the platform's own form before the folder is listed.
    const QDir folder(native(programFolder + QStringLiteral("\\BackGrnd")));
    const QStringList names = folder.entryList(QDir::Files, QDir::Unsorted);
    QString answer;
    {
        authoring::frmFavor favour(&f);
        answer = favour.Display(BackgroundPickerList(names), QImage(), f.PictureFolder());
    }
    // An empty value means nothing was picked, so nothing is copied.
    if (const QString value = BackgroundPickerValue(answer); !value.isEmpty())
        CopyWithMessage(value, QLatin1String(BackgroundPickedMessage));
    f.ucEdit->setFocus();
}

void ScriptSidePanel::LvAddBaget_Click()
{
    // PickFrame gets the frame list file and a callback that shows its list in a frmFavor and
    // returns the answer.
    PickFrame(native(programFolder + QStringLiteral("\\BackGrnd\\Baget\\Baget.ini")), [this](const QString &list) {
        authoring::frmFavor favour(&f);
        return favour.Display(list, QImage(), QString());
    });
    f.ucEdit->setFocus();
}

// ---------------------------------------------------------------------------------------------- preview

void ScriptSidePanel::GoProc(const QString &word)
{
    // The first character marks the kind and the rest is the payload; shorter words are ignored
    // and leave the box as it was.
    if (word.size() < 2)
        return;
    const QString s = word.mid(1);
    pic->Cls();
    picTag.clear();
    // Chr(2) paints the box in the payload's colour and Chr(1) previews the picture it names; any
    // other mark just clears the box and its tag.
    if (word.at(0) == QChar(2)) {
        picTag = s;
        pic->setBackColor(PreviewColor(s));
        // Cls runs again after the colour change so the new colour fills the box.
        pic->Cls();
    } else if (word.at(0) == QChar(1)) {
        showPreview(s);
    }
}

void ScriptSidePanel::showPreview(const QString &payload)
{
    // Candidates are tested through their native paths; an empty result means no file was found,
    // and the box stays cleared.
    const QString path = PreviewPicturePath(payload, programFolder, f.PictureFolder(),
                                            [this](const QString &p) { return QFileInfo(native(p)).isFile(); });
    if (path.isEmpty())
        return;
    // Decoded straight at the box's size: a huge picture never needs its full size in memory.
    QImageReader reader(native(path));
    reader.setAutoTransform(true);
    // At least 1 by 1, so the reader is never asked for an empty size; the image is scaled to the
    // box exactly, not kept to its aspect.
    const QSize box(std::max(1, pic->width()), std::max(1, pic->height()));
    reader.setScaledSize(box);
    const QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(lcSidePanel) << "no preview of" << path << reader.errorString();
        return;
    }
    // Painted across the whole box, its size given in twips.
    pic->PaintPicture(image, 0, 0, Tw(pic->width()), Tw(pic->height()));
    pic->Refresh();
    picTag = path;
    // This is the line Go or a double click will jump to; a failed preview returns before this
    // point and leaves the earlier value.
    f.PreviewLine = f.ucEdit->ListIndex();
    cmdGo->show();
}

void ScriptSidePanel::cmdView_Click()
{
    ucEditor *ed = f.ucEdit;
    // A text ending in CR LF splits into a trailing empty element, dropped here so the list holds
    // only the editor's lines.
    QStringList lines = ed->Text().split(CRLF);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const ViewRequest request = ViewCurrent(ed->SelText(), lines, ed->ListIndex(), f.PictureFolder(), ed->Text());
    ed->setFocus();
    if (request.kind == ViewRequest::Picture) {
        // A picture is opened by a second viewer, started minimized.
        f.StartSecondViewer(request.arguments, sys::vbMinimizedFocus);
    } else if (request.kind == ViewRequest::Page) {
        // A page is written as a script file in the program folder and shown by the second viewer
        // with /show:10; if the write fails, nothing starts and a warning is logged.
        const QString script = programFolder + QStringLiteral("/pictdb.q7m");
        if (!WritePreviewScript(script, request.script)) {
            qCWarning(lcSidePanel) << "preview script not written:" << script;
            return;
        }
        f.StartSecondViewer({script, QStringLiteral("/show:10")}, sys::vbMinimizedFocus);
    }
}

} // namespace viewer
