/*
 * Draws and hit-tests the file pane's drop-down panels, working in twips and turning them into
 * pixels through forms::TwipsToPixels. OperPanel shows the 27 entries of kItems in three columns
 * of nine rows; OperPanelHitTest maps a twip position to column, row and item, and moveHighlight
 * stores that hit for the next paint. The grid is drawn into a cached pixmap, rebuilt only when
 * tag reads 0 or the size changes, while the highlight and info line are painted over it each
 * time. RowPanel paints one column of titles with a highlighted row and an info line below. Both
 * panels send mouse moves and releases as signals in twips.
 */
#include "workbench/files/FilePanels.h"

#include "platform/forms/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Row height in twips for both panels; rows, highlights and the hit test all step by it.
constexpr double kRow = 387;

// Index 0 is the blank entry OperItemAt falls back to; entries 1 to 27 fill the columns top to
// bottom, column by column, so item k sits in column (k-1)/9+1, e.g. 10 heads column 2.
const OperItem kItems[28] = {
    {"", ""},
    {"Rename File(s)...", "Rename file or selected files  (F6)"},
    {"Concatenate...", "Concatenate some selected files in big one"},
    {"Open with...", "Open current file with user defined applications"},
    {"Vazi on parts...", "Vazi big file into some parts"},
    {"ClipBoard acts...", "Copy \\ Paste \\ View files from ClipBoard"},
    {"Set files Attr...", "Set \\ Clear file(s) attributes"},
    {"File properties...", "Properties window"},
    {"Files(s)+Disk info", "Measure and sum() size of selected files"},
    {"Disks info", "Disks Total \\ Used \\ Free size"},
    {"Create new file", "Create new text file"},
    {"Create Directory", "Create new SubDirectory (F7)"},
    {"Find samed named", "Find same named files in the file's list"},
    {"Find latest version", "Find file with latest creation time"},
    {"Comparing file(s)...", "Comparing two text or DTS files"},
    {"Compare with DB...", "Comparing current file's text with same named DB object"},
    {"Compare dirs/files", "Comparing files in different directories"},
    {"Refine empty dirs", "Compress empty directories from directories list"},
    {"Sort Files...", "Sort files by Name, Size, DateTime and so on"},
    {"Recode actions...", "Recode file to Unicode / OEM / ANSII"},
    {"Cart actions...", "Add files into Cart and other Cart operations"},
    {"Print picture...", "Print picture as CD cover or other formats"},
    {"Query Analyzer", "Open current file in MS <Query Analyzer>"},
    {"File view style...", "View file as GRID / BYTES / VB / C / PASCAL and other styles"},
    {"System info", "Standard <System info> window"},
    {"Current state...", "Save or Read current directory tree"},
    {"More functions...", "More usefull functions"},
    {"Today files", "Select today files"},
};

// Twips to whole pixels for the QRect and QPoint values the painter takes.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

QRect rectTw(double l, double t, double w, double h)
{
    return QRect(px(l), px(t), px(w), px(h));
}

} // namespace

const OperItem &OperItemAt(int k)
{
    // Out-of-range numbers, 0 and negatives included, give the blank entry instead of reading past
    // the table.
    return kItems[(k < 1 || k > 27) ? 0 : k];
}

OperHit OperPanelHitTest(double x, double y)
{
    OperHit h;
    // x up to 1830 is column 1, below 3810 column 2, the rest column 3; each column has its own
    // fixed highlight left and width.
    if (x <= 1830) {
        h.column = 1;
        h.highlightLeft = 10;
        h.highlightWidth = 1800;
    } else if (x < 3810) {
        h.column = 2;
        h.highlightLeft = 1840;
        h.highlightWidth = 1950;
    } else {
        h.column = 3;
        h.highlightLeft = 3810;
        h.highlightWidth = 1840;
    }
    // Negative y counts as row 0 and anything past row 8 as row 8, so every position gives an item
    // from 1 to 27.
    int row = y < 0 ? 0 : int(y / kRow);
    if (row > 8)
        row = 8;
    h.highlightTop = int(row * kRow + 30);
    // Example: x 2000, y 400 falls in column 2, row 1 (400 / 387), so item (2-1)*9+1+1 = 11 with
    // highlight top 387+30 = 417.
    h.item = (h.column - 1) * 9 + row + 1;
    return h;
}

OperPanel::OperPanel(QWidget *parent) : QWidget(parent)
{
    // Tracking makes mouseMoveEvent fire without a pressed button.
    setMouseTracking(true);
    setAutoFillBackground(true);
    // Fixed at 5750 x 3800 twips; drawPanel sizes its pixmap from the widget size.
    resize(px(5750), px(3800));
}

void OperPanel::setInfo(const QString &text)
{
    m_info = text;
    update();
}

void OperPanel::moveHighlight(const OperHit &hit)
{
    m_hit = hit;
    update();
}

