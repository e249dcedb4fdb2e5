/*
 * Draws a show page without frames or effects. It paints the background, fits the page picture
 * into the box, and prints the caption, and it writes the resulting geometry back into the shared
 * ViewerState. DrawPicture is the entry point: it parses options, then chooses a menu page, a
 * title page or a picture page. RedrawPage and QuickRedraw repaint from the state that DrawPicture
 * left. MovePicture only arms the ViewerState timer tmr2, leaving the moving to that timer's
 * handler.
 */
#include "viewer/PlainRenderer.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ShowText.h"

#include <QImageReader>

namespace viewer {

namespace {
// Relative settings, and those starting with a backslash, are looked up by file name alone in the
// program's BackGrnd folder. A missing file gives a null image, and callers then keep only the
// plain colour.
QImage backgroundPicture(const QString &setting)
{
    QString path = setting;
    if (!IsAbsolutePath(path) || path.startsWith(QLatin1Char('\\')))
        path = ProgramFolder::path() + QStringLiteral("/BackGrnd/") + NamePart(path);
    if (!FileExists(path))
        return QImage();
    QImageReader reader(DiskPath(path));
    return reader.read();
}

// Numbers 0 to 15 are palette indices for QBColor. Any other number is used as a colour value as
// it stands.
forms::Color textColour(int no)
{
    return no >= 0 && no <= 15 ? forms::QBColor(no) : forms::Color(no);
}
} // namespace

// Braces nest, so "{a{b}c}" is dropped whole. A '}' with no open brace is kept as text. Example:
// "Sea{x}#dusk" gives "Sea", a line break, then "dusk".
QString PlainCaption(const QString &comment)
{
    QString out;
    int depth = 0;
    for (const QChar c : comment) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && depth > 0)
            --depth;
        else if (depth == 0)
            out += c == QLatin1Char('#') ? QChar(QLatin1Char('\n')) : c;
    }
    return out.trimmed();
}

PlainRenderer::PlainRenderer(ViewerState &state, forms::PictureBox &pic) : s(state), m_pic(pic)
{
    // Saved so that a show font beginning with "DEF" can return to the box's starting font.
    m_savedFont = m_pic.FontName();
}

void PlainRenderer::ArrangePicBox(bool)
{
    // The plain page always uses the whole box, starting at its left edge.
    s.PicBoxWidth = int(m_pic.ScaleWidth());
    s.PicBoxHeight = int(m_pic.ScaleHeight());
    s.PicBoxLeft = 0;
}

void PlainRenderer::DrawBackground(const QString &specIn)
{
    ArrangePicBox(false);
    QString setting = specIn;
    if (setting == QLatin1String("C"))
        setting = s.CurBackSpec.section(QLatin1Char('!'), 0, 0).section(QChar(1), 0, 0);
    const QString upper = setting.toUpper();
    if (upper == QLatin1String("DEF") || upper == QLatin1String("DEFAULT") || setting.isEmpty())
        setting = s.DefBackSpec;
    if (setting == QLatin1String("Curtain.jpg")) {
        const QImage img = backgroundPicture(setting);
        m_pic.setBackColor(forms::RGB(96, 0, 0));
        if (!img.isNull())
            m_pic.PaintPicture(img, 0, 0, m_pic.ScaleWidth(), m_pic.ScaleHeight());
        return;
    }
    bool numeric = false;
    const double colour = setting.toDouble(&numeric);
    if (numeric) {
        // Only the low 24 bits are kept, so a value with higher bits set still gives an RGB
        // colour.
        m_pic.setBackColor(forms::Color(quint32(colour)) & 0xFFFFFF);
        return;
    }
    if (setting.startsWith(QLatin1Char('(')) || setting == QLatin1String("R")) {
        // Gradients are the renderer's; a plain page gets a smooth grey ramp.
        m_pic.setBackColor(forms::RGB(160, 160, 170));
        const double h = m_pic.ScaleHeight(), w = m_pic.ScaleWidth();
        // There are 32 bands, each 3 darker than the one above. Band 0 is (190,190,200) and band
        // 31 is (97,97,107).
        for (int i = 0; i < 32; ++i) {
            const int v = 190 - i * 3;
            m_pic.Line(0, h * i / 32, w, h * (i + 1) / 32, forms::RGB(v, v, v + 10), true, true);
        }
        return;
    }
    const QImage img = backgroundPicture(setting);
    m_pic.setBackColor(forms::QBColor(7));
    if (!img.isNull())
        m_pic.PaintPicture(img, 0, 0, m_pic.ScaleWidth(), m_pic.ScaleHeight());
}

