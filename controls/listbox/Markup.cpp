/*
 * Reads a row's stored mark-up back into plans for the painter. SplitRow cuts a row at the level
 * marks into pieces and a tail, tracking the level and how far horizontal scrolling reaches into
 * them. PlanSegment then classifies each piece as a title, link, bold run, comment, icon or plain
 * text and strips its marker characters. PlanTreeRow and PlanGridRow/CutGridRow decide tree
 * indentation and grid cells. The functions keep no state: each takes text and options and returns
 * a value, and HelpPageMarks turns the help viewer's own marks into the bold and level marks the
 * rest reads.
 */
#include "controls/listbox/Markup.h"

#include "controls/listbox/LineStore.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

int LevelIndex(int code)
{
    // C++ keeps the dividend's sign in %, so a negative code gives a negative remainder; adding 11
    // brings it into 0..10, e.g. -3 stays -3 after %, then becomes 8.
    int idx = code % 11;
    if (idx < 0)
        idx += 11;
    return idx;
}

RowSplit SplitRow(const QString &display, int level, int hScrollChars)
{
    RowSplit r;
    // k is the 1-based first character in view, and each piece left of the view uses up its length
    // from it. Example: display " a/+\bc/-\d" at level 33 with hScrollChars 2 gives k 3; " a" (2
    // characters) leaves k 1, is not drawn, and the level goes to 34; "bc" is drawn whole and the
    // level returns to 33; the tail "d" has k 1 and level 33.
    int k = hScrollChars + 1;
    QString rest = display;
    for (;;) {
        const qsizetype a = rest.indexOf(OpenMark);
        const qsizetype b = rest.indexOf(CloseMark);
        if (a < 0 && b < 0)
            break;
        // Whichever mark comes first is taken; when only one kind is left, the other's -1 is
        // ignored.
        const bool open = a >= 0 && (b < 0 || a < b);
        const qsizetype at = open ? a : b;
        RowPiece piece;
        piece.level = level;
        piece.text = rest.left(at);
        // Both marks are three characters long, so the mark is dropped together with the text
        // before it.
        rest.remove(0, at + 3);
        if (k > piece.text.size()) {
            k -= int(piece.text.size());
        } else {
            // The first piece that reaches k loses its k - 1 scrolled-out characters; from then on
            // k is 1, so later non-empty pieces are drawn whole and empty ones stay undrawn.
            piece.text.remove(0, k - 1);
            k = 1;
            piece.drawn = true;
        }
        r.pieces.append(piece);
        // An open mark raises the level by one and a close mark lowers it, with no bound, so
        // unbalanced marks can take it below the starting level.
        level += open ? 1 : -1;
    }
    r.tail = rest;
    r.tailLevel = level;
    r.k = k;
    r.endLevel = level;
    return r;
}

namespace {

const forms::Color Navy = forms::RGB(0, 0, 128);
const forms::Color LightBlue = forms::RGB(0, 0, 255);

bool hasText(const QString &s, const QString &what)
{
    return s.contains(what, Qt::CaseInsensitive);
}

// Check-mark picture of item lines (bTitle 1): fourteen blanks and "{" ... a run of 100 blanks ... "}!".
void planCheckMark(SegmentPlan &p, const QString &s, int bTitle)
{
    // Only lines holding fourteen blanks followed by "{" and a run of 100 blanks get a picture;
    // any other line leaves checkMark at 0.
    if (bTitle != 1 || !s.contains(QString(14, u' ') + u'{'))
        return;
    const qsizetype q = s.indexOf(QString(100, u' '));
    if (q < 0)
        return;
    // The picture stands after the first q + 1 characters (q counted from 1).
    p.checkBasis = s.left(q + 2);
    // The "}!" is searched for from the second blank of the run on, and finding it chooses the
    // checked picture.
    p.checkMark = s.indexOf(QStringLiteral("}!"), q + 1) >= 0 ? 2 : 1;
}

} // namespace

