/*
 * Runs the pointer editor panel over the page and the steps around it: opening it for a new text
 * or picture pointer or for a selected one, previewing changes, and saving or cancelling.
 * PointerPanelFrame holds the controls; fields() and setFields() move their contents to and from a
 * PointerPanel, and setFields raises the busy flag so that filling the controls starts no preview.
 * A user change in a control emits preview(), which the header pairs with MakePointerLine; that
 * call builds the line and text, leaves them in PointerHit and draws them. The opening functions
 * record RefBlock and PictureOff in the panel so that SavePointer and CancelPointer can put them
 * back. Positions cross between widget pixels and the twips of the layout through kTwips.
 */
#include "viewer/authoring/PointerPanel.h"

#include "platform/forms/Colors.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PrintItems.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/PointerDrawing.h"
#include "platform/forms/PictureBox.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace viewer::authoring {

namespace {
// Pixels to twips: a 200-pixel panel counts as 3000 twips for PanelPlace and PanelDrag, and their
// results are divided back before move().
constexpr double kTwips = 15.0;

// The edit holds "\n" breaks, but pointer text is built and stored with CR LF; setFields does the
// reverse replacement.
QString fromEdit(const QPlainTextEdit *e)
{
    return e->toPlainText().replace(QLatin1Char('\n'), vb::vbCrLf);
}
} // namespace

