/*
 * Holds a sheet as a vector of heap-allocated rows indexed by row number, each with an ordered map
 * of cells by column, plus two side indexes: formula cells keyed by formulaMaxRow of their
 * formula, and merges keyed by their last row. Each setter and copy goes through ensureCell and
 * clearFormula/putFormula, so a cell with a formula has one index entry and a cell without one has
 * none. Pointers to cells stay valid because Row objects never move and std::map nodes are stable.
 * insertRow uses lower_bound on both indexes to rewrite only the formulas and merges that reach
 * the inserted row or below. readRows/readMerges fill these structures from a sheet part's XML,
 * and writeRows/writeMerges write them back.
 */
#include "platform/office/Worksheet.h"

#include "platform/office/CellRef.h"

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace office {

struct Worksheet::Cell {
    // A formula, when non-empty, takes precedence over kind. number holds Number values and Bool
    // as 0 or 1; str holds Text and Error codes.
    enum Kind { Blank, Number, Text, Bool, Error } kind = Blank;
    double number = 0;
    QString str;
    QString formula;
    // -1 means no style index of its own.
    int style = -1;
    // Valid only while inIndex is true; clearFormula erases through it.
    std::multimap<int, Cell *>::iterator indexed;
    bool inIndex = false;
};

struct Worksheet::Row {
    // Kept only to be written back; hidden and s are parsed into the fields below.
    QList<QPair<QString, QString>> attrs; // as read, without r, spans and hidden
    bool hidden = false;
    int style = -1;
    std::map<int, Cell> cells;
};

namespace {

// Characters that XML cannot carry are written as _xHHHH_, as spreadsheet programs do.
QString escapeText(const QString &s)
{
    // Control characters other than tab, LF and CR, plus U+FFFE/U+FFFF, become _xHHHH_: 0x1B gives
    // "001b", upper-cased to "_X001B_", then the prefix is lowered to "_x001B_".
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != 9 && u != 10 && u != 13) || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(u, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("_X"), QLatin1String("_x"));
        else
            out += c;
    }
    return out;
}

QString unescapeText(const QString &s)
{
    // Fast path: text with no "_x" cannot hold an escape.
    if (!s.contains(QLatin1String("_x")))
        return s;
    static const QRegularExpression rx(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    // Copies the text between matches and decodes each four-hex-digit group, so "a_x0009_b"
    // becomes "a", tab, "b".
    for (auto it = rx.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(s).mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

// A CR would be read back as part of a line end; as a character reference it stays.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    // "a\rb" is written as "a", the reference &#13;, then "b".
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            w.writeEntityReference(QStringLiteral("#13"));
        w.writeCharacters(pieces[i]);
    }
}

} // namespace

QString userNumberText(double value)
{
    // Up to 15 significant digits, so 0.1+0.2 shows as "0.3". With a comma locale, 2.5 becomes
    // "2,5". Large values keep exponent form such as "1e+20".
    QString s = QString::number(value, 'g', 15);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        s.replace(QLatin1Char('.'), point);
    return s;
}

bool userTextNumber(const QString &text, double &value)
{
    QString s = text.trimmed();
    const QString point = QLocale().decimalPoint();
    // With a comma locale, any "." refuses the text, so "1.5" stays text while "1,5" is read as
    // 1.5.
    if (point != QLatin1String(".")) {
        if (s.contains(QLatin1Char('.')))
            return false;
        s.replace(point, QStringLiteral("."));
    }
    // Accepts forms like "5.", ".5" and "-1e3". It refuses group separators, spaces inside the
    // number, and words such as inf or nan.
    static const QRegularExpression rx(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!rx.match(s).hasMatch())
        return false;
    bool ok = false;
    value = s.toDouble(&ok);
    // Values that overflow to infinity are refused, so "1e999" stays text.
    return ok && std::isfinite(value);
}

Worksheet::Worksheet(Styles &st) : styles(st)
{
}

Worksheet::~Worksheet() = default;

Worksheet::Row *Worksheet::rowAt(int row) const
{
    // Null for row 0, for rows past the vector, and for slots never created.
    return row >= 1 && size_t(row) < rows.size() ? rows[size_t(row)].get() : nullptr;
}

Worksheet::Row &Worksheet::ensureRow(int row)
{
    // New slots are null until a row is made there; row must be at least 1.
    if (size_t(row) >= rows.size())
        rows.resize(size_t(row) + 1);
    auto &r = rows[size_t(row)];
    if (!r)
        r = std::make_unique<Row>();
    return *r;
}

