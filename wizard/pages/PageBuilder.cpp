/*
 * Turns the lines of one page block into a BuiltPage. build resets the per-page state, skips a
 * leading FORM{ line and feeds each line to blockLine, which joins " _" continuations and collects
 * help text, DIM lines and CONST lines. blockLine hands every other line to controlLine.
 * controlLine reads the keys all lines share into m_keys, moves the running placement by X= and
 * Y=, and dispatches on the four-character type code to a builder working through a PageLine view
 * of the same page, placement and run state. A builder that throws LineAbandoned loses only the
 * rest of its line; controls it already added stay. The run state (array counters, form
 * dictionary, stop flag) outlives each build.
 */
#include "wizard/pages/PageBuilder.h"

#include "platform/text/ScriptValues.h"
#include "wizard/pages/PageButtons.h"
#include "wizard/pages/PageChecks.h"
#include "wizard/pages/PageCombos.h"
#include "wizard/pages/PageFormat.h"
#include "wizard/pages/PageLists.h"
#include "wizard/pages/PageShapes.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <limits>
#include <utility>

Q_LOGGING_CATEGORY(lcPages, "orvane.pages")

namespace orvane::pages {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Control characters used as field separators in the run's texts, such as the form dictionary and
// the must-modify list.
const QChar kC1(1), kC2(2), kC3(3), kC5(5);

bool Number(const QString &text, double &value)
{
    bool ok = false;
    value = script::ToDouble(text, &ok);
    return ok;
}
} // namespace

// For example "(CMD&2)" and "(CMD" both give "CMD", and "CMD" is returned unchanged; the closing
// ")" goes with the "&" part.
QStringView PlainControlName(QStringView name)
{
    if (!name.startsWith(QLatin1Char('(')))
        return name;
    name = name.mid(1);
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    return amp >= 0 ? name.left(amp) : name;
}