PointerPanelFrame::PointerPanelFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("freeText"));
    setFrameShape(QFrame::Box);
    // A panel of its own over the page: the application's colours, not the picture box's.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("You can use cr:text or cr:dx*dy"));
    txFree = new QPlainTextEdit(this);
    txFree->setFixedHeight(70);
    auto edit = [this] { return new QLineEdit(this); };
    tLeft = edit();
    tTop = edit();
    tpLeft = edit();
    tpTop = edit();
    tSize = edit();
    tCol = edit();
    tbCol = edit();
    chtBold = new QCheckBox(QStringLiteral("Bold"), this);
    chtItal = new QCheckBox(QStringLiteral("Italic"), this);
    chkPntr = new QCheckBox(QStringLiteral("Pointer"), this);
    chkPntr->setToolTip(QStringLiteral("Pointer On \\ Off"));
    cmbMove = new QComboBox(this);
    for (int i = 0; i <= 4; ++i)
        cmbMove->addItem(MoveItem(i));
    cmbMove->setToolTip(QStringLiteral("<Move text> effect"));
    auto button = [this](const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setToolTip(tip);
        // Keeps Return from pressing one of these buttons as a default, since Return in a field
        // means "preview".
        b->setAutoDefault(false);
        return b;
    };
    cmCol = button(QStringLiteral("..."), QStringLiteral("Text Color"));
    cmdbCol = button(QStringLiteral("..."), QStringLiteral("Back Color"));
    cmdFile = button(QStringLiteral("F"), QStringLiteral("Set font name"));
    cmdOp1 = button(QStringLiteral("P"), QStringLiteral("Open Picture file"));
    cmdGtf = button(QStringLiteral("G"), QStringLiteral("Open picture in New window / Favourites"));
    cmfSave = button(QStringLiteral("Save"), QStringLiteral("Save changes"));
    cmtCancel = button(QStringLiteral("Cancel"), QStringLiteral("Close without changes"));
    lblSize = new QLabel(QStringLiteral("Size"), this);
    lbcolor = new QLabel(QStringLiteral("Text Color:"), this);

    auto *g = new QGridLayout(this);
    g->addWidget(txFree, 0, 0, 3, 4);
    g->addWidget(new QLabel(QStringLiteral("Xpnt:"), this), 3, 0);
    g->addWidget(tLeft, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Ypnt:"), this), 3, 2);
    g->addWidget(tTop, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Left:"), this), 4, 0);
    g->addWidget(tpLeft, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Top:"), this), 4, 2);
    g->addWidget(tpTop, 4, 3);
    g->addWidget(lblSize, 5, 0);
    g->addWidget(tSize, 5, 1);
    g->addWidget(cmdFile, 5, 2);
    // cmdFile and cmdOp1 share this cell; setPictureForm shows exactly one of them, so cmdOp1
    // starts hidden for the text form.
    g->addWidget(cmdOp1, 5, 2);
    g->addWidget(cmdGtf, 5, 3);
    g->addWidget(lbcolor, 6, 0);
    g->addWidget(tCol, 6, 1);
    g->addWidget(cmCol, 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Back Color:"), this), 7, 0);
    g->addWidget(tbCol, 7, 1);
    g->addWidget(cmdbCol, 7, 2);
    g->addWidget(chtBold, 8, 0);
    g->addWidget(chtItal, 8, 1);
    g->addWidget(chkPntr, 8, 2);
    g->addWidget(cmbMove, 9, 0, 1, 2);
    g->addWidget(cmfSave, 9, 2);
    g->addWidget(cmtCancel, 9, 3);
    cmdOp1->hide();

    // clicked and activated fire only on user action, not on setChecked or setCurrentIndex, so
    // filling the panel in code does not reach changed() through these.
    for (QCheckBox *c : {chtBold, chtItal, chkPntr})
        connect(c, &QCheckBox::clicked, this, [this, c] { changed(c); });
    connect(cmbMove, qOverload<int>(&QComboBox::activated), this, [this] { changed(cmbMove); });
    for (QLineEdit *e : {tbCol, tCol, tLeft, tSize, tTop})
        connect(e, &QLineEdit::returnPressed, this, [this, e] { changed(e); });
    txFree->installEventFilter(this);
    connect(cmCol, &QPushButton::clicked, this, [this] { pickColour(tCol); });
    connect(cmdbCol, &QPushButton::clicked, this, [this] { pickColour(tbCol); });
    connect(cmfSave, &QPushButton::clicked, this, &PointerPanelFrame::saveClicked);
    connect(cmtCancel, &QPushButton::clicked, this, &PointerPanelFrame::cancelClicked);
}

void PointerPanelFrame::changed(QWidget *control)
{
    // While setFields is filling the controls no preview is drawn for half-filled fields.
    if (m_busy)
        return;
    emit preview();
    // Focus goes back to the control, so after the colour dialog the edited box is active again.
    control->setFocus();
}

void PointerPanelFrame::pickColour(QLineEdit *box)
{
    QColor c;
    if (!modal::ChooseColor(c))
        return; // cancelled: the box keeps its colour
    // The colour goes in as its number in text, the form tCol and tbCol carry into the pointer
    // line.
    box->setText(QString::number(forms::FromQColor(c)));
    changed(box);
}

bool PointerPanelFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txFree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The break is inserted here and changed() runs after it, so the preview already includes
        // the new line.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The line break goes in first; the key is not swallowed.
            txFree->insertPlainText(QStringLiteral("\n"));
            changed(txFree);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

PointerPanel PointerPanelFrame::fields() const
{
    PointerPanel p;
    p.txFree = fromEdit(txFree);
    p.tLeft = tLeft->text();
    p.tTop = tTop->text();
    p.tpLeft = tpLeft->text();
    p.tpTop = tpTop->text();
    p.tSize = tSize->text();
    p.fontName = fontName;
    p.tCol = tCol->text();
    p.tbCol = tbCol->text();
    p.bold = chtBold->isChecked();
    p.italic = chtItal->isChecked();
    p.pointer = chkPntr->isChecked();
    // The picture form is read back from the controls setPictureForm sets, not stored apart;
    // isHidden() reports the combo's own state even while the panel itself is hidden.
    p.pictureForm = !chtBold->isEnabled();
    p.moveVisible = !cmbMove->isHidden();
    p.moveIndex = cmbMove->currentIndex();
    return p;
}

void PointerPanelFrame::setFields(const PointerPanel &p)
{
    // Raised for the whole fill, so busy() also makes MakePointerLine return at once.
    m_busy = true;
    txFree->setPlainText(QString(p.txFree).replace(vb::vbCrLf, QStringLiteral("\n")));
    tLeft->setText(p.tLeft);
    tTop->setText(p.tTop);
    tpLeft->setText(p.tpLeft);
    tpTop->setText(p.tpTop);
    tSize->setText(p.tSize);
    fontName = p.fontName;
    tCol->setText(p.tCol);
    tbCol->setText(p.tbCol);
    chtBold->setChecked(p.bold);
    chtItal->setChecked(p.italic);
    chkPntr->setChecked(p.pointer);
    // p.moveVisible is not applied; the combo's visibility follows pictureForm through
    // setPictureForm.
    cmbMove->setCurrentIndex(p.moveIndex);
    setPictureForm(p.pictureForm);
    m_busy = false;
}

void PointerPanelFrame::setPictureForm(bool on)
{
    // On: "Width" and "Line Color:", bold, italic and the move effect disabled or hidden, and the
    // picture button in place of the font button.
    lblSize->setText(on ? QStringLiteral("Width") : QStringLiteral("Size"));
    lbcolor->setText(on ? QStringLiteral("Line Color:") : QStringLiteral("Text Color:"));
    chtBold->setEnabled(!on);
    chtItal->setEnabled(!on);
    cmbMove->setVisible(!on);
    cmdOp1->setVisible(on);
    cmdFile->setVisible(!on);
}

void PointerPanelFrame::setPictureArea(int w, int h)
{
    // Both in twips; kept for placeFor and for the drag limits.
    m_boxWidth = w;
    m_boxHeight = h;
}

void PointerPanelFrame::placeFor(double mouseX)
{
    int left = 0, top = 0;
    // The panel's pixel size goes to PanelPlace in twips, and the twips it returns are divided
    // back for move(); a left of 1500 twips becomes x 100.
    PanelPlace(m_boxWidth, m_boxHeight, int(width() * kTwips), int(height() * kTwips), mouseX, left, top);
    move(int(left / kTwips), int(top / kTwips));
    show();
    raise();
}

void PointerPanelFrame::mousePressEvent(QMouseEvent *event)
{
    // Only a left press starts a drag; the press point is kept in twips within the panel.
    m_dragging = event->button() == Qt::LeftButton;
    m_press = event->position() * kTwips;
}

void PointerPanelFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // The panel has not moved since the press, so the local position minus the press point is the
    // drag distance: press at (10,10) px and move to (30,10) px gives (300,0) twips.
    const QPointF d = event->position() * kTwips - m_press;
    int left = int(x() * kTwips), top = int(y() * kTwips);
    if (!PanelDrag(d.x(), d.y(), m_boxWidth, m_boxHeight, int(width() * kTwips), int(height() * kTwips), left, top))
        return;
    move(int(left / kTwips), int(top / kTwips));
    // After one move the drag ends until the next press, so the panel does not keep following the
    // mouse.
    m_dragging = false; // one press moves the panel once
}

void PointerPanelFrame::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

QSizeF PageNaturalSize(const ViewerState &s, Renderer &r)
{
    // A PageRenderer knows the picture as it loaded it; any other renderer falls back to the
    // state's picture, 640 by 480 pixels giving 9600 by 7200 twips.
    if (auto *full = dynamic_cast<render::PageRenderer *>(&r))
        return QSizeF(full->surfaces().img.Width, full->surfaces().img.Height);
    return QSizeF(s.ImgPicture.width() * kTwips, s.ImgPicture.height() * kTwips);
}

PlaceInput PlaceOf(const ViewerState &s, double picHeightTwips, const QSizeF &natural)
{
    PlaceInput in;
    in.mouseX = s.PicMouseX;
    in.mouseY = s.PicMouseY;
    in.picBoxHeight = picHeightTwips;
    in.picLeft = s.PicLeft;
    in.picTop = s.PicTop;
    in.picWidth = s.PicWidth;
    in.picHeight = s.PicHeight;
    // A default QSizeF is empty (negative sizes), so callers that pass none get the state's
    // picture in twips.
    in.imgWidth = natural.isEmpty() ? s.ImgPicture.width() * kTwips : natural.width();
    in.imgHeight = natural.isEmpty() ? s.ImgPicture.height() * kTwips : natural.height();
    // A page line has at least two characters and does not start with "$".
    in.pageLine = s.CurLine.size() >= 2 && !s.CurLine.startsWith(QLatin1Char('$'));
    in.printLayout = s.Fram2.Visible;
    return in;
}

void PrepareTextPointer(ViewerState &s, PointerPanelFrame &panel, const QString &picFontName, const QSizeF &natural)
{
    // Zero means a new pointer, so Save adds to the block and replaces none.
    s.SelPointerNo = 0;
    // Remembered for Save and Cancel, which put RefBlock and PictureOff back as they were when the
    // panel opened.
    panel.openedRefBlock = s.RefBlock;
    panel.openedPictureOff = s.PictureOff;
    // Starts from the current fields, so colours, bold, italic and the pointer setting carry over
    // from the last pointer.
    PointerPanel p = panel.fields();
    p.pictureForm = false;
    p.moveIndex = 0;
    FillPointerPlace(PlaceOf(s, s.PicBoxHeight, natural), p.tLeft, p.tTop);
    // A new pointer's text place starts on the point itself.
    p.tpLeft = p.tLeft;
    p.tpTop = p.tTop;
    p.fontName = picFontName;
    bool numeric = false;
    p.tSize.toInt(&numeric);
    // Only a one- or two-digit whole number is kept as the size: "12" stays, while "100" (a
    // picture pointer's width), "7.5" or "" become "20".
    if (p.tSize.size() > 2 || !numeric || p.tSize.contains(QLatin1Char('.')) || p.tSize.contains(QLatin1Char(',')))
        p.tSize = QStringLiteral("20");
    if (p.tCol.isEmpty())
        p.tCol = QStringLiteral("12");
    p.txFree = QStringLiteral("text");
    panel.setFields(p);
    panel.placeFor(s.PicMouseX);
}

void PreparePicturePointer(ViewerState &s, PointerPanelFrame &panel, const QString &picFontName,
                           const QSizeF &natural)
{
    // Places and shows the panel as for text; the picture fields are then laid over it.
    PrepareTextPointer(s, panel, picFontName, natural);
    PointerPanel p = panel.fields();
    p.tSize = QStringLiteral("100");
    QString text = s.CurLine;
    QString line = QString(s.CurLine).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The position of the last backslash, counted from 1 and 0 when there is none; below 3 the
    // line holds no folder part worth cutting.
    const int cut = vb::InStrRev(line, QStringLiteral("\\"));
    const QString folder = QString(s.ShowFolder).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (folder.isEmpty() || cut < 3) {
        // On a "$" line the page's last picture is used, reduced to the part from its last
        // backslash on.
        if (s.CurLine.startsWith(QLatin1Char('$'))) {
            QString last = QString(s.LastPagePicture).replace(QLatin1Char('/'), QLatin1Char('\\'));
            const int c = vb::InStrRev(last, QStringLiteral("\\"));
            text = vb::Trim(c > 1 ? vb::Mid(last, c) : last);
        }
    } else if (folder.contains(vb::Left(line, cut - 1), Qt::CaseInsensitive)) {
        text = vb::Mid(line, cut);
    }
    p.txFree = vb::Trim(text);
    p.pictureForm = true;
    p.moveVisible = false;
    panel.setFields(p);
}

bool LoadSelectedPointer(ViewerState &s, PointerPanelFrame &panel, const QString &picFontName)
{
    // No selection left by the renderer: the panel and state are untouched.
    if (s.PointerHit.isEmpty())
        return false;
    panel.openedRefBlock = s.RefBlock;
    panel.openedPictureOff = s.PictureOff;
    PointerPanel p = panel.fields();
    const QString hit = s.PointerHit;
    const bool ok = LoadPointerIntoPanel(hit, picFontName, p);
    // Applied even on failure, so the panel then shows the reset fields.
    panel.setFields(p);
    if (!ok)
        return false;
    // PointerHit keeps only the part before the last Chr(1), the pointer line without its text.
    s.PointerHit = vb::Left(hit, vb::InStrRev(hit, vb::Chr(1)) - 1);
    panel.placeFor(s.PicMouseX);
    return true;
}

void MakePointerLine(ViewerState &s, Renderer &r, forms::PictureBox &pic, PointerPanelFrame &panel, bool noRedraw)
{
    if (panel.busy())
        return;
    // Falls back to the block recorded when the panel opened when RefBlock is empty.
    if (s.RefBlock.isEmpty())
        s.RefBlock = panel.openedRefBlock;
    // The drawing changes the picture box's font and colour; these are restored at the end.
    const double fontSize = pic.FontSize();
    const forms::Color fore = pic.ForeColor();
    const int sel = s.SelPointerNo;
    const QString ref = s.RefBlock;
    if (!noRedraw) {
        // The redraw clears the previous preview; RefBlock and SelPointerNo are set back after it
        // so the edit stays on the block and pointer it opened with.
        r.RedrawPage();
        s.RefBlock = ref;
        s.SelPointerNo = sel;
        if (s.CurLine.isEmpty())
            r.ShowPointers(0);
    }
    const PointerPanel fields = panel.fields();
    const QString line = MakePointerLineText(fields, s.DefaultFontName);
    QString text = MakePointerText(fields);
    // This line + CR LF + text is the buffer StorePointer takes in mode 1.
    s.PointerHit = line + vb::vbCrLf + text;
    render::PointerSurfaces surfaces;
    surfaces.pic = &pic;
    // The page picture as the renderer loaded it (its natural size); else the state's picture.
    render::LoadedPicture page;
    if (auto *full = dynamic_cast<render::PageRenderer *>(&r)) {
        page = full->surfaces().img;
    } else {
        page.image = s.ImgPicture;
        page.Width = s.ImgPicture.width() * kTwips;
        page.Height = s.ImgPicture.height() * kTwips;
    }
    surfaces.img = &page;
    const QScreen *screen = pic.screen();
    surfaces.screenWidth = (screen ? screen->size().width() : pic.width()) * kTwips;
    surfaces.formWidth = pic.width() * kTwips;
    surfaces.programFolder = ProgramFolder::path();
    // No pause in the preview; the pointer is drawn at once.
    surfaces.pause = [](int) {};
    surfaces.printLayout = s.Fram2.Visible; // on the photo page the point is in layout twips
    surfaces.shape2 = QRectF(0, 0, -1, -1); // left so when the drawing places no rectangle
    render::DrawPointer(s, surfaces, text, line, false, true);
    // The mouse edits the rectangle the preview placed; a zero-size one included.
    if (surfaces.shape2.width() >= 0) {
        s.Shape2Left = surfaces.shape2.left();
        s.Shape2Top = surfaces.shape2.top();
        s.Shape2Width = surfaces.shape2.width();
        s.Shape2Height = surfaces.shape2.height();
    }
    // The frame round the previewed text.
    if (line.size() >= 3 && text.size() >= 3 && !surfaces.shape2.isEmpty()) {
        const QRectF &m = surfaces.shape2;
        pic.Line(m.left(), m.top(), m.right(), m.bottom(), forms::QBColor(1), true);
    }
    // Bold, italic and font name go back to the defaults, not to what the box had before.
    pic.setFontSize(fontSize);
    pic.setForeColor(fore);
    pic.setFontBold(false);
    pic.setFontItalic(false);
    pic.setFontName(s.DefaultFontName);
}

StoreResult SavePointer(ViewerState &s, Renderer &r, forms::PictureBox &pic, PointerPanelFrame &panel)
{
    const int sel = s.SelPointerNo;
    // Without a redraw: only PointerHit is brought up to date with the current fields.
    MakePointerLine(s, r, pic, panel, true);
    s.SelPointerNo = sel;
    // The block from opening wins over whatever RefBlock holds now.
    s.RefBlock = panel.openedRefBlock.isEmpty() ? s.RefBlock : panel.openedRefBlock;
    if (s.Fram2.Visible) {
        // On the photo page the pointer is an item of the page; the show script is not touched.
        const PointerPanel fields = panel.fields();
        // The item is appended to PrintItems; this branch always reports Stored.
        s.PrintItems = AppendPrintItem(s.PrintItems, MakePointerLineText(fields, s.DefaultFontName),
                                       MakePointerText(fields));
        panel.hide();
        s.PictureOff = panel.openedPictureOff;
        r.RedrawPage();
        return StoreResult::Stored;
    }
    // On NewPointer, Unchanged or BadBlock the panel stays open and the page is not redrawn; the
    // caller gets the result.
    const StoreResult result = StorePointer(s, 1);
    if (result == StoreResult::Stored) {
        s.ScriptChanged = true;
        panel.hide();
        s.PictureOff = panel.openedPictureOff;
        const QString ref = s.RefBlock;
        r.RedrawPage();
        // Kept across the redraw so the block just written stays the current one.
        s.RefBlock = ref;
    }
    return result;
}

void CancelPointer(ViewerState &s, Renderer &r, PointerPanelFrame &panel)
{
    panel.hide();
    s.RefBlock = panel.openedRefBlock;
    s.PictureOff = panel.openedPictureOff;
    // The redraw without a preview leaves the page with the stored pointers only.
    s.SelPointerNo = 0;
    r.RedrawPage();
}

} // namespace viewer::authoring
