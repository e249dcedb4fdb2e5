/*
 * Carries out MODIFY( on a page. SplitModifyArgument cuts the argument into a target and a
 * KEY=value setting. ModifyStoredPage rewrites that key on the control's line inside a page's text
 * in the form dictionary. ModifyShownPage finds the live widget through the page window's registry
 * string, arrays, names or button tags, applies the setting to it and lets it repaint.
 */
#include "wizard/pages/PageModify.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/text/ScriptValues.h"
#include "wizard/core/ScriptStrings.h"
#include "wizard/pages/PageFormat.h"
#include "wizard/pages/PageLists.h"
#include "wizard/pages/frmDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>

namespace orvane::pages {

namespace {

// Marker characters: kC1 brackets a page name in the dictionary and kC2 ends that page's body and
// splits target from setting. kC3 stands for a line break inside a setting, and kC6 quotes a
// value.
const QChar kC1(1), kC2(2), kC3(3), kC6(6);
const QString kCrLf = QStringLiteral("\r\n");
const QString kNotSupported = QStringLiteral("Object doesn't support this property or method");
const QString kBadValue = QStringLiteral("Invalid property value");
const QString kTypeMismatch = QStringLiteral("Type mismatch");

// Where a key stands as an entry of its own: after a comma or a blank; -1 when nowhere.
qsizetype FindKey(const QString &line, const QString &key)
{
    // A match at position 0 is never taken, so the key must follow a comma or a blank. Example:
    // NAME= is found in "TEXT NAME=A" but not in "XNAME=A".
    for (qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(key, at + 1, Qt::CaseInsensitive))
        if (at > 0 && (line.at(at - 1) == QLatin1Char(',') || line.at(at - 1) == QLatin1Char(' ')))
            return at;
    return -1;
}

} // namespace

bool SplitModifyArgument(const QString &argument, QString &target, QString &setting)
{
    const qsizetype at = argument.indexOf(kC2);
    // Fails when there is no separator and also when the target before it is empty.
    if (at < 1)
        return false;
    target = argument.left(at);
    setting = argument.mid(at + 1);
    return true;
}

bool ModifyStoredPage(QString &formDictionary, const QString &target, QString setting, QString &error)
{
    // The page body is split into lines at CRLF, so a line break inside the setting must not reach
    // it.
    setting.replace(kCrLf, QString(kC3));
    const QString upper = target.toUpper();
    const qsizetype dot = upper.indexOf(QLatin1Char('.'));
    // The target must read PAGE.CONTROL with a page name of at least one character.
    if (dot < 1) {
        error = kModifySyntax;
        return false;
    }
    const QString page = upper.left(dot);
    const QString control = upper.mid(dot + 1);
    const QString marker = kC1 + page + kC1;
    const qsizetype start = formDictionary.indexOf(marker);
    // The page's body runs from just after the marker up to the next kC2.
    const qsizetype end = start < 0 ? -1 : formDictionary.indexOf(kC2, start + marker.size());
    if (end < 0) {
        error = QStringLiteral("Dialog not found.");
        return false;
    }
    const qsizetype bodyStart = start + marker.size();
    const QString body = formDictionary.mid(bodyStart, end - bodyStart);

    QString before, line;
    qsizetype at = 0;
    bool found = false;
    // Only lines ending in CRLF are searched; everything after the matching line is kept as it
    // stood.
    for (qsizetype lineEnd = body.indexOf(kCrLf); lineEnd >= 0; lineEnd = body.indexOf(kCrLf, at)) {
        QString collapsed = body.mid(at, lineEnd - at);
        // Lines before the match are written back in this space-compacted form, and so is the
        // matching line.
        script::CompactSpaces(collapsed);
        at = lineEnd + 2;
        QString tight = collapsed;
        // The tightened copy serves only the NAME= lookup; the line that gets edited keeps its
        // spacing around "=".
        script::TightenEquals(tight);
        const QString name = GetKeyValue(tight, QStringLiteral("NAME="));
        // The name must match the control as a whole, ignoring case.
        if (name.size() == control.size() && name.compare(control, Qt::CaseInsensitive) == 0) {
            line = collapsed;
            found = true;
            break;
        }
        before += collapsed + kCrLf;
    }
    if (!found) {
        error = control + QStringLiteral(" not found.");
        return false;
    }

    const qsizetype eq = setting.indexOf(QLatin1Char('='));
    if (eq < 1) {
        error = kModifySyntax;
        return false;
    }
    // The key includes its "=", so FindKey matches whole entries such as "VALUE=".
    const QString key = setting.left(eq + 1).toUpper();
    QString value = setting.mid(eq + 1);
    if (value.startsWith(QLatin1Char('"'))) {
        const qsizetype close = value.lastIndexOf(QLatin1Char('"'));
        // The outer quotes become kC6 up to the last quote, and anything after that quote is
        // dropped. An unclosed quote takes the rest of the value.
        value = close > 0 ? kC6 + value.mid(1, close - 1) + kC6 : kC6 + value.mid(1) + kC6;
    }
    // The setting's own spelling of the key is written, even though the search used it in upper
    // case.
    const QString written = setting.left(eq + 1) + value;

    const qsizetype keyAt = FindKey(line, key);
    if (keyAt < 0) {
        // A key the line lacks is appended as a new entry.
        line += QLatin1Char(',') + written;
    } else {
        const qsizetype valueAt = keyAt + key.size();
        qsizetype rest = -1;
        // A quoted old value ends at its matching quote, any other value at the next comma. With
        // neither end found, everything after the key goes. Example: "TEXT NAME=A,VALUE=1,X=2"
        // with VALUE=5 becomes "TEXT NAME=A,VALUE=5,X=2".
        if (valueAt < line.size() && (line.at(valueAt) == QLatin1Char('"') || line.at(valueAt) == kC6)) {
            const qsizetype close = line.indexOf(line.at(valueAt), valueAt + 1);
            rest = close < 0 ? -1 : close + 1;
        } else {
            rest = line.indexOf(QLatin1Char(','), valueAt);
        }
        line = line.left(keyAt) + written + (rest < 0 ? QString() : line.mid(rest));
    }
    // Reassembles the dictionary: the text up to the body, the compacted lines before the match,
    // the edited line, the untouched rest of the body and everything after.
    formDictionary = formDictionary.left(bodyStart) + before + line + kCrLf + body.mid(at) + formDictionary.mid(end);
    return true;
}

namespace {

// The live control: by its registry entry, an element of the page's arrays, a text box on "tbx", a control
// by name, or a command button by its tag.
QWidget *FindLiveControl(frmDlg &page, const QString &name, QString &type, bool &richList, QString &error)
{
    const QString &info = page.txtInfo;
    // Array elements are registered as TYPE.(name&index)|. Example: in "MLIS.(LST&2)|" the match
    // is at 4, the type is MLIS and from is 10, so the index is 2.
    const qsizetype element = info.indexOf(QStringLiteral(".(") + name + QLatin1Char('&'));
    if (element >= 0) {
        type = element >= 4 ? info.mid(element - 4, 4) : QString();
        const qsizetype from = element + name.size() + 3;
        const qsizetype close = info.indexOf(QLatin1Char(')'), from);
        const int index = info.mid(from, close < 0 ? -1 : close - from).toInt();
        // Each registered type has its own array in the page window; any other type is looked up
        // in arbtn.
        const QString array = type == QLatin1String("CHEC")   ? QStringLiteral("achk")
                              : type == QLatin1String("COMB") ? QStringLiteral("arCmb")
                              : type == QLatin1String("BUTT") ? QStringLiteral("btn")
                              : type == QLatin1String("MLIS") ? QStringLiteral("m_lst")
                                                              : QStringLiteral("arbtn");
        richList = type == QLatin1String("MLIS");
        return page.element(array, index);
    }
    // Plain controls are registered as TYPE.name|; position 4 or later leaves room for the type.
    const qsizetype plain = info.indexOf(QLatin1Char('.') + name + QLatin1Char('|'));
    if (plain >= 4) {
        type = info.mid(plain - 4, 4);
        const QString key = QLatin1Char('|') + name + QLatin1Char('=');
        // Text boxes named in boxArrayMap as |name=index| are taken from the tbx array; a map of 4
        // characters or fewer is not searched.
        const qsizetype mapped = page.boxArrayMap.size() > 4 ? page.boxArrayMap.indexOf(key) : -1;
        if (mapped >= 0) {
            const qsizetype from = mapped + key.size();
            const qsizetype bar = page.boxArrayMap.indexOf(QLatin1Char('|'), from);
            if (bar > from)
                if (QWidget *w = page.element(QStringLiteral("tbx"), page.boxArrayMap.mid(from, bar - from).toInt()))
                    return w;
        }
        // A registered control that is missing sets the error and returns null.
        QWidget *w = page.control(name);
        if (!w)
            error = QStringLiteral("Control ") + name + QStringLiteral(" not found.");
        richList = qobject_cast<ucListBox *>(w) != nullptr;
        return w;
    }
    // A control that is not in the registry can still be found by name, with no type.
    if (QWidget *w = page.control(name)) {
        richList = qobject_cast<ucListBox *>(w) != nullptr;
        return w;
    }
    // Command buttons are matched on their Tag, either bare or with a leading "(", across btn
    // elements 0 to 9999.
    for (int i = 0; i < 10000; ++i) {
        auto *button = qobject_cast<QAbstractButton *>(page.element(QStringLiteral("btn"), i));
        const QString tag = button ? button->property("Tag").toString() : QString();
        if (button && (tag == name || tag == QLatin1Char('(') + name)) {
            type = QStringLiteral("BUTT");
            return button;
        }
    }
    return nullptr;
}

bool Number(const QString &value, qint64 &n, QString &error)
{
    // Accepts only whole numbers that fit an int; anything else is a type mismatch.
    if (!script::ToWhole(value, n) || n < INT_MIN || n > INT_MAX) {
        error = kTypeMismatch;
        return false;
    }
    return true;
}

bool Flag(const QString &value, bool &on, QString &error)
{
    if (!script::ToBool(value, on)) {
        error = kTypeMismatch;
        return false;
    }
    return true;
}

bool SetText(QWidget *w, const QString &value)
{
    // A combo box selects a matching item if there is one, and otherwise shows the value as its
    // edit text. A multi-line edit gets CRLF turned into plain line feeds.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setPlainText(QString(value).replace(kCrLf, QStringLiteral("\n")));
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->findText(value) >= 0 ? c->setCurrentIndex(c->findText(value)) : c->setEditText(value);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(value);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(value);
    else
        return false;
    return true;
}

void AddListItem(QWidget *w, const QString &item)
{
    // Widgets of any other kind ignore the item.
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->addItem(item);
    else if (auto *l = qobject_cast<QListWidget *>(w))
        l->addItem(item);
    else if (auto *r = qobject_cast<ucListBox *>(w))
        r->AddItem(item);
}

bool SetList(QWidget *w, bool richList, const QString &value, QString &error)
{
    auto *rich = qobject_cast<ucListBox *>(w);
    // The old items always go first, so an empty value leaves the list empty and succeeds.
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->clear();
    else if (auto *l = qobject_cast<QListWidget *>(w))
        l->clear();
    else if (rich)
        rich->Clear();
    else {
        error = kNotSupported;
        return false;
    }
    if (value.isEmpty())
        return true;
    // A value with CRLF goes whole to a rich list's Text; any other list gets one item per line,
    // without a trailing empty line.
    if (value.contains(kCrLf)) {
        if (rich && richList) {
            rich->Text(value);
            return true;
        }
        QStringList lines = value.split(kCrLf);
        if (lines.last().isEmpty())
            lines.removeLast();
        for (const QString &line : lines)
            AddListItem(w, line);
        return true;
    }
    // Otherwise "|", line feeds and carriage returns all separate items. Example: "a|b|" gives a
    // and b.
    QStringList items = QString(value).replace(QLatin1Char('\n'), QLatin1Char('|')).replace(QLatin1Char('\r'), QLatin1Char('|')).split(QLatin1Char('|'));
    if (items.last().isEmpty())
        items.removeLast();
    for (const QString &item : items)
        AddListItem(w, item);
    return true;
}

bool SetColour(QWidget *w, const QString &value, bool fore, QString &error)
{
    qint64 n = 0;
    if (!Number(value, n, error))
        return false;
    if (n < 0) {
        error = kBadValue;
        return false;
    }
    // Values up to 15 are taken as an index into the basic colour table, and larger values as a
    // colour value itself.
    const QColor colour = forms::ToQColor(n <= 15 ? forms::QBColor(int(n)) : forms::Color(quint32(n)));
    QPalette pal = w->palette();
    static constexpr QPalette::ColorRole foreRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    static constexpr QPalette::ColorRole backRoles[] = {QPalette::Window, QPalette::Base, QPalette::Button};
    // Setting all three roles reaches labels, text boxes and buttons alike.
    for (QPalette::ColorRole role : fore ? foreRoles : backRoles)
        pal.setColor(role, colour);
    w->setPalette(pal);
    if (!fore)
        w->setAutoFillBackground(true);
    w->update();
    return true;
}

} // namespace

bool ModifyShownPage(frmDlg &page, const QString &target, const QString &setting,
                     const std::function<QString(const QString &)> &picturePath, QString &error)
{
    const QString name = target.toUpper();
    const qsizetype eq = setting.indexOf(QLatin1Char('='));
    if (eq < 1) {
        error = kModifySyntax;
        return false;
    }
    // Unlike the stored page, the key here excludes the "=".
    QString key = setting.left(eq).toUpper();
    const QString value = setting.mid(eq + 1);
    // The target ME means the page window itself: any key with a value sets its title.
    if (name == QLatin1String("ME")) {
        page.setWindowTitle(value);
        return true;
    }
    QString type;
    bool richList = false;
    QWidget *w = FindLiveControl(page, name, type, richList, error);
    if (!w) {
        // An error already set by FindLiveControl is kept.
        if (error.isEmpty())
            error = QStringLiteral("Control ") + name + QStringLiteral(" not found.");
        return false;
    }
    if (key == QLatin1String("COLOR"))
        key = QStringLiteral("FORECOLOR");
    // Controls registered as text, combo, command or label never take the check-box or option path
    // below, whatever their widget class.
    const bool textKind = type == QLatin1String("TEXT") || type == QLatin1String("COMB") || type == QLatin1String("COMM")
                          || type == QLatin1String("LABE");
    qint64 n = 0;
    bool on = false;
    if (key == QLatin1String("BOLD") || key == QLatin1String("UNDERLINE")) {
        if (!Flag(value, on, error))
            return false;
        QFont font = w->font();
        key == QLatin1String("BOLD") ? font.setBold(on) : font.setUnderline(on);
        w->setFont(font);
    } else if (key == QLatin1String("FORECOLOR") || key == QLatin1String("BACKCOLOR")) {
        if (!SetColour(w, value, key == QLatin1String("FORECOLOR"), error))
            return false;
    } else if (key == QLatin1String("?") || key == QLatin1String("CAPTION")) {
        if (!SetText(w, value)) {
            error = kNotSupported;
            return false;
        }
    } else if (key == QLatin1String("DEFAULT") || key == QLatin1String("VALUE")) {
        if (auto *check = qobject_cast<QCheckBox *>(w); check && !textKind) {
            qint64 state = 0;
            // TRUE or 1 checks the box, 2 makes it partly checked, and any other value clears it.
            if (value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                state = 1;
            else if (!script::ToWhole(value, state))
                state = 0;
            check->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        } else if (auto *option = qobject_cast<QAbstractButton *>(w); option && option->isCheckable() && !textKind) {
            if (!Flag(value, on, error))
                return false;
            option->setChecked(on);
        } else if (!SetText(w, value)) {
            error = kNotSupported;
            return false;
        }
    } else if (key == QLatin1String("VISIBLE")) {
        if (!Flag(value, on, error))
            return false;
        w->setVisible(on);
    } else if (key == QLatin1String("ENABLED")) {
        if (!Flag(value, on, error))
            return false;
        // A text box that is switched off only becomes read-only, so its text can still be
        // selected.
        if (type == QLatin1String("TEXT")) {
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setReadOnly(!on);
            else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
                e->setReadOnly(!on);
        } else {
            w->setEnabled(on);
        }
    } else if (key == QLatin1String("HEIGHT") || key == QLatin1String("WIDTH") || key == QLatin1String("X")
               || key == QLatin1String("LEFT") || key == QLatin1String("Y") || key == QLatin1String("TOP")) {
        if (!Number(value, n, error))
            return false;
        // Sizes and positions come in twips; negative sizes become 0, while negative positions are
        // kept.
        const int px = forms::TwipsToPixels(double(n));
        if (key == QLatin1String("HEIGHT"))
            w->resize(w->width(), std::max(0, px));
        else if (key == QLatin1String("WIDTH"))
            w->resize(std::max(0, px), w->height());
        else if (key == QLatin1String("X") || key == QLatin1String("LEFT"))
            w->move(px, w->y());
        else
            w->move(w->x(), px);
    } else if (key == QLatin1String("FONTNAME")) {
        QFont font = w->font();
        font.setFamily(value);
        w->setFont(font);
    } else if (key == QLatin1String("FONTSIZE")) {
        if (!Number(value, n, error))
            return false;
        if (n < 1) {
            error = kBadValue;
            return false;
        }
        QFont font = w->font();
        // Font sizes below 1 are refused and sizes above 1000 are cut to 1000.
        font.setPointSize(int(std::min<qint64>(n, 1000)));
        w->setFont(font);
    } else if (key == QLatin1String("SHAPE")) {
        if (!Number(value, n, error))
            return false;
        // Only widgets with a Shape property accept this key, and only for values 0 to 5.
        if (w->metaObject()->indexOfProperty("Shape") < 0) {
            error = kNotSupported;
            return false;
        }
        if (n < 0 || n > 5) {
            error = kBadValue;
            return false;
        }
        w->setProperty("Shape", int(n));
        w->update();
    } else if (key == QLatin1String("STYLE")) {
        auto *rich = qobject_cast<ucListBox *>(w);
        if (!rich) {
            error = kNotSupported;
            return false;
        }
        rich->sGrid(value);
    } else if (key == QLatin1String("INDEX")) {
        if (!Number(value, n, error))
            return false;
        // The script counts rich-list rows from 0 and the control from 1. For a combo or list box,
        // an index past the end selects nothing.
        if (auto *rich = qobject_cast<ucListBox *>(w); rich && richList)
            rich->SetStrPos(int(n) + 1);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(n < c->count() ? int(n) : -1);
        else if (auto *l = qobject_cast<QListWidget *>(w))
            l->setCurrentRow(n < l->count() ? int(n) : -1);
        else {
            error = kNotSupported;
            return false;
        }
    } else if (key == QLatin1String("LIST")) {
        if (!SetList(w, richList, value, error))
            return false;
    } else if (key == QLatin1String("PICTURE")) {
        // The path is resolved as if the page line said PICTURE=value; an empty path makes the
        // statement do nothing and still succeed.
        const QString path = picturePath ? picturePath(QStringLiteral("PICTURE=") + value) : QString();
        if (path.isEmpty())
            return true;
        auto *label = qobject_cast<QLabel *>(w);
        if (!label) {
            error = kNotSupported;
            return false;
        }
        const QPixmap picture(path);
        if (picture.isNull()) {
            error = QStringLiteral("File not found: ") + path;
            return false;
        }
        label->setPixmap(picture);
    }
    // Lets the change paint while the script keeps running, without taking user input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

} // namespace orvane::pages