Worksheet::Cell &Worksheet::ensureCell(int row, int col)
{
    Row &r = ensureRow(row);
    Cell &c = r.cells[col];
    // A cell with no style of its own takes the row's style, so cells added to a formatted row
    // keep its look.
    if (c.style < 0 && r.style >= 0)
        c.style = r.style;
    return c;
}

const Worksheet::Cell *Worksheet::cellAt(int row, int col) const
{
    const Row *r = rowAt(row);
    if (!r)
        return nullptr;
    const auto it = r->cells.find(col);
    return it == r->cells.end() ? nullptr : &it->second;
}

void Worksheet::clearFormula(Cell &c)
{
    // Must run before a formula cell is erased or overwritten, or the index would keep a dangling
    // pointer.
    if (c.inIndex)
        formulas.erase(c.indexed);
    c.inIndex = false;
    c.formula.clear();
}

void Worksheet::putFormula(Cell &c, const QString &f)
{
    clearFormula(c);
    c.formula = f;
    if (f.isEmpty())
        return;
    // Keyed by the largest row the formula refers to, so insertRow can find every formula affected
    // by rows at or below a given row.
    c.indexed = formulas.emplace(formulaMaxRow(f, sheetName), &c);
    c.inIndex = true;
}

// "'=1" gives the text "=1". A lone "=" stays text because of the size check. "12" becomes the
// number 12. "" goes to setString and leaves a Blank cell with its style.
void Worksheet::setText(int row, int col, const QString &text)
{
    double d = 0;
    if (text.startsWith(QLatin1Char('\'')))
        setString(row, col, text.mid(1));
    else if (text.size() > 1 && text.startsWith(QLatin1Char('=')))
        setFormula(row, col, text.mid(1));
    else if (userTextNumber(text, d))
        setNumber(row, col, d);
    else
        setString(row, col, text);
}

void Worksheet::setNumber(int row, int col, double value)
{
    Cell &c = ensureCell(row, col);
    clearFormula(c);
    c.kind = Cell::Number;
    c.number = value;
    c.str.clear();
}

void Worksheet::setString(int row, int col, const QString &text)
{
    Cell &c = ensureCell(row, col);
    clearFormula(c);
    // An empty string makes the cell Blank, so writeRows drops it unless it has a style or
    // formula.
    c.kind = text.isEmpty() ? Cell::Blank : Cell::Text;
    c.str = text;
}

void Worksheet::setBool(int row, int col, bool value)
{
    Cell &c = ensureCell(row, col);
    clearFormula(c);
    c.kind = Cell::Bool;
    c.number = value ? 1 : 0;
}

void Worksheet::setError(int row, int col, const QString &code)
{
    Cell &c = ensureCell(row, col);
    clearFormula(c);
    c.kind = Cell::Error;
    c.str = code;
}

void Worksheet::setFormula(int row, int col, const QString &formula)
{
    Cell &c = ensureCell(row, col);
    // Blank kind means writeRows emits only the f element, with no cached value.
    c.kind = Cell::Blank;
    c.str.clear();
    putFormula(c, formula);
}

QString Worksheet::text(int row, int col) const
{
    const Cell *c = cellAt(row, col);
    if (!c)
        return QString();
    // A formula hides whatever value kind the cell has.
    if (!c->formula.isEmpty())
        return QStringLiteral("=") + c->formula;
    switch (c->kind) {
    case Cell::Number:
        return userNumberText(c->number);
    case Cell::Bool:
        return c->number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Cell::Text:
    case Cell::Error:
        return c->str;
    default:
        return QString();
    }
}

QString Worksheet::formula(int row, int col) const
{
    const Cell *c = cellAt(row, col);
    return c ? c->formula : QString();
}

bool Worksheet::isNumber(int row, int col) const
{
    const Cell *c = cellAt(row, col);
    return c && c->formula.isEmpty() && c->kind == Cell::Number;
}

int Worksheet::style(int row, int col) const
{
    const Cell *c = cellAt(row, col);
    return c ? c->style : -1;
}

void Worksheet::setStyle(int row, int col, int s)
{
    ensureCell(row, col).style = s;
}

int Worksheet::lastRow() const
{
    // Counts any created Row, even one without cells, such as a row only hidden or formatted.
    for (size_t i = rows.size(); i-- > 1;)
        if (rows[i])
            return int(i);
    return 0;
}

