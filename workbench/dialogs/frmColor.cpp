/*
 * Runs the HTML colour picker opened from the chooser. The colour table is turned once into a
 * "Name,hex|" list, and the palette is drawn into a pixmap 200 ms after the dialog shows. Palette
 * then reports mouse positions in twips. pic_MouseMove maps a position to a cell, moves the
 * highlight and stores the cell's name and hex code. The buttons, Enter or a double click turn
 * those values into a quoted name or a "#hex" answer for Display. Typing any character opens a
 * substring search, which selects a colour through the same mouse-move path.
 */
#include "workbench/dialogs/frmColor.h"

#include "controls/LvButton.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/HtmlColours.h"
#include "workbench/shell/PopupMenu.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace colorchooser {

namespace {
// The chooser's own spelling of a keyword of the table.
QString shownName(const QString &keyword)
{
    // Keywords get an upper-case first letter, except two that are spelled out here.
    if (keyword == QLatin1String("deeppink"))
        return keyword;
    if (keyword == QLatin1String("yellowgreen"))
        return QStringLiteral("YellowGreen");
    return keyword.left(1).toUpper() + keyword.mid(1);
}

QStringList items()
{
    return ColorList().split(QLatin1Char('|'), Qt::SkipEmptyParts);
}
} // namespace

const QString &ColorList()
{
    // The list is built on first use and kept, and each item's comma and hex part is copied
    // unchanged.
    static const QString list = [] {
        QString out;
        for (const QString &item : htmlcolours::Table().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const qsizetype comma = item.indexOf(QLatin1Char(','));
            out += shownName(item.left(comma)) + item.mid(comma) + QLatin1Char('|');
        }
        return out;
    }();
    return list;
}

int SwatchAt(double x, double y)
{
    if (x < 0 || y < 0)
        return -1;
    // Cells are eight to a row and numbered from 0. A point at 2.5 cells across and 1.2 cells down
    // gives column 2, row 1, so 10; columns past 7 give -1.
    const int c = int(x / CellW);
    const int r = int(y / CellH);
    if (c > 7)
        return -1;
    return 8 * r + c;
}

QString ItemAt(int n)
{
    const QStringList all = items();
    // Numbering starts at 1, and positions outside the list give an empty string.
    return n >= 1 && n <= all.size() ? all.at(n - 1) : QString();
}

QString SearchHits(const QString &text)
{
    QString hits;
    for (const QString &item : items())
        if (item.contains(text, Qt::CaseInsensitive))
            hits += item + QStringLiteral("\r\n");
    return hits;
}

int HitIndex(const QString &text, int chosen)
{
    const QStringList all = items();
    int count = 0;
    // Returns the zero-based table position of the chosen-th match, counted from 1: with matches
    // at 3 and 9 and chosen 2, the result is 9.
    for (int k = 0; k < all.size(); ++k)
        if (all.at(k).contains(text, Qt::CaseInsensitive) && ++count == chosen)
            return k;
    return -1;
}

QColor HexToColor(const QString &text)
{
    QString h = text;
    h.remove(QLatin1Char('#'));
    h = h.trimmed();
    // An empty code gives black. Otherwise the code is left-padded with zeros to six digits, or
    // cut to six: "abc" becomes "000abc".
    if (h.isEmpty())
        return QColor(0, 0, 0);
    return htmlcolours::HexToColor(h.rightJustified(6, QLatin1Char('0'), true));
}

} // namespace colorchooser

using namespace colorchooser;