qint32 WholeOrAbandon(const QString &text)
{
    qint64 n = 0;
    // The range is checked before narrowing, so the cast cannot wrap; "3000000000" abandons the
    // line instead of becoming a negative number.
    if (!script::ToWhole(text, n) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw LineAbandoned{};
    return qint32(n);
}

QString PageLine::key(const char *word) const
{
    return GetKeyValue(line, QString::fromLatin1(word), directory);
}

qsizetype PageLine::add(const PageControl &control)
{
    // The plain upper-cased name is registered so that claimName later rejects a repeat whatever
    // its case or array decoration.
    page.controls << control;
    page.names.insert(PlainControlName(control.name).toString().toUpper());
    return page.controls.size() - 1;
}

qsizetype PageLine::addCaptionLabel(const QString &caption)
{
    PageControl label;
    label.typeCode = QStringLiteral("LABE");
    // Labels and separator lines share one counter, giving Lbl0, Lbl1 and so on; the counter
    // advances even if the line is abandoned afterwards.
    label.name = QStringLiteral("Lbl") + QString::number(at.labelCounter++);
    label.caption = caption;
    label.foreColor = keys.fore;
    // A page back colour of 0 means none, so the label keeps the default -1.
    label.backColor = page.backColor != 0 ? page.backColor : -1;
    label.bold = keys.bold;
    label.left = at.nextLeft;
    label.top = at.nextTop;
    label.height = kLabelHeight;
    label.width = textWidth(caption); // fitted to its caption
    return add(label);
}

qint32 FontSizeOrAbandon(const QString &text)
{
    // For example "0" and "2161" abandon the line, and "12" gives 12.
    const qint32 points = WholeOrAbandon(text);
    if (points < 1 || points > kMaxFontSize)
        throw LineAbandoned{};
    return points;
}

double SizeOrAbandon(double twips)
{
    // The comparison is negated so that a NaN width also fails the test and abandons the line.
    if (!(twips >= 0 && twips <= kMaxTwips))
        throw LineAbandoned{};
    return twips;
}

void PageLine::claimName(const QString &name)
{
    // Names of the page window's own parts and arrays; control names are compared without case.
    static const QStringList design = {"PIC", "VS", "LINE1", "CMDNEXT", "CMDPREV", "CMDCANCEL", "CMDHELP", "TXTHELP",
                                       "COMBO", "TXTINFO", "IMG", "ACHK", "ARBTN", "LBLREF", "ARCMB", "BTN", "M_LST",
                                       "TBX"};
    // Accepts a letter followed by at most 39 letters, digits or underscores, which rejects
    // separators such as '|', '=' and '.'.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    const QString up = name.toUpper();
    if (design.contains(up) || page.names.contains(up) || !valid.match(name).hasMatch())
        throw LineAbandoned{};
}

void PageLine::widenPage(double right)
{
    // pageRight only ever grows, so it ends as the right edge of the widest control.
    page.pageRight = std::max(page.pageRight, right);
}

double PageLine::lenWidth() const
{
    qint32 chars = 20;
    // A LEN= that is not numeric keeps the default of 20 characters; a numeric one beyond 32 bits
    // abandons the line.
    if (script::IsNumeric(keys.len))
        chars = WholeOrAbandon(keys.len);
    if (chars < 0)
        throw LineAbandoned{};
    // For example LEN=30 gives 3150 twips, while LEN=500 is taken as 500 twips.
    return chars > 200 ? double(chars) : double(chars) * 105;
}

void PageLine::applyFont(PageControl &control) const
{
    // An empty key leaves the control as it is; a fontSize of 0 keeps the window's font size.
    if (!keys.fontSize.isEmpty())
        control.fontSize = FontSizeOrAbandon(keys.fontSize);
    if (!keys.fontName.isEmpty())
        control.fontName = keys.fontName;
}

// Defaults: every duplicate name is answered OK, a text measures 90 twips per character, and the
// run state's own directory serves.
PageBuilder::PageBuilder(PageRunState &run)
    : m_run(run)
    , m_duplicate([](const QString &) { return true; })
    , m_directory(&run.variableDirectory)
    , m_textWidth([](const QString &text) { return text.size() * 90.0; })
{
}

QString PageBuilder::key(const QString &line, const char *word) const
{
    return GetKeyValue(line, QString::fromLatin1(word), *m_directory);
}

BuiltPage PageBuilder::build(const QStringList &blockLines)
{
    m_page = BuiltPage{};
    m_lines = blockLines;
    m_at = 0;
    m_done = false;
    m_inHelp = false;
    m_place = PagePlacement{};
    // Only the text-box counter restarts here; the counters of the other arrays keep running
    // across the pages of the run.
    m_run.arrays[QStringLiteral("tbx")] = 0; // a fresh window's text boxes start again at element 0
    // The FORM{ line is recognised without case and after trimming; a block given as its body only
    // starts at its first line.
    if (!m_lines.isEmpty() && m_lines.first().trimmed().left(5).toUpper() == QLatin1String("FORM{"))
        ++m_at;
    // Ends at the last line, at the page's closing line (m_done), or once a duplicate-name Cancel
    // or an overflow has set stop.
    while (m_at < m_lines.size() && !m_done && !m_run.stop) {
        QString line = m_lines.at(m_at++);
        line.remove(QLatin1Char('\r'));
        blockLine(line);
    }
    // The exchange leaves m_page empty, so the builder keeps nothing of the returned page.
    return std::exchange(m_page, BuiltPage{});
}

void PageBuilder::blockLine(QString line)
{
    line = line.trimmed();
    // Joined lines are appended trimmed and without a space between; a " _" on the block's last
    // line is simply dropped.
    while (line.endsWith(QLatin1String(" _"))) {
        line.chop(2);
        if (m_at < m_lines.size()) {
            QString next = m_lines.at(m_at++);
            line += next.remove(QLatin1Char('\r')).trimmed();
        }
    }
    // The end test comes before the returnPage skip, so a page that is skipped still ends at its
    // closing line.
    if (EndsPage(line)) {
        m_done = true;
        return;
    }
    // Pages before the one being returned to are read but build nothing; with returnPage 3, page 1
    // (pagesDone 0) is skipped and page 3 (pagesDone 2) is built.
    if (m_run.pagesDone + 1 < m_run.returnPage)
        return;
    // Lines shorter than a type code matter only inside help text, where an empty line is kept as
    // a blank help line.
    if (line.size() < 4) {
        if (m_inHelp)
            m_page.helpText += line + kCrLf;
        return;
    }
    const QString code = TypeCode(line);
    // Inside help every line is kept verbatim until one whose type code is "END ".
    if (m_inHelp) {
        if (code == QLatin1String("END "))
            m_inHelp = false;
        else
            m_page.helpText += line + kCrLf;
        return;
    }
    if (code == QLatin1String("DIM ")) {
        if (m_declare)
            m_declare(line);
        return;
    }
    if (code == QLatin1String("HELP")) {
        // A HELP line replaces any earlier help text with the rest of its own line.
        m_page.helpText = line.mid(4) + kCrLf;
        m_inHelp = true;
        return;
    }
    if (line.left(6).toUpper() == QLatin1String("CONST ")) {
        addConstant(line);
        return;
    }
    controlLine(NormaliseControlLine(line));
}

void PageBuilder::addConstant(const QString &line)
{
    // "CONST " takes six characters, so '=' must be at position 7 or later for the name to hold at
    // least one character; "CONST =5" is ignored.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 7)
        return;
    const QString name = line.mid(6, eq - 6).trimmed().toUpper();
    const QString value = line.mid(eq + 1).trimmed();
    const QString entry = QStringLiteral("<(_") + name + QLatin1Char('=');
    // The first definition of a name wins; a repeat, an empty name or an empty value adds nothing.
    if (name.isEmpty() || value.isEmpty() || m_directory->contains(entry))
        return;
    *m_directory += entry + value;
}

bool PageBuilder::nameCheck(const QString &name)
{
    // A page being visited again skips the check, since the earlier visit already stored the names
    // in the value store.
    if (m_run.pagesDone < m_run.furthestPage)
        return true;
    // Matches ".NAME=" anywhere in the store, so a name stored by any earlier page counts.
    const QString needle = QLatin1Char('.') + name + QLatin1Char('=');
    const qsizetype at = m_run.pageValueStore.indexOf(needle);
    if (at < 0)
        return true;
    if (m_run.showCall) {
        // Under SHOW, character 5 is inserted after the stored entry's dot and the line goes on
        // without asking.
        m_run.pageValueStore.insert(at + 1, kC5);
        return true;
    }
    const QString message = QStringLiteral("Variable name ") + name + QStringLiteral(" was previously defined") + kCrLf
                            + QStringLiteral("Use another name.") + kCrLf + m_run.lastStatement;
    // OK builds the line anyway; Cancel sets stop, which ends build's loop after this line.
    if (m_duplicate(message))
        return true;
    m_run.stop = true;
    return false;
}

void PageBuilder::controlLine(const QString &line)
{
    const QString code = TypeCode(line);
    m_keys.name = key(line, "NAME=");
    // A nameless line is dropped only when its type code needs a name.
    if (m_keys.name.isEmpty()) {
        if (NeedsName(code))
            return;
    } else {
        m_keys.name = m_keys.name.toUpper();
        if (!nameCheck(m_keys.name))
            return;
    }
    // REM lines are dropped only after the name check, so a named REM line can still raise the
    // duplicate message.
    if (line.left(3).toUpper() == QLatin1String("REM"))
        return;

    m_keys.caption = key(line, "?=");
    bool fits = true;
    m_keys.back = ColorValue(key(line, "BACKCOLOR="), &fits);
    QString fore = key(line, "COLOR=");
    if (fore.isEmpty())
        fore = key(line, "FORECOLOR=");
    bool foreFits = true;
    m_keys.fore = ColorValue(fore, &foreFits);
    // An overflowing colour ends the whole run with the error "Overflow", not only this line.
    if (!fits || !foreFits) {
        m_run.runError = QStringLiteral("Overflow");
        m_run.stop = true;
        return;
    }
    // MODIFIED= is applied only after the builder has run, so that it depends on whether the
    // control was made.
    const bool mustModify = FlagOn(key(line, "MODIFIED="));
    m_keys.fontName = key(line, "FONTNAME=");
    m_keys.fontSize = key(line, "FONTSIZE=");
    // Disabled only when ENABLED= begins with 'F' or 'f'; any other value, or none, leaves the
    // control enabled.
    m_keys.disabled = key(line, "ENABLED=").left(1).toUpper() == QLatin1String("F");
    m_keys.valid = key(line, "VALID=");
    m_keys.len = key(line, "LEN=");
    m_keys.defaultText = key(line, "DEFAULT=");
    const QString x = key(line, "X=");
    const QString y = key(line, "Y=");
    m_keys.bold = FlagOn(key(line, "BOLD="));

    double v = 0;
    if (Number(x, v))
        m_place.nextLeft = (x.startsWith(QLatin1Char('+')) || x.startsWith(QLatin1Char('-'))) ? m_place.nextLeft + v : v;
    if (Number(y, v)) {
        if (y.startsWith(QLatin1Char('+')) || y.startsWith(QLatin1Char('-'))) {
            m_place.nextTop += v;
        } else {
            // An absolute Y= also ends a caption-above row.
            m_place.nextTop = v;
            m_place.captionAbove = false;
        }
    } else if (!y.isEmpty()) {
        // A Y= that is not a number returns to the top of the current row, placing the control
        // beside the previous one.
        m_place.nextTop = m_place.rowTop;
    }

    const TextWidth &bold = m_boldTextWidth ? m_boldTextWidth : m_textWidth;
    // PageLine holds references to the builder's members, so each kind's changes to the placement,
    // keys and page land directly in the builder.
    PageLine kind{line, code, m_keys, m_place, m_page, m_run, *m_directory, m_textWidth, m_picturePath, bold};
    // The index of the first control this line may add, used by the MODIFIED= check below.
    const qsizetype before = m_page.controls.size();
    try {
        // FORM lines go to pageLine; any type code not listed builds nothing.
        if (code == QLatin1String("FORM"))
            pageLine(line);
        else if (code == QLatin1String("BUTT"))
            BuildPageButton(kind);
        else if (code == QLatin1String("MLIS"))
            BuildRichList(kind);
        else if (code == QLatin1String("LIST"))
            BuildListBox(kind);
        else if (code == QLatin1String("COMB"))
            BuildComboBox(kind);
        else if (code == QLatin1String("TEXT"))
            textBox(kind);
        else if (code == QLatin1String("CHEC"))
            BuildCheckBox(kind);
        else if (code == QLatin1String("RADI") || code == QLatin1String("OPTI"))
            BuildOptionButton(kind);
        else if (code == QLatin1String("LABE"))
            BuildLabel(kind);
        else if (code == QLatin1String("HREF"))
            BuildLink(kind);
        else if (code == QLatin1String("IMAG") || code == QLatin1String("PICT"))
            BuildImage(kind);
        else if (code == QLatin1String("FRAM"))
            BuildFrame(kind);
        else if (code == QLatin1String("SHAP"))
            BuildShape(kind);
        else if (code == QLatin1String("LINE"))
            BuildSeparator(kind);
        else if (code == QLatin1String("COMM"))
            BuildCommandButton(kind);
    } catch (const LineAbandoned &) {
        // Only logged: the rest of the line is lost, and the controls it already added stay on the
        // page.
        qCDebug(lcPages) << "page line abandoned at a failed conversion or a name that cannot be used";
    }
    // Only a control the page got can be typed into: a dropped line's name would keep Next disabled for good.
    if (mustModify) {
        bool made = m_keys.name.isEmpty();
        // Scans only the controls this line added, comparing plain names so that an element such
        // as "(NAME&3)" matches NAME.
        for (qsizetype i = before; i < m_page.controls.size() && !made; ++i)
            made = PlainControlName(m_page.controls.at(i).name).compare(m_keys.name, Qt::CaseInsensitive) == 0;
        if (made)
            m_page.mustModifyList += m_keys.name + kC2;
    }
    // pageBottom tracks the lowest running position reached and only grows.
    if (m_place.nextTop > m_page.pageBottom)
        m_page.pageBottom = m_place.nextTop;
}

void PageBuilder::pageLine(const QString &line)
{
    // The rest of the block up to a line starting with '}' is consumed and stored in the form
    // dictionary. Without such a line nothing is stored, but the page is still marked named and
    // done.
    if (!m_run.showCall && !m_keys.name.isEmpty()) {
        // A named page: its text is kept for SHOW and the block is closed unshown.
        QString text = QStringLiteral("FORM{") + kCrLf + line + kCrLf;
        bool closed = false;
        while (m_at < m_lines.size()) {
            QString next = m_lines.at(m_at++);
            next = next.remove(QLatin1Char('\r')).trimmed();
            text += next + kCrLf;
            if (next.startsWith(QLatin1Char('}'))) {
                closed = true;
                break;
            }
        }
        if (closed)
            m_run.formDictionary += kC1 + m_keys.name + kC1 + text + kC2;
        m_page.named = true;
        m_done = true;
        return;
    }
    // ?= takes precedence over TITLE=.
    QString title = m_keys.caption;
    if (title.isEmpty())
        title = key(line, "TITLE=");
    if (!title.isEmpty())
        m_page.title = title;
    // The page line's COLOR= or FORECOLOR= sets the page's background; -1 means neither was given.
    if (m_keys.fore != -1)
        m_page.backColor = m_keys.fore;
    const QString next = key(line, "NEXT=");
    if (!next.isEmpty())
        m_page.nextCaption = next;
    const QString previous = key(line, "PREVIOUS=");
    if (!previous.isEmpty()) {
        bool on = false;
        // A PREVIOUS= that is not a boolean abandons the rest of the page line, so the name and
        // picture below are not applied.
        if (!script::ToBool(previous, on))
            throw LineAbandoned{};
        m_page.previousEnabled = on;
        m_page.previousGiven = true;
    }
    if (!m_keys.name.isEmpty())
        m_page.pageName = m_keys.name;
    const QString picture = m_picturePath ? m_picturePath(line) : QString();
    if (!picture.isEmpty()) {
        // The picture stands above the first row, whether or not it loads.
        m_page.picturePath = picture;
        qint64 whole = 0;
        // WIDTH= and HEIGHT= replace the default picture size only when they are whole numbers.
        if (script::ToWhole(key(line, "WIDTH="), whole))
            m_page.pictureWidth = double(whole);
        if (script::ToWhole(key(line, "HEIGHT="), whole))
            m_page.pictureHeight = double(whole);
        // With the default height of 1395 the first row starts at 1535.
        m_place.nextTop = 100 + m_page.pictureHeight + 40;
    }
}

void PageBuilder::textBox(PageLine &kind)
{
    // The name is claimed first, so a bad name abandons the line before anything is added.
    kind.claimName(m_keys.name);
    const QString &line = kind.line;
    PageControl box;
    box.typeCode = QStringLiteral("TEXT");
    box.name = m_keys.name;
    // Restored at the end if the box is hidden, so a hidden box does not move the row top.
    const double savedRowTop = m_place.rowTop;
    box.left = m_place.nextLeft;
    box.top = m_place.nextTop;
    box.height = m_oneLine;
    m_place.rowTop = m_place.nextTop;
    kind.applyFont(box);
    box.backColor = m_keys.back != -1 ? m_keys.back : 0xFFFFFF;
    qint64 chars = 20;
    // Unlike lenWidth, a LEN= that is given but not whole abandons the line; LEN=12 gives 1260
    // twips.
    if (!m_keys.len.isEmpty() && !script::ToWhole(m_keys.len, chars))
        throw LineAbandoned{};
    box.width = chars > 200 ? double(chars) : double(chars) * 105;
    box.text = QString(m_keys.defaultText).replace(kC3, kCrLf);
    QString check = m_keys.valid;
    const QString type = key(line, "TYPE=");
    // The tag carries the VALID= message, followed by character 3 and the TYPE= value when TYPE=
    // is given.
    if (!type.isEmpty())
        check = m_keys.valid + kC3 + type;
    box.tag = check;
    box.locked = m_keys.disabled;
    box.foreColor = m_keys.fore;

    const QString heightText = key(line, "HEIGHT=");
    qint64 lines = 0;
    bool multi = false;
    // HEIGHT= makes the box multi-line only when it is a whole number above 1. Without HEIGHT=, a
    // check containing character 3 puts a one-line box on the array so that its input kind is
    // enforced.
    if (!heightText.isEmpty()) {
        multi = script::ToWhole(heightText, lines) && lines > 1;
    } else if (check.contains(kC3)) {
        lines = 1;
        multi = true;
    }
    if (multi) {
        box.onArray = true;
        box.lines = int(lines);
        box.height = m_oneLine * double(lines);
        box.array = QStringLiteral("tbx");
        // The "tbx" counter restarts on each page: the first box uses element 0, and later boxes
        // load 1, 2 and so on; -1 means the element was already loaded.
        box.element = m_page.arrays.Take(box.array, m_run.arrays[box.array]);
        if (box.element < 0)
            throw LineAbandoned{};
    }

    QString caption = m_keys.caption;
    bool left = false;
    if (caption.isEmpty()) {
        // ?LEFT= is read only when ?= is absent.
        caption = key(line, "?LEFT=");
        left = !caption.isEmpty();
    }
    if (caption.isEmpty()) {
        m_place.captionAbove = false;
    } else {
        // A left caption that follows a caption-above row moves down 240 twips so that it does not
        // overlap that row.
        if (m_place.captionAbove && left) {
            m_place.nextTop += 240;
            m_place.rowTop = m_place.nextTop;
        }
        PageControl &added = kind.control(kind.addCaptionLabel(caption));
        kind.applyFont(added);
        // Copied so that what follows does not read through a reference into the controls list.
        const PageControl label = added;
        if (left) {
            // With nextTop 110, nextLeft 100 and a label width of 900, the box goes to top 80,
            // left 1050. A caption above instead moves nextTop to 310 and puts the box at 350.
            box.top = m_place.nextTop - 30;
            box.left = m_place.nextLeft + label.width + 50;
            m_place.nextTop -= 70;
            m_place.captionAbove = false;
        } else {
            m_place.nextTop += 200;
            box.top = m_place.nextTop + 40;
            m_place.captionAbove = true;
        }
        m_page.pageRight = std::max(m_page.pageRight, label.left + label.width);
    }

    bool shown = true;
    if (multi) {
        m_page.boxArrayMap += QLatin1Char('|') + m_keys.name + QLatin1Char('=') + QString::number(box.element) + QLatin1Char('|');
        // Together with the 400 added below, a box of height h moves the position h + 100 down;
        // three lines of 285 give 855 + 100.
        m_place.nextTop += box.height - 300;
    } else {
        // VISIBLE=F can hide only single-line boxes; array boxes are always shown.
        shown = key(line, "VISIBLE=").left(1).toUpper() != QLatin1String("F");
        box.visible = shown;
    }
    m_page.pageRight = std::max(m_page.pageRight, box.left + box.width);
    m_page.controls << box;
    m_page.names.insert(box.name.toUpper());
    // Adds "TEXT.NAME|" so the script reads this box's value.
    m_page.controlList += QStringLiteral("TEXT.") + m_keys.name + QLatin1Char('|');
    // A shown box ends its row, and the next control starts at left 100, 400 twips lower. A hidden
    // box leaves the position where it was.
    if (shown) {
        m_place.nextLeft = 100;
        m_place.nextTop += 400;
    } else {
        m_place.rowTop = savedRowTop;
    }
}

} // namespace orvane::pages