bool Worksheet::insertRow(int row, QString *error)
{
    // lastRow at kMaxRows means inserting would push a used row off the sheet.
    if (row < 1 || row > kMaxRows || lastRow() >= kMaxRows) {
        if (error)
            *error = QStringLiteral("The sheet holds no more rows: a row cannot be inserted at %1.").arg(row);
        return false;
    }
    // Inserting past the vector's end moves nothing, so the vector is left as is.
    if (size_t(row) < rows.size())
        rows.insert(rows.begin() + row, nullptr);
    // Only the formulas that reach the moved rows change.
    std::vector<Cell *> moved;
    // Collected first because putFormula erases and re-inserts into the same multimap, and
    // re-keyed entries could be visited again.
    for (auto it = formulas.lower_bound(row); it != formulas.end(); ++it)
        moved.push_back(it->second);
    for (Cell *c : moved)
        putFormula(*c, formulaAfterInsert(c->formula, row, 1, sheetName));
    std::vector<Range> shifted;
    // Only merges ending at or below row are affected. r1 moves only if it is at or below row, so
    // a merge spanning the insert point grows: rows 2–4 with an insert at 3 become 2–5, while 3–4
    // become 4–5.
    for (auto it = mergeList.lower_bound(row); it != mergeList.end();) {
        Range m = it->second;
        if (m.r1 >= row)
            ++m.r1;
        ++m.r2;
        shifted.push_back(m);
        it = mergeList.erase(it);
    }
    // Re-inserted after the loop so shifted entries are not revisited.
    for (const Range &m : shifted)
        mergeList.emplace(m.r2, m);
    return true;
}

void Worksheet::clearRowCells(Row &r)
{
    for (auto &[col, c] : r.cells)
        clearFormula(c);
    r.cells.clear();
}

void Worksheet::copyRow(int src, int dest)
{
    // Pasting a row onto itself is a no-op.
    if (src == dest)
        return;
    const Row *s = rowAt(src);
    // An absent source empties the destination's cells, attributes and style, but keeps its Row
    // object and hidden flag.
    if (!s) {
        if (Row *d = rowAt(dest)) {
            clearRowCells(*d);
            d->attrs.clear();
            d->style = -1;
        }
    } else {
        Row copy;
        copy.attrs = s->attrs;
        copy.style = s->style;
        Row &d = ensureRow(dest);
        clearRowCells(d);
        d.attrs = copy.attrs;
        d.style = copy.style;
        // Destination cells are fresh after clearRowCells, so only formula cells need putFormula.
        // Copying row 4 to row 7 shifts relative references by 3 rows and 0 columns. The hidden
        // flag is not copied.
        for (const auto &[col, c] : rowAt(src)->cells) {
            Cell &n = d.cells[col];
            n.kind = c.kind;
            n.number = c.number;
            n.str = c.str;
            n.style = c.style;
            if (!c.formula.isEmpty())
                putFormula(n, formulaAfterCopy(c.formula, dest - src, 0));
        }
    }
    // The merges of the pasted row replace those of the row it lands on.
    for (auto it = mergeList.lower_bound(dest); it != mergeList.end() && it->first == dest;)
        it = it->second.r1 == dest ? mergeList.erase(it) : std::next(it);
    std::vector<Range> add;
    // Single-row merges of src are repeated on dest: A4:C4 pasted to row 7 adds A7:C7.
    for (auto [it, end] = mergeList.equal_range(src); it != end; ++it)
        if (it->second.r1 == src)
            add.push_back({dest, it->second.c1, dest, it->second.c2});
    for (const Range &m : add)
        mergeList.emplace(m.r2, m);
}

void Worksheet::copyCell(int srcRow, int srcCol, int destRow, int destCol)
{
    const Cell *s = cellAt(srcRow, srcCol);
    // An absent source erases the destination cell, clearing its index entry first.
    if (!s) {
        if (Row *d = rowAt(destRow)) {
            if (auto it = d->cells.find(destCol); it != d->cells.end()) {
                clearFormula(it->second);
                d->cells.erase(it);
            }
        }
        return;
    }
    // Copied by value because, when source and destination are the same cell, clearFormula(n)
    // would wipe the formula before it is read.
    const Cell src = *s;
    Cell &n = ensureCell(destRow, destCol);
    clearFormula(n);
    n.kind = src.kind;
    n.number = src.number;
    n.str = src.str;
    n.style = src.style;
    if (!src.formula.isEmpty())
        putFormula(n, formulaAfterCopy(src.formula, destRow - srcRow, destCol - srcCol));
}

void Worksheet::setRowHidden(int row, bool hidden)
{
    // Unhiding a row that does not exist creates nothing.
    if (!hidden && !rowAt(row))
        return;
    ensureRow(row).hidden = hidden;
}

bool Worksheet::rowHidden(int row) const
{
    const Row *r = rowAt(row);
    return r && r->hidden;
}

