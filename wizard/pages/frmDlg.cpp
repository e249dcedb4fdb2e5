/*
 * Builds one wizard page as a dialog out of a BuiltPage and its PageLayout. The constructor turns
 * each control description into a widget on a content widget, which the vertical scroll bar moves.
 * It then registers the widget by name or by array element, so that Control and Element can hand
 * the page value functions a port for it. Clicks on tagged controls go through ElementClick,
 * btn_Click and lblRef_Click. These open a shell target, emit FormEvent, or pass a word to finish,
 * which stores m_answer and ends the dialog. Key presses reach pageKey through the event filter
 * installed on every child. m_eventsOn gates every event: Activate and window activation set it,
 * and closing clears it.
 */
#include "wizard/pages/frmDlg.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Shell.h"
#include "wizard/pages/PageButtons.h"
#include "wizard/pages/PageCombos.h"
#include "wizard/pages/PageLists.h"
#include "wizard/pages/PageMasks.h"
#include "wizard/pages/PageShapes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <cmath>
#include <limits>
#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

// Used when the script file cannot be opened in the text editor.
Q_LOGGING_CATEGORY(lcPageWindow, "orvane.pages.window")

namespace orvane::pages {

namespace {
// Layout values in this file are in twips; each position and size goes through this before
// reaching Qt.
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

// -1 leaves that side as it is; a back colour also turns on auto fill, since without it the Window
// colour is not drawn behind the widget.
void Paint(QWidget *w, qint32 back, qint32 fore)
{
    QPalette pal = w->palette();
    if (back != -1) {
        pal.setColor(QPalette::Window, forms::ToQColor(forms::Color(back)));
        pal.setColor(QPalette::Base, forms::ToQColor(forms::Color(back)));
        pal.setColor(QPalette::Button, forms::ToQColor(forms::Color(back)));
        w->setAutoFillBackground(true);
    }
    if (fore != -1) {
        pal.setColor(QPalette::WindowText, forms::ToQColor(forms::Color(fore)));
        pal.setColor(QPalette::Text, forms::ToQColor(forms::Color(fore)));
    }
    w->setPalette(pal);
}

// Returns early when nothing is asked, so the widget keeps inheriting its parent's font; bold and
// underline are only switched on, never off, and a size of 0 or less keeps the current size.
void ApplyFont(QWidget *w, const PageControl &c)
{
    if (!c.bold && !c.underline && c.fontName.isEmpty() && c.fontSize <= 0)
        return;
    QFont f = w->font();
    if (c.bold)
        f.setBold(true);
    if (c.underline)
        f.setUnderline(true);
    if (!c.fontName.isEmpty())
        f.setFamily(c.fontName);
    if (c.fontSize > 0)
        f.setPointSize(c.fontSize);
    w->setFont(f);
}

// The named box of a text box shown on a "tbx" element: hidden, it holds the text the page's values were
// read into. Text put back before the page shows (after Previous) goes to the element too, so the user
// sees it again.
class HiddenBox : public PageControlPort {
public:
    // editor is the port of the "tbx" element that shows the text; window is the page, whose
    // visibility decides whether SetText reaches the editor.
    HiddenBox(QString text, PageControlPort *editor, const QWidget *window)
        : m_text(std::move(text)), m_editor(editor), m_window(window)
    {
    }
    bool Text(QString &text) const override
    {
        text = m_text;
        return true;
    }
    // While the page is on screen only the hidden text changes, and the element keeps what the
    // user typed.
    bool SetText(const QString &text) override
    {
        m_text = text;
        if (m_editor && !m_window->isVisible())
            m_editor->SetText(text);
        return true;
    }
    // portByName swaps a hidden box for this, so scripts read and set the element the user edits
    // rather than the recorded text.
    PageControlPort *editor() const { return m_editor; }

private:
    QString m_text;
    PageControlPort *m_editor;
    const QWidget *m_window;
};
} // namespace

frmDlg::frmDlg(const BuiltPage &page, const PageLayout &layout, bool lastPage, QWidget *parent)
    : QDialog(parent)
    , boxArrayMap(page.boxArrayMap)
{
    setObjectName(QStringLiteral("frmDlg"));
    setWindowTitle(page.title);
    // The window is 50 twips taller than the layout height; m_helpHeight repeats that sum.
    setFixedSize(Px(layout.windowWidth), Px(layout.windowHeight + 50));
    pageName = page.pageName;
    txtInfo = page.controlList;

    // pic is the fixed page area; m_content inside it holds the controls and is moved by the
    // scroll bar.
    pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setGeometry(0, 0, Px(layout.pageRight), Px(layout.picHeight));
    if (page.backColor != 0) {
        Paint(this, page.backColor, -1);
        Paint(pic, page.backColor, -1);
    }
    m_content = new QWidget(pic);
    // At least as tall as the page area, and 500 twips below the lowest control: pageBottom 6000
    // with picHeight 4000 gives 6500 twips.
    m_content->setGeometry(0, 0, Px(layout.pageRight), Px(std::max<double>(page.pageBottom + 500, layout.picHeight)));
    img = new QLabel(m_content);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    place(img, 75, 100, page.pictureWidth, page.pictureHeight);
    img->setVisible(!page.picturePath.isEmpty());
    if (!page.picturePath.isEmpty())
        img->setPixmap(QPixmap(page.picturePath)); // a picture that does not load leaves the image empty
    for (const PageControl &c : page.controls) {
        QWidget *w = makeControl(c);
        // An option button moved into a frame counts from the frame's corner and takes none of its caption's font.
        QWidget *container = c.container.isEmpty() ? m_content : m_controls.value(c.container, m_content);
        w->setParent(container);
        if (container != m_content) {
            if (!c.bold) {
                QFont plain = w->font();
                plain.setBold(false);
                w->setFont(plain);
            }
            // The frame's text colours would otherwise pass to its members; this runs before
            // Paint, so a control's own fore colour still wins.
            QPalette own = w->palette();
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                own.setColor(role, m_content->palette().color(role));
            w->setPalette(own);
        }
        place(w, c.left, c.top, c.width, c.height);
        w->setVisible(c.visible);
        // A line is one pixel high and shows its fore colour as its background; shapes get no
        // palette here.
        if (c.typeCode == QLatin1String("LINE")) {
            w->resize(w->width(), 1);
            Paint(w, c.foreColor, -1);
        } else if (c.typeCode != QLatin1String("SHAP")) {
            Paint(w, c.backColor, c.foreColor);
        }
        w->setEnabled(c.enabled);
        ApplyFont(w, c);
        // Only one sizing rule applies: autoSize takes the caption's size, several lines wrap, a
        // plain LABE is widened but never narrowed, and check and option buttons are made at least
        // as tall as their size hint.
        auto *label = qobject_cast<QLabel *>(w);
        if (label && c.autoSize) {
            label->resize(label->sizeHint()); // takes the size of its caption in its own font
        } else if (label && c.lines > 1) {
            label->setWordWrap(true);
        } else if (label && c.typeCode == QLatin1String("LABE")) {
            label->resize(std::max(label->width(), label->sizeHint().width()), label->height()); // fits its caption
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            w->resize(w->width(), std::max(w->height(), w->sizeHint().height()));
        }
        // Option buttons are grouped by container name, so each frame forms its own exclusive
        // group and all loose buttons share the group under the empty name.
        if (auto *option = qobject_cast<QRadioButton *>(w)) {
            QButtonGroup *&group = m_groups[c.container];
            if (!group)
                group = new QButtonGroup(this);
            group->addButton(option);
        }
        // Kept in page order; Activate focuses the first visible, enabled one.
        if (c.typeCode == QLatin1String("TEXT"))
            m_textBoxes << w;
        if (auto *b = qobject_cast<QPushButton *>(w))
            b->setAutoDefault(false); // Enter is the page's key, not the focused button's
        // A negative or already taken element index skips the rest: the box gets no name, no event
        // relays and no place among the page's controls.
        if (c.typeCode == QLatin1String("TEXT") && c.onArray) {
            // The box itself stays hidden; its element shows the text and takes part in the checks.
            if (!LoadElement(c.array, c.element, w))
                continue;
            // The hidden box starts with the control's recorded text; its editor is the element
            // widget's port.
            m_hiddenBoxes.push_back(std::make_unique<HiddenBox>(c.text, PortOf(w, m_ports), this));
            // The first box of a name keeps it; later boxes of that name stay reachable only as
            // elements.
            if (!m_named.contains(c.name)) {
                m_named.insert(c.name, m_hiddenBoxes.back().get());
                m_controls.insert(c.name, w);
                w->setObjectName(c.name);
            }
        } else if (!c.array.isEmpty()) {
            // Other array elements are also registered under the name before "&" in
            // "(NAME&index)", so values recorded under that name find them again.
            LoadElement(c.array, c.element, w, PlainName(c.name));
        } else if (!c.name.isEmpty()) {
            AddControl(c.name, w);
        }
        relayEvents(w, c);
        // m_controlSet is what controlOf climbs up to.
        m_controlSet.insert(w);
    }

    vs = new QScrollBar(Qt::Vertical, this);
    vs->setObjectName(QStringLiteral("vs"));
    place(vs, layout.scrollLeft, 0, 255, layout.scrollHeight);
    vs->setVisible(layout.scrollVisible);
    vs->setMaximum(layout.scrollMax);
    vs->setPageStep(layout.scrollLarge);
    vs->setSingleStep(layout.scrollSmall);
    // The scroll value is in twips: a value of 1500 moves the content up by Px(1500) pixels.
    connect(vs, &QScrollBar::valueChanged, m_content, [this](int v) { m_content->move(0, -Px(v)); });

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    place(line, 10, layout.buttonRowTop, layout.windowWidth - 20, 30);

    // Every page button is 1095 by 375 twips on the layout's button row.
    auto button = [this, &layout](const QString &name, const QString &caption, double left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        place(b, left, layout.buttonTop, 1095, 375);
        return b;
    };
    cmdCancel = button(QStringLiteral("cmdCancel"), tr("Cancel"), 120);
    cmdPrev = button(QStringLiteral("cmdPrev"), tr("< Back"), layout.prevLeft);
    // The page's own caption wins; otherwise the last page shows Finish and the others Next.
    cmdNext = button(QStringLiteral("cmdNext"), page.nextCaption.isEmpty() ? (lastPage ? tr("Finish") : tr("Next >"))
                                                                            : page.nextCaption,
                     layout.nextLeft);
    // keyPressEvent keeps QDialog from pressing the default button; pageKey clicks cmdNext on
    // Enter instead.
    cmdNext->setDefault(true);
    cmdPrev->setEnabled(page.previousEnabled);
    cmdNext->setVisible(!page.nextHidden);
    cmdPrev->setVisible(!page.prevHidden);
    // A new combo has no items, so it starts hidden; Activate hides it again if it is still empty
    // when the page shows.
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("combo"));
    place(combo, layout.comboLeft, layout.buttonTop, 2700, 315);
    combo->setVisible(combo->count() > 0);
    // The help button sits on pic, not on the content, so it stays put while the page scrolls.
    cmdHelp = new QPushButton(QStringLiteral("?"), pic);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    place(cmdHelp, layout.helpLeft, layout.helpTop, 225, 225);
    // The help button shows only for help texts of two or more characters.
    cmdHelp->setVisible(page.helpText.size() >= 2);
    txtHelp = new QPlainTextEdit(QString(page.helpText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    // The context menu is off because a right click closes the help (see eventFilter).
    txtHelp->setContextMenuPolicy(Qt::NoContextMenu);
    txtHelp->hide();
    m_helpHeight = layout.windowHeight + 50;
    connect(cmdHelp, &QPushButton::clicked, this, &frmDlg::ShowHelp);

    // Cancel ends with "0", Back with "1"; Next runs its checks and then ends with "2".
    connect(cmdCancel, &QPushButton::clicked, this, [this] { finish(QStringLiteral("0")); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { finish(QStringLiteral("1")); });
    connect(cmdNext, &QPushButton::clicked, this, &frmDlg::next);

    // The list is split on character 2, e.g. "\2txtA\2txtB" gives txtA and txtB; Next stays
    // disabled until pageKey sees a key in one of them or in a "tbx" element.
    if (page.mustModifyList.size() > 1) {
        m_mustModify = page.mustModifyList.split(QChar(2), Qt::SkipEmptyParts);
        if (m_mustModify.isEmpty())
            m_mustModify << QString(); // only separators: no control can clear it
        cmdNext->setEnabled(false);
    }
    // The page sees the keys of its controls before they do.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

frmDlg::~frmDlg() = default;

double frmDlg::TextWidth(const QString &text)
{
    return forms::PixelsToTwips(std::ceil(QFontMetricsF(QApplication::font("QLabel")).horizontalAdvance(text)));
}

double frmDlg::BoldTextWidth(const QString &text)
{
    QFont bold = QApplication::font("QLabel");
    bold.setBold(true);
    return forms::PixelsToTwips(std::ceil(QFontMetricsF(bold).horizontalAdvance(text)));
}

// Width and height are kept at 1 pixel or more, so a control of a few twips that rounds to 0 still
// gets a geometry.
void frmDlg::place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(Px(left), Px(top), std::max(1, Px(width)), std::max(1, Px(height)));
}

// The first holder of a name keeps it: empty names and names already in m_controls or m_named
// return false and register nothing.
bool frmDlg::AddControl(const QString &name, QWidget *widget)
{
    if (name.isEmpty() || m_controls.contains(name) || m_named.contains(name))
        return false;
    if (!widget->parent())
        widget->setParent(m_content);
    widget->setObjectName(name);
    m_controls.insert(name, widget);
    m_nameOf.insert(widget, name);
    m_named.insert(name, PortOf(widget, m_ports));
    return true;
}

// Elements are keyed by ElementKey; a negative index or a key already held returns false. The
// object name is array, "_" and index, e.g. "chk_3", unless the plain name replaces it.
bool frmDlg::LoadElement(const QString &array, int index, QWidget *widget, const QString &plainName)
{
    const QString key = ElementKey(array, index);
    if (index < 0 || m_elements.contains(key))
        return false;
    if (!widget->parent())
        widget->setParent(m_content);
    widget->setObjectName(array + QLatin1Char('_') + QString::number(index));
    m_elements.insert(key, widget);
    if (array == QLatin1String("tbx"))
        m_boxElements.insert(widget);
    // Values recorded under the plain name find the element again after Previous; the name is its object
    // name too, so that what finds controls by name finds it.
    if (!plainName.isEmpty() && !m_named.contains(plainName)) {
        m_named.insert(plainName, PortOf(widget, m_ports));
        m_controls.insert(plainName, widget);
        m_nameOf.insert(widget, plainName);
        widget->setObjectName(plainName);
    }
    return true;
}

// An unknown name gives nullptr.
PageControlPort *frmDlg::Control(const QString &name)
{
    return m_named.value(name);
}

// Ports come from PortOf and are cached in m_ports, keyed by widget.
PageControlPort *frmDlg::Element(const QString &array, int index)
{
    return PortOf(m_elements.value(ElementKey(array, index)), m_ports);
}

// Only tags starting with "(" raise an event, named by the rest: "(chkAll" emits
// FormEvent("chkAll").
void frmDlg::ElementClick(const QString &tag)
{
    if (!m_eventsOn)
        return;
    if (tag.startsWith(QLatin1Char('(')))
        MakeEvent(tag.mid(1));
}

// Character 1 opens the rest through the shell, "(" raises an event, and any other tag is the
// closing word: "0" rejects the dialog, anything else accepts it.
void frmDlg::btn_Click(const QString &tag)
{
    if (!m_eventsOn)
        return;
    if (tag.startsWith(QChar(1)))
        sys::ShellOpen(tag.mid(1));
    else if (tag.startsWith(QLatin1Char('(')))
        MakeEvent(tag.mid(1));
    else
        finish(tag);
}

// A tag starting with character 1 opens its target and greys the link as visited; any other tag
// raises the event named by the tag minus its first character.
void frmDlg::lblRef_Click(QWidget *link, const QString &tag)
{
    if (!m_eventsOn)
        return;
    if (!tag.startsWith(QChar(1))) {
        MakeEvent(tag.mid(1));
        return;
    }
    sys::ShellOpen(tag.mid(1));
    if (link) {
        QPalette pal = link->palette();
        pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
        link->setPalette(pal);
    }
}

// A tag of just "(" gives an empty name and raises nothing.
void frmDlg::MakeEvent(const QString &name)
{
    if (!name.isEmpty())
        emit FormEvent(name);
}

void frmDlg::CloseDlg(const QString &word)
{
    // The event that asked for it is still running: the page closes once it has returned.
    QMetaObject::invokeMethod(
        this,
        [this, word] { finish(word); },
        Qt::QueuedConnection);
}

// The tag's part before character 3 is the message next() shows when this box is left empty; tags
// that are empty, "Me" or start with "(" set no check.
QWidget *frmDlg::makeTextBox(const PageControl &c)
{
    const QString tag = c.tag.section(QChar(3), 0, 0);
    if (c.lines > 1) {
        auto *e = new QPlainTextEdit(QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        e->setReadOnly(c.locked);
        if (!tag.isEmpty() && tag != QLatin1String("Me") && !tag.startsWith(QLatin1Char('(')))
            m_tags.append({e, tag});
        return e;
    }
    auto *e = new QLineEdit;
    e->setMaxLength(std::numeric_limits<int>::max()); // a page box holds texts of any length
    e->setText(c.text);
    e->setReadOnly(c.locked);
    if (!tag.isEmpty() && tag != QLatin1String("Me") && !tag.startsWith(QLatin1Char('(')))
        m_tags.append({e, tag});
    // Only array boxes read a mask kind, the tag's part after character 3: "d" or "D" is a date,
    // "n" or "N" a number.
    const QString kind = c.onArray ? c.tag.section(QChar(3), 1).toUpper() : QString();
    // The input masks run after each change the user makes; setting the text from here makes no new edit.
    if (kind == QLatin1String("D") || kind == QLatin1String("N")) {
        const bool date = kind == QLatin1String("D");
        connect(e, &QLineEdit::textEdited, e, [this, e, date] {
            const MaskedText m = date ? ApplyDateMask(e->text(), e->cursorPosition(), today())
                                      : ApplyNumberMask(e->text(), e->cursorPosition());
            if (m.text != e->text())
                e->setText(m.text);
            e->setCursorPosition(m.caret);
        });
    }
    return e;
}

// eventFilter treats any widget with the linkTag property as a link.
QWidget *frmDlg::makeLink(const PageControl &c)
{
    auto *link = new QLabel(c.caption);
    link->setCursor(Qt::PointingHandCursor);
    link->setProperty("linkTag", c.tag);
    return link;
}

QWidget *frmDlg::makeImage(const PageControl &c)
{
    auto *image = new QLabel;
    image->setScaledContents(true);
    if (c.border)
        image->setFrameShape(QFrame::Box);
    // A missing file or one that is no picture leaves the image empty.
    QImageReader reader(c.picture);
    const QImage picture = c.picture.isEmpty() ? QImage() : reader.read();
    if (!picture.isNull())
        image->setPixmap(QPixmap::fromImage(picture));
    return image;
}

// Types are four-letter codes; LABE and any code not listed become a plain label with the caption.
QWidget *frmDlg::makeControl(const PageControl &c)
{
    const QString &k = c.typeCode;
    if (k == QLatin1String("TEXT"))
        return makeTextBox(c);
    if (k == QLatin1String("RADI") || k == QLatin1String("OPTI")) {
        auto *b = new QRadioButton(c.caption);
        // An option button is selected when its text starts with T in either case, as "True" does.
        b->setChecked(c.text.startsWith(QLatin1Char('T'), Qt::CaseInsensitive));
        return b;
    }
    if (k == QLatin1String("CHEC")) {
        auto *b = new QCheckBox(c.caption);
        // A check box is ticked by "1" or by text starting with T; any other text leaves it clear.
        b->setChecked(c.text == QLatin1String("1") || c.text.startsWith(QLatin1Char('T'), Qt::CaseInsensitive));
        return b;
    }
    if (k == QLatin1String("BUTT"))
        return new PageButton(c);
    if (k == QLatin1String("COMM"))
        return new QPushButton(c.caption);
    if (k == QLatin1String("COMB"))
        return new PageCombo(c);
    if (k == QLatin1String("LIST"))
        return new PageListBox(c);
    if (k == QLatin1String("MLIS"))
        return new PageRichList(c);
    if (k == QLatin1String("HREF"))
        return makeLink(c);
    if (k == QLatin1String("IMAG"))
        return makeImage(c);
    if (k == QLatin1String("FRAM"))
        return new QGroupBox(c.caption);
    if (k == QLatin1String("SHAP"))
        return new PageShape(c);
    if (k == QLatin1String("LINE")) {
        auto *line = new QFrame;
        line->setAutoFillBackground(true);
        return line;
    }
    return new QLabel(c.caption);
}

// "(chkA&3)" gives "chkA"; a name without both parentheses, such as "(chkA", is returned
// unchanged.
QString frmDlg::PlainName(const QString &name)
{
    if (!name.startsWith(QLatin1Char('(')) || !name.endsWith(QLatin1Char(')')))
        return name;
    return name.mid(1, name.size() - 2).section(QLatin1Char('&'), 0, 0);
}

PageControlPort *frmDlg::portByName(const QString &name)
{
    PageControlPort *port = Control(PlainName(name));
    if (auto *box = dynamic_cast<HiddenBox *>(port))
        port = box->editor();
    return port;
}

// PageButton clicks always go to btn_Click; other controls relay only when their tag starts with
// "(".
void frmDlg::relayEvents(QWidget *w, const PageControl &c)
{
    const QString tag = c.tag;
    if (qobject_cast<PageButton *>(w)) {
        w->setProperty("Tag", tag); // MODIFY( finds a button by its tag
        connect(qobject_cast<PageButton *>(w), &QPushButton::clicked, this, [this, tag] { btn_Click(tag); });
        return;
    }
    if (!tag.startsWith(QLatin1Char('(')))
        return;
    if (auto *l = qobject_cast<PageRichList *>(w)) {
        // A rich list raises the tag's event on click, "DBL_" plus the name on double click, and
        // "DB_", the name, "," and the searched text on a search.
        connect(l, &ucListBox::Click, this, [this, tag] { ElementClick(tag); });
        connect(l, &ucListBox::DblClick, this, [this, tag] {
            if (m_eventsOn)
                MakeEvent(QStringLiteral("DBL_") + tag.mid(1));
        });
        // The list's database search: the name, "," and the text searched for.
        connect(l, &ucListBox::DBSearch, this, [this, tag](const QString &text) {
            if (m_eventsOn)
                MakeEvent(QStringLiteral("DB_") + tag.mid(1) + QLatin1Char(',') + text);
        });
    }
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        connect(b, &QAbstractButton::clicked, this, [this, tag] { ElementClick(tag); });
    else if (auto *b = qobject_cast<QComboBox *>(w))
        connect(b, &QComboBox::activated, this, [this, tag] { ElementClick(tag); });
}

// The first answer wins: a rich list's value, then a numbered combo's item data, then the text,
// then the check or option value; an unknown name gives "".
QString frmDlg::value(const QString &name)
{
    PageControlPort *port = portByName(name);
    QString text;
    if (!port)
        return text;
    if (port->GetValue(text))
        return text;
    int index = -1;
    // A combo whose tool tip is a single space reads as item data: with index 2 chosen and data 17
    // it gives "17", and with nothing chosen it gives "".
    if (port->ToolTipText() == QLatin1String(" ") && port->ListIndex(index)) {
        // A numbered combo reads as its chosen item's number.
        qint64 data = 0;
        return index >= 0 && port->ItemData(index, data) ? QString::number(data) : QString();
    }
    if (port->Text(text) || port->Value(text))
        return text;
    return {};
}

int frmDlg::listIndex(const QString &name)
{
    PageControlPort *port = portByName(name);
    int index = -1;
    if (!port || !port->ListIndex(index))
        return -1;
    // A rich list's index counts from 1, so one is taken off to count from 0 like the other lists;
    // -1 means none or a refused read.
    return dynamic_cast<PageRichList *>(port) ? index - 1 : index;
}

// Only rich lists have an item; it is the row at the current index, read through List.
QString frmDlg::listItem(const QString &name)
{
    PageControlPort *port = portByName(name);
    int index = 0;
    QString item;
    if (port && dynamic_cast<PageRichList *>(port) && port->ListIndex(index) && port->List(index, item))
        return item;
    return {};
}

void frmDlg::setListIndex(const QString &name, int index)
{
    if (PageControlPort *port = portByName(name))
        port->SetListIndex(index);
}

// Climbs from an inner widget, such as a combo's own edit, to the registered page control;
// reaching the dialog gives nullptr.
QWidget *frmDlg::controlOf(QWidget *widget) const
{
    while (widget && widget != this && !m_controlSet.contains(widget))
        widget = widget->parentWidget();
    return widget == this ? nullptr : widget;
}

bool frmDlg::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    const bool inHelp = w == txtHelp || txtHelp->isAncestorOf(w);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Once, at the control that has the focus (or, with none, at the control the key was sent to).
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() != this)
            focus = nullptr;
        // The filter sits on every widget, so an unhandled key that passes up to a parent would be
        // seen again; only the focus widget's call, or with no focus a control, the dialog or the
        // help, goes on.
        if (focus ? w != focus : (controlOf(w) != w && w != this && !inHelp))
            break;
        if (pageKey(static_cast<QKeyEvent *>(event), w))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // The right button's press is swallowed and its release closes the help, so the help never
        // reacts to it.
        if (inHelp && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (inHelp && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            HideHelp();
            return true;
        }
        // The link acts only when the left button is released inside it, so dragging off the link
        // cancels the click.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && w->property("linkTag").isValid()
            && w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            lblRef_Click(w, w->property("linkTag").toString());
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or a popup keeps the help open; any other focus change
        // closes it.
        if (w == txtHelp && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            HideHelp();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmDlg::pageKey(QKeyEvent *e, QWidget *focus)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QWidget *control = controlOf(focus);
    const bool inList = qobject_cast<PageRichList *>(control) != nullptr;
    switch (e->key()) {
    case Qt::Key_F1:
        // Modifiers must match exactly: Ctrl+Shift+F1 neither edits nor copies.
        if (mods == Qt::ControlModifier) {
            EditScript();
            return true;
        }
        if (mods == Qt::AltModifier) {
            ScriptNameToClipboard();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A box of several lines keeps Enter for its line breaks.
        if (inList || qobject_cast<QPlainTextEdit *>(control))
            return false;
        // Next is clicked only when visible and enabled; otherwise Enter goes on to the control.
        if (cmdNext->isVisible() && cmdNext->isEnabled()) {
            cmdNext->click();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (inList)
            return false;
        // A first Esc closes an open help; only with no help shown does it cancel the page.
        if (HelpShown())
            HideHelp();
        else
            cmdCancel->click();
        return true;
    default:
        break;
    }
    // Any other key in a listed control or a "tbx" element counts as a change, arrows included,
    // and it enables Next for good.
    if (!m_mustModify.isEmpty() && control
        && (m_boxElements.contains(control) || (m_nameOf.contains(control) && m_mustModify.contains(m_nameOf.value(control))))) {
        m_mustModify.clear();
        cmdNext->setEnabled(true);
    }
    return false;
}

void frmDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc are the page's keys (pageKey); the dialog's own default button and reject stay out.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Runs Activate each time the page is shown, not only the first time.
void frmDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Activate();
}

void frmDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Coming back from a message box is no new activation: the Next check's focus must stay where it put it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_eventsOn = true;
}

// Events are turned off first, so clicks while the page closes raise nothing.
void frmDlg::closeEvent(QCloseEvent *event)
{
    m_eventsOn = false;
    QDialog::closeEvent(event);
}

void frmDlg::Activate()
{
    m_eventsOn = true;
    // A visible scroll bar means the page is taller than the window.
    if (!vs->isHidden())
        move(x(), Px(10)); // a page taller than the window starts at the top of the screen
    for (QWidget *box : std::as_const(m_textBoxes)) {
        if (box->isVisibleTo(this) && box->isEnabled()) {
            box->setFocus();
            break;
        }
    }
    if (combo->count() == 0)
        combo->hide();
}

void frmDlg::ShowHelp()
{
    // The help covers the page area 20 twips in from its corner; its height is the window height
    // less 900 twips, and at least 1 pixel.
    txtHelp->setGeometry(Px(20), Px(20), std::max(1, pic->width() - Px(20)), std::max(1, Px(m_helpHeight - 900)));
    txtHelp->setEnabled(true);
    txtHelp->show();
    txtHelp->raise();
    txtHelp->setFocus();
}

void frmDlg::HideHelp()
{
    txtHelp->hide();
}

bool frmDlg::HelpShown() const
{
    // Uses isHidden, so the help counts as shown while the page window itself is hidden.
    return !txtHelp->isHidden();
}

void frmDlg::EditScript()
{
    // Script names of one character or none are ignored here and in ScriptNameToClipboard.
    if (scriptFile.size() <= 1)
        return;
    QString why;
    if (!sys::OpenInTextEditor(scriptFile, &why))
        qCWarning(lcPageWindow) << "the script file did not open:" << why;
}

void frmDlg::ScriptNameToClipboard()
{
    if (scriptFile.size() <= 1)
        return;
    sys::ClearClipboard();
    sys::SetClipboardText(QStringLiteral("Read_KVScript:") + scriptFile);
    modal::MsgBox(QStringLiteral("FileName saved into Clipboard.\r\nOpen Editor window and press Ctrl-V to open Script text."));
}

// Tagged boxes are checked in creation order; the first empty one shows its message, takes the
// focus, and keeps the page open. Boxes whose port refuses Text are skipped.
void frmDlg::next()
{
    for (const auto &[widget, message] : std::as_const(m_tags)) {
        QString text;
        if (!PortOf(widget, m_ports)->Text(text) || !text.isEmpty())
            continue;
        modal::MsgBox(message, modal::vbExclamation);
        widget->setFocus();
        return;
    }
    finish(QStringLiteral("2"));
}

void frmDlg::finish(const QString &word)
{
    // While the must-modify list is pending, the answer is "0" whatever the word, but the dialog's
    // result still follows the word: finish("1") stores "0" and accepts.
    m_answer = m_mustModify.isEmpty() ? word : QStringLiteral("0");
    done(word == QLatin1String("0") ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace orvane::pages