void PlainRenderer::fitPicture()
{
    const QImage &img = s.ImgPicture;
    if (img.isNull() || s.PictureOff) {
        s.PicWidth = s.PicHeight = 0;
        return;
    }
    // Example with a 9000 x 6000 box, no caption and XRate 1: the room is 8700 x 5700. A 400 x 300
    // picture becomes 6000 x 4500, the scale is min(1.45, 1.27), and it is drawn 7600 x 5700 at
    // left 700, top 150. Small pictures are enlarged as well.
    const double margin = 150;
    const double boxW = qMax(1.0, m_pic.ScaleWidth() - 2 * margin);
    const double captionRoom = PlainCaption(s.PictComment).isEmpty() ? 0 : 900;
    const double boxH = qMax(1.0, m_pic.ScaleHeight() - 2 * margin - captionRoom);
    // Each pixel counts as 15 scale units. XRate stretches only the width, and a value of 0 or
    // less means 1.
    double w = img.width() * 15.0 * (s.XRate > 0 ? s.XRate : 1.0), h = img.height() * 15.0;
    const double scale = qMin(boxW / w, boxH / h);
    w *= scale;
    h *= scale;
    s.PicWidth = w;
    s.PicHeight = h;
    s.PicLeft = (m_pic.ScaleWidth() - w) / 2;
    s.PicTop = margin + (boxH - h) / 2;
    m_pic.PaintPicture(img, s.PicLeft, s.PicTop, w, h);
}

void PlainRenderer::drawCaption(const QString &comment, bool centred)
{
    const QString text = PlainCaption(comment);
    // Cleared first, so every early return reports that no caption was shown.
    s.PageTextShown = false;
    if (text.isEmpty() || s.ShowComments < 1)
        return;
    const double oldSize = m_pic.FontSize();
    m_pic.setFontSize(centred ? 28 : 16);
    m_pic.setFontBold(centred);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double lineH = m_pic.TextHeight(QStringLiteral("Ay"));
    // A centred caption sits in the middle of the box. Otherwise its last line ends 150 above the
    // bottom edge.
    double y = centred ? (m_pic.ScaleHeight() - lineH * lines.size()) / 2 : m_pic.ScaleHeight() - 150 - lineH * lines.size();
    for (const QString &line : lines) {
        const double x = qMax(60.0, (m_pic.ScaleWidth() - m_pic.TextWidth(line)) / 2);
        // The black copy, 30 units right and down, is printed first so that the coloured text
        // lands on top as its shadow.
        m_pic.setForeColor(forms::vbBlack);
        m_pic.setCurrentX(x + 30);
        m_pic.setCurrentY(y + 30);
        m_pic.Print(line);
        m_pic.setForeColor(textColour(s.TextColorNo));
        m_pic.setCurrentX(x);
        m_pic.setCurrentY(y);
        m_pic.Print(line);
        y += lineH;
    }
    m_pic.setFontBold(false);
    // The font size and bold are restored so later prints elsewhere are not affected.
    m_pic.setFontSize(oldSize);
    s.PageTextShown = true;
}