void Worksheet::format(int row, int firstCol, int lastCol, const CellFormat &f)
{
    if (f.isEmpty())
        return;
    // lastCol 0 or less restyles the row and its existing cells. Later cells pick up the row style
    // through ensureCell. A style of -1 is derived from index 0.
    if (lastCol <= 0) {
        Row &r = ensureRow(row);
        r.style = styles.derive(std::max(r.style, 0), f);
        for (auto &[col, c] : r.cells)
            c.style = styles.derive(std::max(c.style, 0), f);
        return;
    }
    // Each cell in the range is created if missing so it can carry the format.
    for (int col = firstCol; col <= lastCol; ++col) {
        Cell &c = ensureCell(row, col);
        c.style = styles.derive(std::max(c.style, 0), f);
    }
}

QList<Worksheet::Range> Worksheet::merges() const
{
    QList<Range> out;
    // Ordered by last row, since that is the map key.
    for (const auto &[bottom, m] : mergeList)
        out.append(m);
    return out;
}

void Worksheet::addMerge(const Range &r)
{
    // Added as given, with no check against existing merges.
    mergeList.emplace(r.r2, r);
}

// ------------------------------------------------------------------------------------------------ file form

bool Worksheet::readRows(QXmlStreamReader &r, const QStringList &shared, QString *error)
{
    // The first cell of a shared-formula group holds the text under its si. Later cells in the
    // group carry an empty f and get that text shifted by their offset. A master B2 with "A2*2",
    // read again at B3, is copied with offsets 1 and 0.
    struct Master {
        QString formula;
        int row, col;
    };
    QHash<QString, Master> masters;
    int rowNo = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.qualifiedName() == QLatin1String("sheetData"))
            return true;
        if (!r.isStartElement() || r.qualifiedName() != QLatin1String("row"))
            continue;
        const auto rowAttrs = r.attributes();
        const int given = rowAttrs.value(QLatin1String("r")).toInt();
        // A row without a positive r attribute follows the previous one.
        rowNo = given > 0 ? given : rowNo + 1;
        if (rowNo > kMaxRows) {
            *error = QStringLiteral("row %1 is beyond the sheet").arg(rowNo);
            return false;
        }
        Row &row = ensureRow(rowNo);
        for (const auto &a : rowAttrs) {
            const QString n = a.qualifiedName().toString();
            if (n == QLatin1String("r") || n == QLatin1String("spans"))
                continue;
            if (n == QLatin1String("hidden"))
                row.hidden = a.value() == QLatin1String("1") || a.value() == QLatin1String("true");
            else if (n == QLatin1String("s"))
                row.style = a.value().toInt();
            else
                row.attrs.append({n, a.value().toString()});
        }
        int colNo = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.qualifiedName() == QLatin1String("row"))
                break;
            if (!r.isStartElement() || r.qualifiedName() != QLatin1String("c"))
                continue;
            const auto ca = r.attributes();
            int cr = 0, cc = 0;
            // A cell without a readable reference takes the next column after the previous cell.
            if (!parseCell(ca.value(QLatin1String("r")).toString(), cr, cc))
                cc = colNo + 1;
            colNo = cc;
            const QString type = ca.value(QLatin1String("t")).toString();
            Cell &cell = row.cells[cc];
            cell.style = ca.hasAttribute(QLatin1String("s")) ? ca.value(QLatin1String("s")).toInt() : -1;
            QString v, inl, f;
            bool haveV = false;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.qualifiedName() == QLatin1String("c"))
                    break;
                if (!r.isStartElement())
                    continue;
                const QStringView n = r.qualifiedName();
                if (n == QLatin1String("v")) {
                    v = r.readElementText();
                    haveV = true;
                } else if (n == QLatin1String("f")) {
                    const auto fa = r.attributes();
                    const QString si = fa.value(QLatin1String("si")).toString();
                    const bool sharedF = fa.value(QLatin1String("t")) == QLatin1String("shared");
                    f = r.readElementText();
                    if (sharedF) {
                        if (!f.isEmpty())
                            masters.insert(si, {f, rowNo, cc});
                        else if (const auto m = masters.constFind(si); m != masters.constEnd())
                            f = formulaAfterCopy(m->formula, rowNo - m->row, cc - m->col);
                    }
                } else if (n == QLatin1String("t")) {
                    // Rich-text runs each hold a t, so their pieces are concatenated.
                    inl += r.readElementText();
                } else if (n == QLatin1String("rPh")) {
                    // Skipped so phonetic t elements inside rPh are not added to the cell text.
                    r.skipCurrentElement();
                }
            }
            // A formula wins over any cached value, which is dropped.
            if (!f.isEmpty()) {
                putFormula(cell, f);
            } else if (type == QLatin1String("s")) {
                const int i = v.toInt();
                cell.kind = Cell::Text;
                // An out-of-range shared-string index yields empty text.
                cell.str = unescapeText(i >= 0 && i < shared.size() ? shared[i] : QString());
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                cell.kind = Cell::Text;
                cell.str = unescapeText(type == QLatin1String("str") ? v : inl);
            } else if (type == QLatin1String("b")) {
                cell.kind = Cell::Bool;
                cell.number = v.trimmed() == QLatin1String("1");
            } else if (type == QLatin1String("e")) {
                cell.kind = Cell::Error;
                cell.str = v;
            } else if (haveV && !v.isEmpty()) {
                cell.kind = Cell::Number;
                cell.number = v.toDouble();
            }
        }
    }
    *error = r.hasError() ? r.errorString() : QStringLiteral("the sheet's rows end early");
    return false;
}