SegmentPlan PlanSegment(const QString &segment, const MarkupOptions &o)
{
    SegmentPlan p;
    QString s = segment;
    // The hidden characters that ExpandTabs puts in for tabs are removed first, so every position
    // below is counted without them.
    s.remove(QChar(HiddenChar));

    // Title line.
    if (s.startsWith(QStringLiteral(" ::"))) {
        // A title keeps what follows " ::" with outer blanks trimmed. In the help viewer each
        // further leading colon adds 4 blanks: " :::Intro" leaves ":Intro", one colon, titleIndent
        // 4, so the text is 24 blanks, "Intro" and 7 blanks. Up to two leading characters with
        // codes up to 18 are dropped in both builds.
        QString t = vb::Trim(s.mid(3));
        p.kind = SegmentPlan::Title;
        p.underline = true;
        if (o.helpViewer) {
            int colons = 0;
            while (t.startsWith(u':')) {
                t.remove(0, 1);
                ++colons;
            }
            for (int n = 0; n < 2 && !t.isEmpty() && t.at(0).unicode() <= 18; ++n)
                t.remove(0, 1);
            // A help viewer title made only of "..." is not drawn at all.
            if (t == QStringLiteral("...")) {
                p.kind = SegmentPlan::Nothing;
                return p;
            }
            p.titleIndent = 4 * colons;
            t = vb::Space(20 + p.titleIndent) + t + vb::Space(7);
            p.colour = o.pictureStyle ? forms::RGB(233, 65, 111) : forms::RGB(0, 0, 0);
        } else if (!t.isEmpty()) {
            for (int n = 0; n < 2 && !t.isEmpty() && t.at(0).unicode() <= 18; ++n)
                t.remove(0, 1);
            t = vb::Space(20) + t + vb::Space(225);
            p.colour = Navy;
            p.boldFont = true;
        }
        p.text = t;
        p.handedBack = t;
        return p;
    }

    // Link line: "<HREF=" target ">" caption.
    const qsizetype gt = s.indexOf(u'>');
    // Position 1 is checked because the display text starts with a blank; the caption is
    // everything after the first ">" of the segment.
    if (s.mid(1, 6).compare(QStringLiteral("<HREF="), Qt::CaseInsensitive) == 0 && gt >= 1) {
        // In the help viewer "NOPE" right after "<HREF=" hides the link.
        if (o.helpViewer && s.mid(7, 4).compare(QStringLiteral("NOPE"), Qt::CaseInsensitive) == 0) {
            p.kind = SegmentPlan::Nothing;
            return p;
        }
        // A link naming both marker texts is a picture link drawn navy, any other link light blue;
        // linkPicture instead needs a help viewer page with a picture style and the first marker
        // text absent.
        const bool picture = hasText(s, QStringLiteral("Nelgar:")) && hasText(s, QStringLiteral(" /pic"));
        p.kind = picture ? SegmentPlan::PictureLink : SegmentPlan::Link;
        p.colour = picture ? Navy : LightBlue;
        p.linkPicture = o.helpViewer && o.pictureStyle != 0 && !hasText(s, QStringLiteral("Nelgar:"));
        p.underline = true;
        p.text = s.mid(gt + 1);
        p.handedBack = p.text;
        return p;
    }
    // An "http:" segment in the help viewer only sets navy and goes on to the checks below, so it
    // can still come out bold, as a comment or plain.
    if (o.helpViewer && hasText(s, QStringLiteral("http:")))
        p.colour = Navy;

    // Bold run, or a comment (drawn the same way, with a blank in place of the marker).
    qsizetype marker = s.indexOf(QChar(BoldMark));
    bool comment = false;
    qsizetype closeAt = -1; // "*/" of a block comment, in s before the blank is inserted
    // Comments are looked for only when the segment has no bold mark.
    if (marker < 0) {
        const int st = o.style;
        if (st == 3 || st == 5 || st == 6 || st == 7) {
            const QString lineComment = (st == 6 || st == 7) ? QStringLiteral("//") : QStringLiteral("--");
            const qsizetype open = s.indexOf(QStringLiteral("/*"));
            if (open >= 0) {
                const qsizetype q = s.indexOf(lineComment);
                if (q >= 0 && q < open) {
                    marker = q;
                } else {
                    marker = open;
                    closeAt = s.indexOf(QStringLiteral("*/"), open + 2);
                }
            } else {
                s.replace(QChar(CommentChar), QChar(u' '));
                marker = s.indexOf(lineComment);
            }
            comment = marker >= 0;
        } else if (st == 0 || st == 1) {
            // Only the first apostrophe is tried: when it is taken as part of a string, later
            // apostrophes on the line are not looked at.
            const qsizetype q = s.indexOf(u'\'');
            // An apostrophe from position 4 on with a double quote after it is taken for one inside a string.
            if (q >= 0 && !(s.indexOf(u'"', q + 1) >= 0 && q + 1 >= 4))
                marker = q;
            comment = marker >= 0;
        }
        if (comment)
            s.insert(marker, u' ');
    }
    if (marker >= 0) {
        // For a comment the inserted blank sits at marker, so head ends before it and rest, taken
        // from one past it, keeps the comment characters themselves; a bold mark, by contrast, is
        // dropped.
        p.kind = comment ? SegmentPlan::Comment : SegmentPlan::Bold;
        p.head = s.left(marker);
        p.rest = s.mid(marker + 1);
        if (comment && closeAt >= 0)
            p.greyLength = int(closeAt - marker + 2);
        planCheckMark(p, s, o.bTitle);
        // head and rest together are the segment with the bold mark or the inserted blank taken
        // out.
        p.handedBack = p.head + p.rest;
        return p;
    }

    // Plain text, with an icon or a path marker.
    if (s.size() >= 2 && s.at(1) == QChar(IconMark)) {
        // An icon is "character 4, key, character 4" right after the leading blank, and the marks
        // and key are replaced by one blank; an empty key or a missing second mark leaves the text
        // as it is, marks included.
        const qsizetype second = s.indexOf(QChar(IconMark), 2);
        if (second >= 0) {
            const QString key = s.mid(2, second - 2);
            if (!key.isEmpty()) {
                p.iconKey = key;
                s = u' ' + s.mid(second + 1);
            }
        }
    }
    // The path marker must start at position 1, right after the leading blank; in the help viewer
    // no line is a path line.
    p.pathLine = !o.helpViewer && s.mid(1, 4) == QStringLiteral("/\\: ");
    p.text = s;
    p.handedBack = s;
    return p;
}