// Rebuilds the cached pixmap; m_draws counts each rebuild for drawCount.
void OperPanel::drawPanel()
{
    ++m_draws;
    m_drawing = QPixmap(size());
    m_drawing.fill(Qt::white);
    QPainter p(&m_drawing);
    const QColor grey(0xE0, 0xE0, 0xE0);
    // Grey blocks behind groups of rows, bounded by the separator lines drawn below.
    p.fillRect(rectTw(10, 1905, 1820, 774), grey);
    p.fillRect(rectTw(1830, 1518, 1970, 1161), grey);
    p.fillRect(rectTw(3800, 744, 1970, 387), grey);
    const double origins[3] = {20, 1830, 3800};
    for (int c = 0; c < 3; ++c) {
        for (int r = 1; r <= 9; ++r) {
            const int k = c * 9 + r;
            // Icons start 40 twips and text 60 twips below the row top.
            const double top = (r - 1) * kRow + 40;
            // Icon k: a small numbered tile.
            const QRect icon = rectTw(origins[c] + 40, top, 250, 250);
            // The tile hue steps 37 degrees per item, wrapping at 360.
            p.fillRect(icon, QColor::fromHsv((k * 37) % 360, 90, 200));
            p.setPen(Qt::black);
            p.drawRect(icon.adjusted(0, 0, -1, -1));
            p.drawText(QPoint(px(origins[c] + 335), px((r - 1) * kRow + 60) + p.fontMetrics().ascent()),
                       QString::fromLatin1(kItems[k].title));
        }
    }
    p.setPen(Qt::black);
    p.drawLine(px(1830), 0, px(1830), height());
    p.drawLine(px(3800), 0, px(3800), height());
    const struct {
        double x, y, len;
    } lines[] = {{10, 1905, 1820}, {10, 2679, 1820}, {1830, 1518, 1970}, {1830, 2679, 1970},
                 {3800, 744, 1970}, {3800, 1131, 1970}, {3800, 2292, 1970}};
    for (const auto &l : lines)
        p.drawLine(px(l.x), px(l.y), px(l.x + l.len), px(l.y));
}

void OperPanel::paintEvent(QPaintEvent *)
{
    // toInt() is 0 for "0" and for any non-number text, so setting tag to "0" forces a rebuild; a
    // size change forces one too.
    if (tag.toInt() == 0 || m_drawing.size() != size()) {
        drawPanel();
        tag = QStringLiteral("1");
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_drawing);
    QColor hl(0, 0, 160, 60);
    // The highlight is a translucent band 300 twips high over the cached grid.
    p.fillRect(rectTw(m_hit.highlightLeft, m_hit.highlightTop, m_hit.highlightWidth, 300), hl);
    p.setPen(QColor(0, 0, 128));
    // The info text sits in a line near the bottom, spanning nearly the full width.
    p.drawText(rectTw(10, 3450, width() * 15.0 - 80, 267), Qt::AlignLeft | Qt::AlignVCenter, m_info);
}

void OperPanel::mouseMoveEvent(QMouseEvent *e)
{
    // Button 0 marks a move; coordinates go out in twips.
    emit MouseMove(0, forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
}

void OperPanel::mouseReleaseEvent(QMouseEvent *e)
{
    // Left is 1, right 2 and every other button 4.
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    emit MouseUp(button, forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
}

RowPanel::RowPanel(const QStringList &titles, const QStringList &tips, QWidget *parent)
    : QWidget(parent), m_titles(titles), m_tips(tips)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    // Height leaves 330 twips under the rows for the info line.
    resize(px(3000), px(titles.size() * kRow + 330));
}

int RowPanel::rowAt(double y) const
{
    int row = y < 0 ? 0 : int(y / kRow);
    // Clamped to the last row; with no titles the result is -1.
    return qMin(row, int(m_titles.size()) - 1);
}

void RowPanel::highlight(int row)
{
    m_row = row;
    update();
}

void RowPanel::setInfo(const QString &text)
{
    m_info = text;
    update();
}

void RowPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // No cache here: the whole panel is repainted each time, highlight first, then titles and
    // info.
    p.fillRect(rectTw(0, m_row * kRow + 30, width() * 15.0, 300), QColor(0, 0, 160, 60));
    p.setPen(Qt::black);
    for (int r = 0; r < m_titles.size(); ++r)
        p.drawText(QPoint(px(335), px(r * kRow + 60) + p.fontMetrics().ascent()), m_titles.at(r));
    p.setPen(QColor(0, 0, 128));
    // The info line starts 30 twips below the last row.
    p.drawText(rectTw(10, m_titles.size() * kRow + 30, width() * 15.0 - 80, 267), Qt::AlignLeft | Qt::AlignVCenter,
               m_info);
}

void RowPanel::mouseMoveEvent(QMouseEvent *e)
{
    // Unlike OperPanel's, this move signal carries no button.
    emit MouseMove(forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
}

void RowPanel::mouseReleaseEvent(QMouseEvent *e)
{
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    emit MouseUp(button, forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
}