bool Worksheet::readMerges(QXmlStreamReader &r)
{
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.qualifiedName() == QLatin1String("mergeCells"))
            return true;
        if (r.isStartElement() && r.qualifiedName() == QLatin1String("mergeCell")) {
            const QStringList ends = r.attributes().value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
            Range m{};
            // Refs not of the form "A1:B2" are skipped silently.
            if (ends.size() == 2 && parseCell(ends[0], m.r1, m.c1) && parseCell(ends[1], m.r2, m.c2))
                addMerge(m);
        }
    }
    // True at </mergeCells>, or at the end of input when there was no XML error.
    return !r.hasError();
}

void Worksheet::writeRows(QXmlStreamWriter &w) const
{
    w.writeStartElement(QStringLiteral("sheetData"));
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row *row = rows[i].get();
        if (!row)
            continue;
        w.writeStartElement(QStringLiteral("row"));
        w.writeAttribute(QStringLiteral("r"), QString::number(i));
        for (const auto &a : row->attrs)
            if (a.first != QLatin1String("customFormat"))
                w.writeAttribute(a.first, a.second);
        if (row->style >= 0) {
            w.writeAttribute(QStringLiteral("s"), QString::number(row->style));
            w.writeAttribute(QStringLiteral("customFormat"), QStringLiteral("1"));
        }
        if (row->hidden)
            w.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
        for (const auto &[col, c] : row->cells) {
            // Cells with no value, formula or style are omitted from the file.
            if (c.kind == Cell::Blank && c.formula.isEmpty() && c.style < 0)
                continue;
            w.writeStartElement(QStringLiteral("c"));
            w.writeAttribute(QStringLiteral("r"), cellName(int(i), col));
            if (c.style >= 0)
                w.writeAttribute(QStringLiteral("s"), QString::number(c.style));
            if (!c.formula.isEmpty()) {
                w.writeTextElement(QStringLiteral("f"), c.formula);
            } else {
                switch (c.kind) {
                case Cell::Number:
                    // 17 significant digits let a double read back exactly.
                    w.writeTextElement(QStringLiteral("v"), QString::number(c.number, 'g', 17));
                    break;
                case Cell::Bool:
                    w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                    w.writeTextElement(QStringLiteral("v"), c.number != 0 ? QStringLiteral("1") : QStringLiteral("0"));
                    break;
                case Cell::Error:
                    w.writeAttribute(QStringLiteral("t"), QStringLiteral("e"));
                    w.writeTextElement(QStringLiteral("v"), c.str);
                    break;
                case Cell::Text:
                    // Text is always written as an inline string, escaped first, with xml:space
                    // preserve to keep leading and trailing spaces.
                    w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                    w.writeStartElement(QStringLiteral("is"));
                    w.writeStartElement(QStringLiteral("t"));
                    w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    writeText(w, escapeText(c.str));
                    w.writeEndElement();
                    w.writeEndElement();
                    break;
                case Cell::Blank:
                    break;
                }
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

void Worksheet::writeMerges(QXmlStreamWriter &w) const
{
    // With no merges, no mergeCells element is written.
    if (mergeList.empty())
        return;
    w.writeStartElement(QStringLiteral("mergeCells"));
    w.writeAttribute(QStringLiteral("count"), QString::number(mergeList.size()));
    for (const auto &[bottom, m] : mergeList) {
        w.writeEmptyElement(QStringLiteral("mergeCell"));
        w.writeAttribute(QStringLiteral("ref"), cellName(m.r1, m.c1) + QLatin1Char(':') + cellName(m.r2, m.c2));
    }
    w.writeEndElement();
}

} // namespace office
