#include "controls/listbox/ListPrint.h"

#include "controls/listbox/LineFormat.h"
#include "controls/listbox/Markup.h"
#include "platform/forms/Twips.h"
#include "platform/system/Printer.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

namespace {

const QChar Bold(BoldMark);


int LeadingBlanks(const QString &s)
{
    int n = 0;
    while (n < s.size() && s.at(n) == u' ')
        ++n;
    return n;
}

// Printed level of a line: at most 3 while a selection is printed.
int PrintLevel(int code, const QString &s, bool anySelected)
{
    const int ind = BlockLevel(code, s);
    return anySelected ? std::min(ind, 3) : ind;
}

bool IsBreak(QChar c)
{
    return c == u' ' || c == u',';
}

// Whether s from (0-based) start holds more than limit characters besides its mark-up; stops early.
bool PlainLongerThan(const QString &s, qsizetype start, int limit)
{
    int n = 0;
    for (qsizetype i = start; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'/' && i + 2 < s.size() && s.at(i + 2) == u'\\' && (s.at(i + 1) == u'+' || s.at(i + 1) == u'-')) {
            i += 2;
            continue;
        }
        if (c == QChar(BoldMark) || c == QChar(LeafMark) || c == QChar(CommentChar))
            continue;
        if (++n > limit)
            return true;
    }
    return false;
}

// Where the piece of s from (0-based) start is cut when it has more than limit plain characters: the 0-based
// position of the rest's first character, at the first blank or comma from piece position `from` down to `to`
// (1-based in the piece); -1 when it is short enough. With no blank or comma the piece is cut at `from` all the
// same (outside a level mark), so that no printed line runs off the page.
qsizetype CutAt(const QString &s, qsizetype start, int limit, int from, int to)
{
    if (!PlainLongerThan(s, start, limit))
        return -1;
    const qsizetype last = std::min<qsizetype>(from, s.size() - start);
    for (qsizetype k = last; k >= to; --k) {
        if (IsBreak(s.at(start + k - 1)))
            return start + k - 1;
    }
    qsizetype cut = start + last; // the rest would start here
    for (qsizetype mark = cut - 2; mark <= cut - 1; ++mark) {
        if (mark > start && mark + 3 <= s.size()) {
            const QStringView three = QStringView(s).mid(mark, 3);
            if (three == OpenMark || three == CloseMark)
                return mark;
        }
    }
    return cut;
}

// One printed line of the workbench and DTS layouts: plain runs, and keywords (after character 2, up to the
// next "/") in bold.
void PrintKeywordPiece(const QString &s, PrintPage &page, double y0, bool dts)
{
    double x = PrintLeft;
    QString pre;
    double extra = 0;
    qsizetype at = 0; // what is left of the piece starts here
    for (;;) {
        const qsizetype p = s.indexOf(Bold, at);
        if (p < 0)
            break;
        const QString a = StripMarkup(s.mid(at, p - at));
        pre += a;
        at = p + 1;
        page.moveTo(x, y0);
        page.print(a);
        x = page.textWidth(pre) + PrintLeft + extra;
        const qsizetype q = s.indexOf(u'/', at);
        if (q < 0)
            break;
        const QString kw = StripMarkup(s.mid(at, q - at));
        at = q;
        page.setBold(true);
        page.moveTo(dts ? x : x + 10, y0);
        page.print(kw);
        const double bw = forms::CLng(page.textWidth(kw));
        page.setBold(false);
        if (!dts)
            extra = forms::CLng(bw - page.textWidth(kw) + extra);
        pre += kw;
        x = page.textWidth(pre) + PrintLeft + extra;
    }
    page.moveTo(x, y0);
    page.print(StripMarkup(s.mid(at)));
}

void PrintKeywordLine(const LineStore &lines, int i, bool dts, bool listMode, bool anySelected, PrintPage &page)
{
    QString s;
    if (listMode && !dts) {
        s = lines.plainText(i);
    } else {
        s = lines.line(i);
        s.remove(QChar(HiddenChar));
        s.replace(u'\t', QStringLiteral("    "));
        s = vb::LTrim(s);
        const int ind = PrintLevel(lines.lineCode(i), s, anySelected);
        if (!s.startsWith(u'\'') && !s.startsWith(u'-'))
            s = vb::Space(3 * ind) + s;
    }
    const int limit = dts ? 93 : 90;
    const int lowest = dts ? 80 : 70;
    qsizetype start = 0;
    for (bool first = true;; first = false) {
        if (!first && page.y() > PrintPageEnd)
            page.newPage();
        const qsizetype cut = CutAt(s, start, limit, limit, lowest);
        const double y0 = page.y();
        page.moveTo(PrintLeft, y0);
        PrintKeywordPiece(cut < 0 ? s.mid(start) : s.mid(start, cut - start), page, y0, dts);
        if (cut < 0 || cut >= s.size())
            break;
        start = cut;
    }
}