namespace {
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

// The palette surface: draws what the dialog painted into its pixmap and reports the mouse in twips.
class Palette : public QWidget {
public:
    explicit Palette(frmColor *form) : QWidget(form), m_form(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.drawPixmap(0, 0, m_form->palettePixmap());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_form->pic_MouseMove(forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
    }
    void mouseDoubleClickEvent(QMouseEvent *) override { m_form->pic_DblClick(); }

private:
    frmColor *m_form;
};
} // namespace

frmColor::frmColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Select Color"));
    resize(Px(10275), Px(8160));
    pic = new Palette(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setGeometry(Px(82), Px(15), Px(10155), Px(8055));
    shp = new QFrame(pic);
    shp->setFrameShape(QFrame::Box);
    shp->setLineWidth(2);
    shp->setStyleSheet(QStringLiteral("QFrame { border: 2px solid white; background: transparent; }"));
    shp->hide();
    const auto button = [this](const QString &caption, const QString &tip, double left, double width) {
        auto *b = new QPushButton(caption, this);
        b->setToolTip(tip);
        b->setGeometry(Px(left), Px(7500), Px(width), Px(460));
        b->setAutoDefault(false);
        return b;
    };
    cmdName = button(QStringLiteral(" Get Name"), QStringLiteral("Get Color alias"), 8115, 555);
    cmdCode = button(QStringLiteral(" Get RGB"), QStringLiteral("Get color RGB"), 8730, 555);
    cmdCancel = button(QStringLiteral("Cancel"), QString(), 6360, 1020);
    cmdOther = button(QStringLiteral("More..."), QStringLiteral("Color Dialog"), 9375, 630);
    cmdName->setEnabled(false);
    cmdCode->setEnabled(false);
    cmdFind = new LvButton(this);
    cmdFind->ToolTip(QStringLiteral("Find Color"));
    cmdFind->Caption(QStringLiteral("Find"));
    cmdFind->setGeometry(Px(7440), Px(7500), Px(555), Px(460));
    tmr = new QTimer(this);
    tmr->setInterval(200);
    tmr->setSingleShot(true);

    connect(cmdName, &QPushButton::clicked, this, &frmColor::cmdName_Click);
    connect(cmdCode, &QPushButton::clicked, this, &frmColor::cmdCode_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmColor::cmdCancel_Click);
    connect(cmdFind, &LvButton::Click, this, &frmColor::cmdFind_Click);
    connect(tmr, &QTimer::timeout, this, &frmColor::tmr_Timer);
    // Every child widget made above passes its keys to formKey, so typing works wherever the focus
    // is.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QString frmColor::Display()
{
    mResult.clear();
    NameTag.clear();
    CodeTag.clear();
    modal::ShowModal(this);
    return mResult;
}

void frmColor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The palette is drawn after the dialog first shows, when the single-shot timer fires.
    tmr->start();
}

void frmColor::tmr_Timer()
{
    tmr->stop();
    mColorList = ColorList();
    mCellW = CellW;
    mCellH = CellH;
    const QStringList all = mColorList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // The pixmap is eight cells wide with enough rows for all items, rounded up: 20 items give 3
    // rows.
    m_palette = QPixmap(Px(8 * CellW) + 1, Px(((all.size() + 7) / 8) * CellH) + 1);
    m_palette.fill(pic->palette().color(QPalette::Window));
    QPainter p(&m_palette);
    int x = 0;
    int y = 0;
    for (const QString &item : all) {
        // Each cell's pixel size comes from the difference of its converted edges, so rounding
        // leaves no gaps between cells.
        const QRect box(Px(x), Px(y), Px(x + CellW) - Px(x), Px(y + CellH) - Px(y));
        p.fillRect(box, HexToColor(item.mid(item.indexOf(QLatin1Char(',')) + 1)));
        p.setPen(Qt::black);
        p.drawRect(box);
        x += CellW;
        if (x / CellW == 8) {
            x = 0;
            y += CellH;
        }
    }
    p.end();
    pic->update();
}

void frmColor::pic_MouseMove(double x, double y)
{
    const int c = int(x / CellW);
    const int r = int(y / CellH);
    if (x < 0 || y < 0)
        return;
    // The highlight follows the mouse even over an empty cell, where the tags keep the last real
    // swatch.
    shp->setGeometry(Px(double(CellW) * c), Px(double(CellH) * r), Px(CellW), Px(CellH));
    if (shp->isHidden()) {
        shp->show();
        // The answer buttons are enabled only after the first move, so a name or code is always
        // stored before they can be used.
        cmdName->setEnabled(true);
        cmdCode->setEnabled(true);
    }
    // Columns past 7 find nothing; the 1 is added because ItemAt counts from 1.
    const QString item = c <= 7 ? ItemAt(8 * r + c + 1) : QString();
    if (item.isEmpty())
        return;
    setWindowTitle(item);
    const qsizetype comma = item.indexOf(QLatin1Char(','));
    NameTag = item.left(comma);
    CodeTag = item.mid(comma + 1);
}

void frmColor::pic_DblClick()
{
    if (cmdName->isEnabled())
        cmdName_Click();
}

void frmColor::cmdName_Click()
{
    mResult = QLatin1Char('"') + NameTag + QLatin1Char('"');
    hide();
    done(1);
}

void frmColor::cmdCode_Click()
{
    mResult = QStringLiteral("\"#") + CodeTag + QLatin1Char('"');
    hide();
    done(1);
}

void frmColor::cmdCancel_Click()
{
    mResult.clear();
    hide();
    done(0);
}

void frmColor::cmdFind_Click()
{
    const QString text = modal::InputBox(QStringLiteral("Input substring to search"), QStringLiteral("Color search"));
    if (text.isEmpty())
        return;
    const QString hits = SearchHits(text);
    if (hits.isEmpty())
        return;
    const QString answer = RURereza::ShowPopupMenu(hits, false);
    bool ok = false;
    const int chosen = answer.trimmed().toInt(&ok);
    if (!ok || chosen < 1)
        return;
    const int k = HitIndex(text, chosen);
    if (k < 0)
        return;
    // A table position is turned into a point 10 twips inside its cell. For k = 10 this gives row
    // 1 and 2 cells plus 10 twips across, which pic_MouseMove maps to ItemAt(11), item 10 of the
    // table.
    const double at = double(CellW) * k + 10;
    const int r = int(at / (8.0 * CellW));
    pic_MouseMove(at - 8.0 * CellW * r, double(CellH) * r + 10);
}

bool frmColor::formKey(QKeyEvent *event)
{
    const int key = event->key();
    // Escape returns false and is left to keyPressEvent, which cancels.
    if (key == Qt::Key_Escape)
        return false; // the cancel button takes it
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdName->isEnabled()) {
        cmdName_Click();
        return true;
    }
    if (event->text().isEmpty() && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false; // shift, arrows and the like type nothing
    // Any other key that types a character opens the search.
    cmdFind_Click();
    return true;
}

bool frmColor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && formKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmColor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    if (!formKey(event))
        QDialog::keyPressEvent(event);
}