TreePlan PlanTreeRow(const QString &display, const QString &remaining, int level, bool helpViewer)
{
    TreePlan t;
    // Each level above 33 adds 12 blanks: level 35 gives 24, and level 33 or lower gives 0.
    t.indent = std::max(0, (level - 33) * 12);
    if (display.size() >= 2 && display.at(0) == u' ' && display.at(1) == QChar(LeafMark)) {
        t.leaf = true;
        qsizetype p = 2; // 1-based: the text after position p is shown
        // A leaf whose remaining text has "(" at index 2 hides everything through the first ")",
        // and keeps the box only when "!" stands just before that ")". Example: "  (x!)Leaf" at
        // level 34 gives p 6, box true, indent 12 and the text 13 blanks then "Leaf".
        if (remaining.size() >= 3 && remaining.at(2) == u'(') {
            t.box = true;
            p = remaining.indexOf(u')') + 1;
            // No ")" (indexOf -1 makes p 0) or one at index 0 or 1 falls back to showing from
            // index 2 without a box.
            if (p < 3) {
                t.box = false;
                p = 2;
            } else if (remaining.at(p - 2) != u'!') {
                t.box = false;
            }
        }
        t.text = vb::Space(t.indent + 1) + remaining.mid(p);
        // A leaf without a box keeps its indented text but reports indent 0, so no expander box is
        // drawn.
        if (!t.box)
            t.indent = 0;
    } else {
        if (helpViewer && display.startsWith(QStringLiteral(" ...")))
            t.skip = true;
        // Nodes get the bold mark after their blanks, so the whole node text is bold.
        t.text = vb::Space(t.indent + 1) + QChar(BoldMark) + remaining;
    }
    // Only the first "[" is examined, and the tag is removed only when it opens "[ICON=" in any
    // case and a "]" follows; lb >= 1 holds whenever it is found, since the text starts with
    // blanks.
    const qsizetype lb = t.text.indexOf(u'[');
    if (lb >= 1 && t.text.mid(lb, 6).compare(QStringLiteral("[ICON="), Qt::CaseInsensitive) == 0) {
        const qsizetype rb = t.text.indexOf(u']', lb + 1);
        if (rb >= 0)
            t.text.remove(lb, rb - lb + 1);
    }
    return t;
}

GridPlan CutGridRow(const QString &display, QChar sep, qsizetype maxCuts)
{
    GridPlan g;
    QString rest = display;
    // Each pass cuts one cell off the front; after maxCuts cuts, or when no separator is left, the
    // remainder becomes the last cell, so a row gives at most maxCuts + 1 cells.
    for (qsizetype cuts = 0;; ++cuts) {
        const qsizetype at = rest.indexOf(sep);
        if (at < 0 || cuts >= maxCuts) {
            g.cells.append({rest, 0});
            break;
        }
        QString cell = rest.left(at);
        rest.remove(0, at + 1);
        // Only the first cut cell is checked for the header mark at index 1, after the leading
        // blank; its blank and mark become one blank.
        if (!g.anyCut) {
            g.anyCut = true;
            if (cell.size() >= 2 && cell.at(1) == QChar(HeaderMark)) {
                g.header = true;
                cell = u' ' + cell.mid(2);
            }
        }
        // A separator at the very end leaves an empty remainder, and the placeholder character
        // then stands for that empty last cell.
        if (rest.isEmpty())
            rest = QString(QChar(EmptyCell));
        g.cells.append({cell, 0});
    }
    return g;
}

GridPlan PlanGridRow(const QString &display, const QString &layout)
{
    if (layout.isEmpty())
        return GridPlan{false, false, {{display, 0}}};
    const QString positionText = layout.mid(1);
    const QStringList positions = positionText.isEmpty() ? QStringList() : positionText.split(u',');
    // One cut is allowed per listed position, so cell i (from 1) takes position i - 1. Example:
    // layout "|100,2500" and display " a|b|c|d" give cells " a", "b" and "c|d" at columns 0, 100
    // and 2500.
    GridPlan g = CutGridRow(display, layout.at(0), positions.size());
    for (qsizetype i = 1; i < g.cells.size(); ++i)
        g.cells[i].column = vb::Val(positions.at(i - 1));
    return g;
}

QString HelpPageMarks(const QString &line)
{
    QString s = line;
    // "/!+\" becomes the bold mark; "/!-\" becomes a close mark then an open mark, which starts a
    // new segment at the same level and so ends the bold run there.
    s.replace(QStringLiteral("/!+\\"), QString(QChar(BoldMark)));
    s.replace(QStringLiteral("/!-\\"), CloseMark + OpenMark);
    return s;
}

} // namespace listbox