// The help viewer's and the libraries' layout: the plain text first, then the bold runs once more, 10 twips to
// the right of their plain print.
void PrintTwoPassLine(const LineStore &lines, int i, bool anySelected, PrintPage &page)
{
    QString m = lines.line(i);
    m.remove(QChar(HiddenChar));
    m = vb::LTrim(m);
    const int ind = PrintLevel(lines.lineCode(i), m, anySelected);
    QString p = lines.plainText(i);
    p.replace(u'\t', QStringLiteral("    "));
    if (!m.startsWith(u'\''))
        p = vb::Space(4 * ind) + vb::LTrim(p);
    const double y0 = page.y();
    page.moveTo(PrintLeft, y0);
    double x = PrintLeft + 10;

    qsizetype start = 0;
    for (bool first = true;; first = false) {
        if (!first && page.y() > PrintPageEnd)
            page.newPage();
        if (p.size() - start < 96) {
            page.print(p.mid(start));
            break;
        }
        qsizetype k = 80;
        for (qsizetype pos = 95; pos >= 80; --pos) {
            if (IsBreak(p.at(start + pos - 1))) {
                k = pos;
                break;
            }
        }
        page.print(p.mid(start, k));
        start += k;
        // The rest starts at the left edge of the page.
        page.moveTo(0, page.y());
    }
    const double y1 = page.y();
    m = vb::Space(LeadingBlanks(p)) + m;

    qsizetype at = 0;
    for (;;) {
        const qsizetype c = m.indexOf(Bold, at);
        if (c < 0)
            break;
        const QString a = StripMarkup(m.mid(at, c - at));
        at = c + 1;
        x += page.textWidth(a);
        const qsizetype q = m.indexOf(u'/', at);
        if (q < 0) {
            page.moveTo(x, y0);
            page.print(StripMarkup(m.mid(at)));
            break;
        }
        const QString kw = StripMarkup(m.mid(at, q - at));
        at = q;
        if (x < 9800) {
            page.moveTo(x, y0);
            page.print(kw);
        }
        x += page.textWidth(kw);
    }
    page.moveTo(0, y1);
}

} // namespace

QString StripMarkup(const QString &text)
{
    QString s = text;
    s.remove(OpenMark);
    s.remove(CloseMark);
    s.remove(QChar(BoldMark));
    s.remove(QChar(LeafMark));
    s.remove(QChar(CommentChar));
    return s;
}

void PrintLines(const LineStore &lines, PrintLayout layout, bool listMode, PrintPage &page)
{
    if (lines.count() < 2)
        return;
    const int savedSize = forms::CLng(page.fontSize());
    page.setFontSize(10);
    const bool anySelected = lines.anySelected();
    for (int i = 1; i <= lines.count(); ++i) {
        const int word = lines.word(i);
        const bool skip = IsWalkHidden(word) || (anySelected && !(word & SelectedFlag));
        if (!skip) {
            switch (layout) {
            case PrintLayout::Workbench:
                PrintKeywordLine(lines, i, false, listMode, anySelected, page);
                break;
            case PrintLayout::DtsTool:
                PrintKeywordLine(lines, i, true, false, anySelected, page);
                break;
            case PrintLayout::TwoPass:
                PrintTwoPassLine(lines, i, anySelected, page);
                break;
            }
        }
        if (page.y() > PrintPageEnd)
            page.newPage();
    }
    page.endDoc();
    if (savedSize != 0 || layout == PrintLayout::TwoPass)
        page.setFontSize(savedSize);
}

// ---- the system printer ----

PrinterPage::PrinterPage(sys::Printer &printer)
    : m_printer(printer)
{
}

double PrinterPage::fontSize() const
{
    return m_printer.FontSize();
}

void PrinterPage::setFontSize(double points)
{
    // A font of no size cannot be set; the printer keeps the one it has.
    if (points > 0)
        m_printer.SetFontSize(points);
}

void PrinterPage::setBold(bool on)
{
    m_printer.SetFontBold(on);
}

double PrinterPage::textWidth(const QString &text) const
{
    return m_printer.TextWidth(text);
}

double PrinterPage::x() const
{
    return m_printer.CurrentX;
}

double PrinterPage::y() const
{
    return m_printer.CurrentY;
}

void PrinterPage::moveTo(double x, double y)
{
    m_printer.CurrentX = x;
    m_printer.CurrentY = y;
}

void PrinterPage::print(const QString &text)
{
    m_printer.Print(text, true);
}

void PrinterPage::newPage()
{
    m_printer.NewPage();
}

void PrinterPage::endDoc()
{
    m_printer.EndDoc(&m_pdf);
}

} // namespace listbox
