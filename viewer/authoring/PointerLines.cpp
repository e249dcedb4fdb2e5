/*
 * Converts between a "$point" line in a page's notes and the pointer editing panel, and stores
 * edited pointers in the notes block that a "$REF" line names. LoadPointerIntoPanel reads a line
 * and its free text into PointerPanel fields, and MakePointerLineText and MakePointerText write
 * them back out. StorePointer finds or creates the "/\: name{" block in ViewerState::NotesTail and
 * inserts, replaces or rewrites pointer lines in it, adding a "$REF" line to ShowScript when the
 * page has none. Positions follow the 1-based InStr and Mid helpers. FillPointerPlace, PanelPlace
 * and PanelDrag work out the coordinates of the pointer's point and of the panel.
 */
#include "viewer/authoring/PointerLines.h"

#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/player/PageOptions.h"
#include "viewer/render/PointerBlocks.h"

#include <cmath>

using namespace vb;

namespace viewer::authoring {

namespace {

// The trailing space is part of the match; it is found anywhere in a line, in any case.
const QString kPoint = QStringLiteral("$point ");

// Parentheses and braces delimit the line's values and "$" starts a key: inside a value they would cut it or
// be read as another option by every reader.
QString lineValue(QString v)
{
    // For example, "a(b)$c" becomes "abc".
    v.remove(QLatin1Char('$'));
    v.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    v.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return v;
}

QString commaToDot(QString v)
{
    return v.replace(QLatin1Char(','), QLatin1Char('.'));
}

bool isPointerLine(const QString &line)
{
    return line.contains(kPoint, Qt::CaseInsensitive);
}

bool isNumeric(const QString &v)
{
    // The whole trimmed value must parse as a number with "." as the point: "12" counts, while
    // "12px", "No" and an empty value do not.
    bool ok = false;
    Trim(v).toDouble(&ok);
    return ok;
}

// Position (1-based) of the block's closing line "}" at or after from; 0 when the block has no end.
int closingLine(const QString &notes, int from)
{
    // Only a line that is exactly "}", with no blanks, closes the block; a last line with no CRLF
    // is still checked. For example, in "x\r\n}\r\n" the search from 1 returns 4.
    int at = from;
    while (at >= 1 && at <= notes.size()) {
        const int eol = InStr(at, notes, vbCrLf);
        const QString line = eol ? Mid(notes, at, eol - at) : Mid(notes, at);
        if (line == QLatin1String("}"))
            return at;
        if (!eol)
            break;
        at = eol + 2;
    }
    return 0;
}

} // namespace

QString MoveItem(int index)
{
    // Indexes 1 to 4 start with R, L, U and D, the same order LoadPointerIntoPanel uses to map
    // "$move=" back to an index.
    static const QStringList items = {QStringLiteral("(None)"), QStringLiteral("Right"), QStringLiteral("Left"),
                                      QStringLiteral("Up"), QStringLiteral("Down")};
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

QString MakePointerLineText(const PointerPanel &p, const QString &defaultFontName)
{
    // An empty frame colour is written as "No". The place value is "Y" or "N" followed directly by
    // the point with commas turned into dots, as in "Y120,340".
    const QString frame = p.tbCol.isEmpty() ? QStringLiteral("No") : lineValue(p.tbCol);
    const QString place = (p.pointer ? QStringLiteral("Y") : QStringLiteral("N")) + commaToDot(lineValue(p.tpLeft))
        + QLatin1Char(',') + commaToDot(lineValue(p.tpTop));
    QString size = lineValue(p.tSize);
    QString coords = lineValue(p.tLeft) + QLatin1Char(',') + lineValue(p.tTop);
    QString name = QStringLiteral("def");
    // In picture form the size is added as a third coordinate and "$size=" is fixed at 20. In text
    // form the font name is written only when it differs from the default, and otherwise as "def".
    if (p.pictureForm) {
        coords += QLatin1Char(',') + commaToDot(lineValue(p.tSize));
        size = QStringLiteral("20");
    } else if (p.fontName != defaultFontName) {
        name = lineValue(p.fontName);
    }
    QString line = QStringLiteral("$point (") + coords + QStringLiteral(") ($size=") + size
        + QStringLiteral(") ($frame=") + frame + QStringLiteral(") ($bold=") + (p.bold ? QStringLiteral("T") : QStringLiteral("F"))
        + QStringLiteral(") ($name=") + name + QStringLiteral(") ($italic=") + (p.italic ? QStringLiteral("T") : QStringLiteral("F"))
        + QStringLiteral(") ($color=") + lineValue(p.tCol) + QStringLiteral(") ($place=") + place
        + QLatin1Char(')');
    // "$move=" is written only when the move list is visible and a direction (1 to 4) is chosen.
    if (p.moveVisible && p.moveIndex >= 1 && p.moveIndex <= 4)
        line += QStringLiteral(" ($move=") + MoveItem(p.moveIndex) + QLatin1Char(')');
    return line;
}

QString MakePointerText(const PointerPanel &p)
{
    // Empty free text becomes "<->", and the text always ends in CRLF.
    QString text = p.txFree.isEmpty() ? QStringLiteral("<->") : p.txFree;
    if (!text.endsWith(vbCrLf))
        text += vbCrLf;
    return text;
}

bool LoadPointerIntoPanel(const QString &pointerHit, const QString &picFontName, PointerPanel &p)
{
    // Defaults are set before any check, so the panel is reset even when false is returned.
    p.tSize = QStringLiteral("20");
    p.bold = p.italic = false;
    p.tbCol.clear();
    p.tCol = QStringLiteral("12");
    p.tLeft.clear();
    p.tTop.clear();
    p.moveIndex = 0;
    // The last Chr(1) separates the pointer line from its free text.
    const int cut = InStrRev(pointerHit, Chr(1));
    if (cut == 0)
        return false;
    p.txFree = Mid(pointerHit, cut + 1);
    const QString line = Left(pointerHit, cut - 1);
    // Mid from the seventh character skips the six characters of "$point". Parentheses become
    // braces so the first "{...}" holds the coordinates.
    QString opts = Trim(Mid(line, 7));
    opts.replace(QLatin1Char('('), QLatin1Char('{')).replace(QLatin1Char(')'), QLatin1Char('}'));
    const int open = InStr(opts, QStringLiteral("{"));
    if (open == 0)
        return false;
    const QString afterOpen = Mid(opts, open + 1);
    const int close = InStr(afterOpen, QStringLiteral("}"));
    if (close == 0)
        return false;
    const QString coords = Trim(Left(afterOpen, close - 1));
    if (coords.isEmpty())
        return false;

    // One comma gives text form with left and top. Two commas give picture form with left, top and
    // size, and hide the move list. No comma gives text form with the point fields empty. For
    // example, "(100,200,35)" gives tLeft 100, tTop 200, tSize 35.
    const int c1 = InStr(coords, QStringLiteral(","));
    if (c1) {
        p.tLeft = Trim(Left(coords, c1 - 1));
        const QString rest = Trim(Mid(coords, c1 + 1));
        const int c2 = InStr(rest, QStringLiteral(","));
        if (c2) {
            p.tTop = Left(rest, c2 - 1);
            p.tSize = Mid(rest, c2 + 1);
            p.pictureForm = true;
            p.moveVisible = false;
        } else {
            p.tTop = rest;
            p.pictureForm = false;
        }
    } else {
        p.pictureForm = false;
    }

    const QString name = GetOptionValue(opts, QStringLiteral("$name="));
    // An empty name, or any part of "DEFAULT" such as "def", falls back to picFontName, and so
    // does any name of two characters or fewer.
    const bool none = name.isEmpty() || QStringLiteral("DEFAULT").contains(name, Qt::CaseInsensitive);
    p.fontName = !none && name.size() > 2 ? name : picFontName;

    const QString move = GetOptionValue(opts, QStringLiteral("$move="));
    if (!move.isEmpty())
        p.moveIndex = int(QStringLiteral("RLUD").indexOf(move.at(0).toUpper())) + 1;

    p.pointer = false;
    const QString place = GetOptionValue(opts, QStringLiteral("$place="));
    // The place starts as the coordinates. A "$place=" value is Y or N followed by "left,top", so
    // "Y120,340" sets pointer, 120 and 340.
    p.tpLeft = p.tLeft;
    p.tpTop = p.tTop;
    if (!place.isEmpty()) {
        p.pointer = place.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
        const QString rest = Mid(place, 2);
        const int comma = InStr(rest, QStringLiteral(","));
        if (comma) {
            p.tpLeft = Trim(Left(rest, comma - 1));
            p.tpTop = Trim(Mid(rest, comma + 1));
        }
    }

    // Bold, italic and "$size=" are read only in text form; picture form keeps the size taken from
    // the coordinates.
    if (!p.pictureForm) {
        p.moveVisible = true;
        p.bold = GetOptionValue(opts, QStringLiteral("$bold=")).startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
        p.italic =
            GetOptionValue(opts, QStringLiteral("$italic=")).startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
        const QString size = GetOptionValue(opts, QStringLiteral("$size="));
        if (!size.isEmpty())
            p.tSize = size;
    }
    const QString frame = GetOptionValue(opts, QStringLiteral("$frame="));
    // Only a numeric frame is kept, so "No" leaves tbCol empty, and MakePointerLineText writes
    // that back as "No".
    if (isNumeric(frame))
        p.tbCol = frame;
    const QString colour = GetOptionValue(opts, QStringLiteral("$color="));
    if (!colour.isEmpty())
        p.tCol = colour;
    return true;
}

QString FreeDrawName(const QString &script, const QString &notes)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Draw") + QString::number(n);
        // Returns the first "DrawN" that appears nowhere in the script or the notes, in any case.
        // The test is by substring, so "Draw1" counts as taken when "Draw12" exists.
        if (!script.contains(name, Qt::CaseInsensitive) && !notes.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

StoreResult StorePointer(ViewerState &s, int mode, const std::function<QString(const QString &)> &editBody)
{
    const int r = render::FindRefLine(s.ShowScript, s.ScriptPos);
    QString arg;
    bool insertRef = false;
    if (r >= 1) {
        const int eol = InStr(r, s.ShowScript, vbCrLf);
        // Mid from the fifth character drops "$REF". A "+" from the second character on means the
        // current RefBlock is used instead.
        arg = Mid(Trim(Mid(s.ShowScript, r, eol ? eol - r : -1)), 5);
        if (InStr(2, arg, QStringLiteral("+")) > 0)
            arg = s.RefBlock;
    } else {
        // With no "$REF" line, only mode 1 continues: it makes a new block name and marks a "$REF"
        // line to insert.
        if (mode != 1)
            return StoreResult::NewPointer;
        arg = QLatin1Char('{') + FreeDrawName(s.ShowScript, s.NotesTail) + QLatin1Char('}');
        insertRef = true;
    }
    // The selection is read and cleared on every path that gets this far, including the Unchanged
    // return.
    const int sel = s.SelPointerNo;
    s.SelPointerNo = 0;

    // The block name has its braces removed and is cut at the first comma; for example, "{Draw2,
    // x}" gives "Draw2".
    QString name = Trim(QString(arg).remove(QLatin1Char('{')).remove(QLatin1Char('}')));
    const int comma = InStr(name, QStringLiteral(","));
    if (comma)
        name = Trim(Left(name, comma - 1));
    const QString newRef = QLatin1Char('{') + name + QLatin1Char('}');

    const QString header = QStringLiteral("/\\: ") + name + QLatin1Char('{');
    // Found in any case, as the renderer finds it.
    auto findHeader = [&] {
        int at = 0;
        // A match counts only at the start of the notes or right after a CRLF; searching from at +
        // 1 skips matches that do not count.
        while ((at = InStr(at + 1, s.NotesTail, header, vbTextCompare)) > 0) {
            if (at == 1 || Mid(s.NotesTail, at - 2, 2) == vbCrLf)
                return at;
        }
        return 0;
    };
    int h = findHeader();
    // A missing block is appended, after a blank line when the notes are not empty, and is then
    // searched for again.
    if (h == 0) {
        if (!s.NotesTail.isEmpty() && !s.NotesTail.endsWith(vbCrLf))
            s.NotesTail += vbCrLf;
        s.NotesTail += (s.NotesTail.isEmpty() ? QString() : vbCrLf) + header + vbCrLf + QStringLiteral("}")
            + vbCrLf;
        h = findHeader();
    }
    const int headerEnd = InStr(h, s.NotesTail, vbCrLf);
    if (h == 0 || headerEnd == 0)
        return StoreResult::BadBlock;
    // The body runs from the line after the header to the line before the closing "}".
    const int bodyStart = headerEnd + 2;
    const int close = closingLine(s.NotesTail, bodyStart);
    if (close == 0)
        return StoreResult::BadBlock;

    if (mode == 1 && sel < 1) {
        // With nothing selected in mode 1, the new pointer goes in just before the "}" line.
        s.NotesTail.insert(close - 1, s.PointerHit);
    } else {
        QString buffer = s.PointerHit;
        // When the buffer holds Chr(2) or has no CRLF after its first character, it is emptied, so
        // the selected pointer is deleted rather than replaced.
        if (buffer.contains(Chr(2)) || InStr(buffer, vbCrLf) <= 1)
            buffer.clear();
        QString body = Mid(s.NotesTail, bodyStart, close - bodyStart);
        if (mode == 1) {
            QString rebuilt;
            int number = 1;
            bool dropping = false;
            // number starts at 1 and is increased before the comparison, so the first pointer line
            // is number 2. The lines after a dropped pointer line, up to the next pointer line,
            // are dropped with it.
            for (const QString &line : CompleteLines(body)) {
                if (isPointerLine(line)) {
                    ++number;
                    dropping = number == sel;
                    if (dropping) {
                        rebuilt += buffer;
                        continue;
                    }
                }
                if (!dropping)
                    rebuilt += line + vbCrLf;
            }
            body = rebuilt;
        } else {
            // Other modes hand the whole body to editBody; with no callback, or no change, the
            // notes are left as they were.
            const QString edited = editBody ? editBody(body) : body;
            if (edited == body)
                return StoreResult::Unchanged;
            body = edited + vbCrLf;
        }
        // Blank lines are collapsed, and a body that is only a CRLF becomes empty, so the "}"
        // follows the header directly.
        const QString twice = vbCrLf + vbCrLf;
        while (body.contains(twice))
            body.replace(twice, vbCrLf);
        if (body == vbCrLf)
            body.clear();
        // Left keeps the header line with its CRLF, and Mid keeps everything from the "}" line on.
        s.NotesTail = Left(s.NotesTail, bodyStart - 1) + body + Mid(s.NotesTail, close);
    }

    if (insertRef) {
        // The search looks back for the line break before the page's line. Inserting CRLF + "$REF
        // {name}" in front of that break puts the reference on its own line. When p is 1 or less,
        // no "$REF" is added, but the block is still stored.
        const int p = s.ScriptPos - 3 >= 1 ? InStrRev(s.ShowScript, vbCrLf, s.ScriptPos - 3) : 0;
        if (p > 1) {
            const QString refLine = vbCrLf + QStringLiteral("$REF ") + newRef;
            s.ShowScript.insert(p - 1, refLine);
            s.ScriptPos += int(refLine.size());
            // The page line moved down too: option writes that follow must still reach it.
            if (s.PageLinePos >= p)
                s.PageLinePos += int(refLine.size());
        }
    }
    // RefBlock keeps "{name}" for later calls, which use it when a "$REF" argument contains "+".
    s.RefBlock = newRef;
    return StoreResult::Stored;
}

QString SingleText(double v)
{
    // The value is narrowed to float and written with seven significant digits. Exponent form is
    // replaced by fixed form, and trailing zeros are trimmed only after a point. For example,
    // 12345678 gives "12345678", and -0 gives "0".
    const float f = float(v);
    if (!std::isfinite(f))
        return QStringLiteral("0");
    QString t = QString::number(double(f), 'g', 7);
    if (t.contains(QLatin1Char('e')))
        t = QString::number(double(f), 'f', 7);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

void FillPointerPlace(const PlaceInput &in, QString &tLeft, QString &tTop)
{
    double x = in.mouseX, y = in.mouseY;
    // Without a page line, the point is scaled so the box height counts as 10000: a mouse y of
    // 1500 in a box 3000 high gives 5000.
    if (!in.pageLine) {
        if (in.picBoxHeight <= 0)
            return;
        x = in.mouseX * 10000 / in.picBoxHeight;
        y = in.mouseY * 10000 / in.picBoxHeight;
    } else if (!in.printLayout) {
        if (in.picWidth <= 0 || in.picHeight <= 0)
            return;
        x = (in.mouseX - in.picLeft) * in.imgWidth / in.picWidth;
        y = (in.mouseY - in.picTop) * in.imgHeight / in.picHeight;
    }
    tLeft = SingleText(x);
    tTop = SingleText(y);
}

void PanelPlace(int picBoxWidth, int picBoxHeight, int panelWidth, int panelHeight, double mouseX, int &left,
                int &top)
{
    // The panel sits 800 above the bottom, on the side away from the mouse: with the mouse in the
    // left half it goes 500 in from the right edge, and otherwise to x = 100.
    top = picBoxHeight - panelHeight - 800;
    left = picBoxWidth / 2.0 > mouseX ? picBoxWidth - panelWidth - 500 : 100;
}

bool PanelDrag(double dx, double dy, int picBoxWidth, int picBoxHeight, int panelWidth, int panelHeight, int &left,
               int &top)
{
    // Small drags, at most 250 across and 200 down, do nothing. Otherwise the larger movement wins
    // and snaps the panel to that edge; for example, dx -400 with dy 100 gives left = 300.
    if (std::abs(dx) <= 250 && std::abs(dy) <= 200)
        return false;
    if (std::abs(dx) >= std::abs(dy))
        left = dx < 0 ? 300 : picBoxWidth - panelWidth - 500;
    else
        top = dy < 0 ? 700 : picBoxHeight - panelHeight - 800;
    return true;
}

} // namespace viewer::authoring
