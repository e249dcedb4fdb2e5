/*
 * Draws the flat picture button on a forms::PictureBox surface pic, with a QLabel img for the
 * picture and a 100 ms timer for hover. Property setters store a field, emit PropertyChanged for
 * the host designer and mostly redraw through DrawFace. DrawFace places the picture and caption
 * from Face and draws the border through DrawLines. Presses on pic, or on img through the event
 * filter, sink the border; releases redraw it. On a flat button, a move over it raises the border
 * and starts the timer, and a tick flattens it once pic is no longer under the pointer.
 */
#include "controls/LvButton.h"

#include "controls/ControlFonts.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr forms::Color White = 0xFFFFFF;
constexpr forms::Color Black = 0;
constexpr forms::Color ButtonShadow = 0x80000010;
constexpr forms::Color ButtonFace = 0x8000000F;

// A function-local static that setWindowUnderPointer can replace; by default it asks Qt for the
// widget at the cursor.
std::function<QWidget *()> &underPointer()
{
    static std::function<QWidget *()> lookup = [] { return QApplication::widgetAt(QCursor::pos()); };
    return lookup;
}

// The small picture a new button shows until it is given one: a green arrow on a light square.
QImage BuiltInPicture()
{
    // A transparent background lets the face colour show around the arrow.
    QImage image(15, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0, 96, 0));
    p.setBrush(QColor(0, 160, 0));
    const QPointF arrow[] = {{2, 5}, {8, 5}, {8, 1}, {14, 8}, {8, 15}, {8, 11}, {2, 11}};
    p.drawPolygon(arrow, 7);
    return image;
}

// Face and the drawing calls work in twips, while widget geometry needs pixels.
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

