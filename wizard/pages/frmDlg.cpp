#include "wizard/pages/frmDlg.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "wizard/pages/PageButtons.h"
#include "wizard/pages/PageCombos.h"
#include "wizard/pages/PageLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace orvane::pages {

namespace {
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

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

// Calls f with the control as the list kind it is (combo, list box or rich list); none for other controls.
template <typename R, typename F>
R OnListKind(QWidget *w, R none, F f)
{
    if (auto *combo = qobject_cast<PageCombo *>(w))
        return f(combo);
    if (auto *box = qobject_cast<PageListBox *>(w))
        return f(box);
    if (auto *rich = qobject_cast<PageRichList *>(w))
        return f(rich);
    return none;
}

} // namespace

frmDlg::frmDlg(const BuiltPage &page, const PageLayout &layout, bool lastPage, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDlg"));
    setWindowTitle(page.title);
    setFixedSize(Px(layout.windowWidth), Px(layout.windowHeight + 50));

    pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setGeometry(0, 0, Px(layout.pageRight), Px(layout.picHeight));
    if (page.backColor != 0) {
        Paint(this, page.backColor, -1);
        Paint(pic, page.backColor, -1);
    }
    QWidget *content = new QWidget(pic);
    content->setGeometry(0, 0, Px(layout.pageRight), Px(std::max<double>(page.pageBottom + 500, layout.picHeight)));
    for (const PageControl &c : page.controls) {
        QWidget *w = makeControl(c);
        w->setParent(content);
        place(w, c.left, c.top, c.width, c.height);
        w->setVisible(c.visible);
        Paint(w, c.backColor, c.foreColor);
        w->setEnabled(c.enabled);
        if (c.bold || c.fontSize > 0 || !c.fontName.isEmpty()) {
            QFont f = w->font();
            if (c.bold)
                f.setBold(true);
            if (c.fontSize > 0)
                f.setPointSize(c.fontSize);
            if (!c.fontName.isEmpty())
                f.setFamily(c.fontName);
            w->setFont(f);
        }
        relayEvents(w);
        if (!c.name.isEmpty()) {
            w->setObjectName(c.name);
            m_controls.insert(c.name, w);
        }
    }

    vs = new QScrollBar(Qt::Vertical, this);
    vs->setObjectName(QStringLiteral("vs"));
    place(vs, layout.scrollLeft, 0, 255, layout.scrollHeight);
    vs->setVisible(layout.scrollVisible);
    vs->setMaximum(layout.scrollMax);
    vs->setPageStep(layout.scrollLarge);
    vs->setSingleStep(layout.scrollSmall);
    connect(vs, &QScrollBar::valueChanged, content, [content](int v) { content->move(0, -Px(v)); });

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    place(line, 10, layout.buttonRowTop, layout.windowWidth - 20, 30);

    auto button = [this, &layout](const QString &name, const QString &caption, double left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        place(b, left, layout.buttonTop, 1095, 375);
        return b;
    };
    cmdCancel = button(QStringLiteral("cmdCancel"), tr("Cancel"), 120);
    cmdPrev = button(QStringLiteral("cmdPrev"), tr("< Back"), layout.prevLeft);
    cmdNext = button(QStringLiteral("cmdNext"), page.nextCaption.isEmpty() ? (lastPage ? tr("Finish") : tr("Next >"))
                                                                            : page.nextCaption,
                     layout.nextLeft);
    cmdNext->setDefault(true);
    cmdPrev->setEnabled(page.previousEnabled);
    cmdNext->setVisible(!page.nextHidden);
    cmdPrev->setVisible(!page.prevHidden);
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("combo"));
    place(combo, layout.comboLeft, layout.buttonTop, 2700, 315);
    combo->setVisible(combo->count() > 0);
    cmdHelp = new QPushButton(QStringLiteral("?"), pic);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    place(cmdHelp, layout.helpLeft, layout.helpTop, 225, 225);
    cmdHelp->setVisible(page.helpText.size() >= 2);
    cmdHelp->setToolTip(page.helpText);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { finish(QStringLiteral("0")); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { finish(QStringLiteral("1")); });
    connect(cmdNext, &QPushButton::clicked, this, &frmDlg::next);

    m_mustModify = page.mustModifyList.split(QChar(2), Qt::SkipEmptyParts);
    if (page.mustModifyList.size() > 1) {
        cmdNext->setEnabled(false);
        for (const QString &name : std::as_const(m_mustModify))
            if (QWidget *w = m_controls.value(name))
                w->installEventFilter(this);
    }
}