void PlainRenderer::DrawPicture(QString &options)
{
    if (s.StripMode || s.KeepOptions)
        return;
    // A single character below 5 is a control code for the full renderer. The plain page ignores
    // it and leaves the page as it is.
    if (options.size() == 1 && options.at(0).unicode() < 5)
        return; // stepped drawings and caption parts are the renderer's
    // The options arrive without braces, so they are wrapped to match a "{...}" group.
    ParseShowOptions(s, QStringLiteral("{") + options + QStringLiteral("}"));
    // The show's button bar comes up with the first page drawn while its Tag reads 0.
    if (vb::Val(s.fram.Tag) == 0) {
        s.fram.Visible = true;
        s.fram.Tag = QStringLiteral("1");
    }
    s.MoreMarkX = s.MoreMarkY = 0;
    s.HrefRight = m_pic.ScaleWidth();
    s.HrefTop = 0;
    // A menu page's CurLine holds one item per line. Each item is split on commas: the second
    // field is the target, and the third onwards is the title, with its commas kept.
    if (s.MenuItemCount > 0 && s.CurLine.contains(QLatin1String("\r\n"))) {
        // A menu page: the titles of the items, one row each; the hot areas go to MenuList.
        DrawBackground(s.BackSpec);
        const QStringList items = vb::CompleteLines(s.CurLine);
        const double rowH = 600;
        double y = 300;
        m_pic.setFontSize(18);
        s.MenuList.clear();
        for (const QString &item : items) {
            const QStringList parts = item.split(QLatin1Char(','));
            const QString title = parts.size() > 2 ? parts.mid(2).join(QLatin1Char(',')).trimmed() : item;
            m_pic.setForeColor(textColour(s.TextColorNo));
            m_pic.setCurrentX(600);
            m_pic.setCurrentY(y);
            m_pic.Print(title);
            // Each row of MenuList is "target|top|width|height". Example: "1,evening,Evening" at
            // the first row gives "evening|300|<box width>|600".
            s.MenuList += parts.value(1).trimmed() + QLatin1Char('|') + QString::number(y) + QLatin1Char('|') +
                          QString::number(m_pic.ScaleWidth()) + QLatin1Char('|') + QString::number(rowH) +
                          QStringLiteral("\r\n");
            y += rowH;
        }
        // Resetting the count means the next DrawPicture treats the page as a normal one unless
        // the player sets the count again.
        s.MenuItemCount = 0;
        return;
    }
    DrawBackground(s.BackSpec);
    // With no page line there is no picture, so the comment is shown as a centred title.
    if (s.CurLine.isEmpty()) {
        drawCaption(s.PictComment, true);
        return;
    }
    if (s.BlackWhite) {
        QImage bw = s.ImgPicture;
        if (!bw.isNull())
            s.ImgPicture = bw.convertToFormat(QImage::Format_Grayscale8);
        // The flag is spent once the conversion is done, so later redraws keep the grey image
        // without converting it again.
        s.BlackWhite = false;
    }
    fitPicture();
    // When the picture has no comment of its own, the page text serves as the caption.
    drawCaption(s.PictComment.isEmpty() ? s.PageText : s.PictComment, false);
}

void PlainRenderer::RedrawPage()
{
    QString none;
    // Empty options still go through ParseShowOptions as "{}".
    DrawPicture(none);
}

void PlainRenderer::QuickRedraw(bool)
{
    // The picture where pan, scroll and zoom left it.
    if (s.CurLine.isEmpty() || s.ImgPicture.isNull() || s.PictureOff || s.PicWidth <= 0) {
        RedrawPage();
        return;
    }
    DrawBackground(s.BackSpec);
    m_pic.PaintPicture(s.ImgPicture, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight);
}

bool PlainRenderer::IsPictureBigger()
{
    // Allows a 100-unit slack on each axis before the picture counts as larger than the box.
    return s.PicWidth > m_pic.ScaleWidth() - 100 || s.PicHeight > m_pic.ScaleHeight() - 100;
}

void PlainRenderer::SetShowFont(const QString &nameIn)
{
    // Only the first line of the name is used. Any name starting with "DEF", in any case, restores
    // the saved font.
    QString name = nameIn.section(QStringLiteral("\r\n"), 0, 0).trimmed();
    if (name.startsWith(QLatin1String("DEF"), Qt::CaseInsensitive))
        name = m_savedFont;
    m_pic.setFontName(name);
}

void PlainRenderer::MovePicture(int direction)
{
    // The effect timer moves the picture; the first step waits a little longer.
    s.tmr2.setTag(QString::number(direction));
    s.tmr2.setInterval(1700);
    s.tmr2.setEnabled(true);
}

} // namespace viewer