LvButton::LvButton(QWidget *parent, ControlBuild build)
    : QWidget(parent)
    , m_build(build)
{
    pic = new forms::PictureBox(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setFontName(TextFontFamily(QStringLiteral("MS Sans Serif")));
    pic->setFontSize(8.25);
    pic->setFontBold(true);
    pic->setBackColor(ButtonFace);
    pic->setMouseTracking(true);
    // img is a child of pic, so it sits on the drawing surface, and the filter below turns presses
    // on the picture into button presses.
    img = new QLabel(pic);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    img->installEventFilter(this);
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(100);
    m_picture = BuiltInPicture();
    // Sets the built-in picture without the Picture setter, so no PropertyChanged is emitted
    // during construction.
    applyPicture();

    connect(pic, &forms::PictureBox::MouseDown, this, &LvButton::picMouseDown);
    connect(pic, &forms::PictureBox::MouseUp, this, &LvButton::picMouseUp);
    connect(pic, &forms::PictureBox::MouseMove, this, &LvButton::picMouseMove);
    connect(pic, &forms::PictureBox::Click, this, &LvButton::picClick);
    connect(pic, &forms::PictureBox::Resize, this, &LvButton::DrawFace);
    connect(tmr, &QTimer::timeout, this, &LvButton::tmrTimer);
    // The resize reaches resizeEvent, which sizes pic to the whole button.
    resize(80, 20);
}

LvButton::~LvButton()
{
    // Cuts pic's signals to this button before the base destructor deletes the children, so no
    // slot of LvButton runs once its own part is gone.
    pic->disconnect(this);
}

void LvButton::setWindowUnderPointer(std::function<QWidget *()> lookup)
{
    // An empty function restores the default lookup.
    underPointer() = lookup ? std::move(lookup) : [] { return QApplication::widgetAt(QCursor::pos()); };
}

// ---- drawing ----

void LvButton::DrawLines(forms::Color &iCol, forms::Color &iColor)
{
    const double W = forms::PixelsToTwips(width());
    const double H = forms::PixelsToTwips(height());
    // iCol draws the left and top edges and iColor the right and bottom ones. White and then Black
    // look raised, and the swap in picMouseDown looks sunken. The 10-twip inset keeps the far
    // edges inside the surface.
    pic->Line(0, H - 10, 0, 0, iCol);
    pic->Line(0, 0, W - 10, 0, iCol);
    pic->Line(W - 10, 0, W - 10, H - 10, iColor);
    pic->Line(W - 10, H - 10, 0, H - 10, iColor);
}

LvButton::FaceGeometry LvButton::Face(double H, double th)
{
    // Example: H 300 and th 195 give a 240-twip picture square at (30,30). The caption is placed
    // at x 310, 40 twips right of the picture, and y 52.5, centred vertically. A surface lower
    // than 60 twips gives a picture of size 0.
    const double side = std::max(0.0, H - 60);
    return {30, 30, side, side + 70, std::max(0.0, (H - th) / 2)};
}

void LvButton::DrawFace()
{
    const double H = pic->ScaleHeight();
    const FaceGeometry g = Face(H, pic->TextHeight(QStringLiteral("A")));
    img->setGeometry(Px(g.picLeft), Px(g.picTop), Px(g.picSide), Px(g.picSide));
    pic->setCurrentX(g.captionX);
    pic->setCurrentY(g.captionY);
    pic->setForeColor(Black);
    // A disabled button draws its caption in the shadow colour, greys the label and adds a
    // ButtonShadow Line across the face, inset by 30 twips.
    if (mEnabled) {
        pic->Print(mCaption);
    } else {
        pic->setForeColor(ButtonShadow);
        pic->Print(mCaption);
        img->setEnabled(false);
        pic->Line(30, 30, pic->ScaleWidth() - 60, H - 60, ButtonShadow, true);
    }
    // Enabled with BorderStyle 0 gives White/Black (raised). Disabled gives White/ButtonShadow.
    // BorderStyle 1 outside design mode paints both edges in the back colour, so no border shows.
    // In design mode both edges are White.
    forms::Color c1 = White;
    forms::Color c2 = mEnabled ? Black : ButtonShadow;
    if (mBorderStyle > 0)
        c2 = White;
    if (mBorderStyle >= 1 && !m_design)
        c1 = c2 = pic->BackColor();
    DrawLines(c1, c2);
}

void LvButton::applyFont(const QFont &font)
{
    pic->setFontName(TextFontFamily(font.family()));
    // A pixel-sized font is converted at 96 pixels per inch, so 12 px becomes 9 pt. A font with
    // neither size keeps the current size.
    if (font.pointSizeF() > 0)
        pic->setFontSize(font.pointSizeF());
    else if (font.pixelSize() > 0)
        pic->setFontSize(font.pixelSize() * 72.0 / 96.0);
    pic->setFontBold(font.bold());
    pic->setFontItalic(font.italic());
    pic->setFontUnderline(font.underline());
}

void LvButton::applyPicture()
{
    if (m_picture.isNull())
        img->clear();
    else
        img->setPixmap(QPixmap::fromImage(m_picture));
}

// ---- properties ----

QImage LvButton::Picture() const
{
    return m_picture;
}

void LvButton::Picture(const QImage &New_Picture)
{
    m_picture = New_Picture;
    applyPicture();
    emit PropertyChanged(QStringLiteral("Picture"));
}

QString LvButton::ToolTip() const
{
    return pic->toolTip();
}

void LvButton::ToolTip(const QString &New_ToolTip)
{
    pic->setToolTip(New_ToolTip);
    img->setToolTip(New_ToolTip);
    emit PropertyChanged(QStringLiteral("ToolTip"));
}

QString LvButton::Caption() const
{
    return mCaption;
}

void LvButton::Caption(const QString &New_Caption)
{
    mCaption = New_Caption;
    emit PropertyChanged(QStringLiteral("Caption"));
    // Cls wipes the old caption first, because Print draws over what the surface already holds.
    pic->Cls();
    DrawFace();
}

forms::Color LvButton::ForeColor() const
{
    return mForeColor;
}

void LvButton::ForeColor(forms::Color New_ForeColor)
{
    mForeColor = New_ForeColor;
    pic->setForeColor(New_ForeColor);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

forms::Color LvButton::BackColor() const
{
    return pic->BackColor();
}

void LvButton::BackColor(forms::Color New_BackColor)
{
    pic->setBackColor(New_BackColor);
    // The libraries' builds leave the border colours to the next paint.
    if (m_build != ControlBuild::CommandLibrary && m_build != ControlBuild::WizardLibrary)
        DrawFace();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

bool LvButton::Enabled() const
{
    return mEnabled;
}

void LvButton::Enabled(bool New_Enabled)
{
    mEnabled = New_Enabled;
    emit PropertyChanged(QStringLiteral("Enabled"));
    pic->Cls();
    // DrawFace only ever disables img, so re-enabling it happens here.
    img->setVisible(New_Enabled);
    img->setEnabled(New_Enabled);
    DrawFace();
}

QFont LvButton::Font() const
{
    // The font object in points, as the property bag keeps it: the surface draws with a pixel size, which a
    // bag read back would not see as a size.
    QFont f = pic->SurfaceFont();
    f.setPointSizeF(pic->FontSize());
    return f;
}

void LvButton::Font(const QFont &New_Font)
{
    applyFont(New_Font);
    emit PropertyChanged(QStringLiteral("Font"));
}

int LvButton::BorderStyle() const
{
    return mBorderStyle;
}

void LvButton::BorderStyle(int New_BorderStyle)
{
    mBorderStyle = New_BorderStyle;
    emit PropertyChanged(QStringLiteral("BorderStyle"));
    DrawFace();
}

void LvButton::setDesignMode(bool on)
{
    m_design = on;
    DrawFace();
}

// ---- persistence ----

void LvButton::InitProperties(const QString &instanceName)
{
    // The defaults of a new instance; the back colour stays as the constructor set it.
    mForeColor = 0;
    mEnabled = true;
    mBorderStyle = 0;
    mCaption = instanceName;
    pic->Cls();
    DrawFace();
}

void LvButton::ReadProperties(const QVariantMap &bag)
{
    // Only Picture goes through its setter, so reading a bag emits one PropertyChanged("Picture").
    // The other fields are set directly and drawn once by the final DrawFace.
    Picture(bag.value(QStringLiteral("Picture")).value<QImage>());
    mCaption = bag.value(QStringLiteral("Caption")).toString();
    // A missing entry falls back to the new-instance value: ForeColor 0, Enabled true, BorderStyle
    // 0, BackColor ButtonFace.
    mForeColor = bag.value(QStringLiteral("ForeColor"), 0).toUInt();
    mEnabled = bag.value(QStringLiteral("Enabled"), true).toBool();
    mBorderStyle = bag.value(QStringLiteral("BorderStyle"), 0).toInt();
    pic->setBackColor(bag.value(QStringLiteral("BackColor"), ButtonFace).toUInt());
    // Without a Font entry the button takes its parent's font, or the application font when it has
    // no parent.
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    const QFont font = bag.contains(QStringLiteral("Font")) ? bag.value(QStringLiteral("Font")).value<QFont>() : ambient;
    applyFont(font);
    const QString tip = bag.value(QStringLiteral("ToolTip")).toString();
    pic->setToolTip(tip);
    img->setToolTip(tip);
    DrawFace();
}

QVariantMap LvButton::WriteProperties() const
{
    // Font() gives a point size, so the bag reads back through applyFont at the same size.
    return {
        {QStringLiteral("Picture"), m_picture},
        {QStringLiteral("Caption"), mCaption},
        {QStringLiteral("ForeColor"), mForeColor},
        {QStringLiteral("BackColor"), pic->BackColor()},
        {QStringLiteral("Enabled"), mEnabled},
        {QStringLiteral("Font"), Font()},
        {QStringLiteral("BorderStyle"), mBorderStyle},
        {QStringLiteral("ToolTip"), pic->toolTip()},
    };
}

// ---- mouse and hover ----

void LvButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // pic's Resize signal is connected to DrawFace, so the face is drawn again at the new size.
    pic->Cls();
    pic->setGeometry(0, 0, width(), height());
}

bool LvButton::eventFilter(QObject *watched, QEvent *event)
{
    // The label would otherwise take the mouse presses. A release on it emits Click here, since
    // pic's Click never sees it. Returning true ends the event there.
    if (watched == img && mEnabled) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            picMouseDown();
            return true;
        case QEvent::MouseButtonRelease:
            picMouseUp();
            emit Click();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LvButton::picMouseDown()
{
    if (!mEnabled)
        return;
    forms::Color c1 = Black;
    forms::Color c2 = White;
    // Swapping the edge colours sinks the border, and DoEvents paints that before any Click
    // handler runs.
    DrawLines(c1, c2);
    forms::DoEvents();
}

void LvButton::picMouseUp()
{
    if (mEnabled)
        DrawFace();
}

void LvButton::picMouseMove()
{
    // Only flat buttons react. BorderStyle(0) raises the border, and later moves then return
    // early, so the timer is started once per hover.
    if (!mEnabled || mBorderStyle < 1)
        return;
    tmr->start();
    BorderStyle(0);
}

void LvButton::picClick()
{
    if (mEnabled)
        emit Click();
}

void LvButton::tmrTimer()
{
    // The border stays raised only while the widget under the pointer is pic itself.
    if (underPointer()() == pic)
        return;
    // Flattens the button again, emits PropertyChanged and stops polling.
    BorderStyle(1);
    tmr->stop();
    forms::DoEvents();
}

bool LvButton::hoverTimerActive() const
{
    return tmr->isActive();
}