void frmDlg::place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(Px(left), Px(top), std::max(1, Px(width)), std::max(1, Px(height)));
}

QWidget *frmDlg::makeControl(const PageControl &c)
{
    const QString &k = c.typeCode;
    if (k == QLatin1String("TEXT")) {
        const QString tag = c.tag.section(QChar(3), 0, 0);
        if (!tag.isEmpty() && tag != QLatin1String("Me") && !tag.startsWith(QLatin1Char('(')))
            m_tags.append({c.name, tag});
        if (c.lines > 1) {
            auto *e = new QPlainTextEdit(c.text);
            e->setReadOnly(c.locked);
            return e;
        }
        auto *e = new QLineEdit(c.text);
        e->setReadOnly(c.locked);
        const QString kind = c.onArray ? c.tag.section(QChar(3), 1).toUpper() : QString();
        // Typing filters of the input kinds: a number (a minus only first) or the digits and separators of a date.
        if (kind == QLatin1String("N"))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), e));
        else if (kind == QLatin1String("D"))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}([./-][0-9]{0,4}){0,2}")), e));
        return e;
    }
    if (k == QLatin1String("RADI") || k == QLatin1String("OPTI")) {
        auto *b = new QRadioButton(c.caption);
        b->setChecked(c.text.startsWith(QLatin1Char('T'), Qt::CaseInsensitive));
        return b;
    }
    if (k == QLatin1String("CHEC")) {
        auto *b = new QCheckBox(c.caption);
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
    return new QLabel(c.caption);
}

void frmDlg::relayEvents(QWidget *w)
{
    if (auto *b = qobject_cast<PageButton *>(w)) {
        connect(b, &PageButton::closePage, this, &frmDlg::finish);
        connect(b, &PageButton::pageEvent, this, &frmDlg::FormEvent);
    } else if (auto *b = qobject_cast<PageCombo *>(w)) {
        connect(b, &PageCombo::pageEvent, this, &frmDlg::FormEvent);
    } else if (auto *l = qobject_cast<PageRichList *>(w)) {
        connect(l, &PageRichList::pageEvent, this, &frmDlg::FormEvent);
    }
}

QString frmDlg::value(const QString &name) const
{
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *b = qobject_cast<QRadioButton *>(w))
        return b->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    if (auto *b = qobject_cast<QCheckBox *>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return OnListKind(w, QString(), [](auto *list) { return list->value(); });
}

int frmDlg::listIndex(const QString &name) const
{
    return OnListKind(m_controls.value(name), -1, [](auto *list) { return list->listIndex(); });
}

QString frmDlg::listItem(const QString &name) const
{
    if (auto *l = qobject_cast<PageRichList *>(m_controls.value(name)))
        return l->listItem();
    return {};
}

void frmDlg::setListIndex(const QString &name, int index)
{
    QWidget *w = m_controls.value(name);
    if (auto *b = qobject_cast<PageCombo *>(w))
        b->setListIndex(index);
    else if (auto *l = qobject_cast<PageListBox *>(w))
        l->setListIndex(index);
}

void frmDlg::setValue(const QString &name, const QString &value)
{
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setPlainText(value);
    else if (auto *b = qobject_cast<QRadioButton *>(w))
        b->setChecked(value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    else if (auto *b = qobject_cast<QCheckBox *>(w))
        b->setChecked(value == QLatin1String("1"));
    else if (auto *b = qobject_cast<QComboBox *>(w))
        b->setEditText(value);
}

bool frmDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_mustModify.isEmpty()) {
        m_mustModify.clear();
        cmdNext->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDlg::next()
{
    for (const auto &[name, message] : std::as_const(m_tags)) {
        if (!value(name).isEmpty())
            continue;
        modal::MsgBox(message, modal::vbExclamation);
        if (QWidget *w = m_controls.value(name))
            w->setFocus();
        return;
    }
    finish(QStringLiteral("2"));
}

void frmDlg::finish(const QString &word)
{
    m_answer = m_mustModify.isEmpty() ? word : QStringLiteral("0");
    done(word == QLatin1String("0") ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace orvane::pages
