/*
 * Works on the per-line words of a LineStore, where HiddenFlag, FoldFlag and HeadFlag are added to
 * a line's level and cleared by masking with LevelMask. The collapse functions hide lines, mark
 * the shown line before a hidden run as its head and mark a line after a fold with FoldFlag; the
 * expand functions mask words back to their levels. MarkWalk follows the level marks inside a
 * stored line, and the block, label, procedure and declaration functions search the lines for line
 * numbers or names.
 */
#include "controls/listbox/Folding.h"

#include "controls/listbox/Outliner.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

namespace {

constexpr int HeadMarks = FoldFlag | HeadFlag; // 0xC0000
constexpr int ShownLimit = 0x2FF;              // words below it: shown, unmarked, unselected

// The word becomes the line code plus HiddenFlag; other flags the word held are not carried over.
void Fold(LineStore &lines, int i)
{
    lines.setWord(i, lines.lineCode(i) | HiddenFlag);
}

// A folded line's shown predecessor becomes the head of the fold.
void MarkHeadBefore(LineStore &lines, int i)
{
    if (i > 1 && lines.word(i - 1) < HiddenFlag)
        lines.setWord(i - 1, lines.word(i - 1) | HeadMarks);
}

QString CutAtFirst(const QString &t, const QString &what)
{
    const int p = vb::InStr(t, what);
    return p > 0 ? vb::Left(t, p - 1) : t;
}

} // namespace

bool MarkWalk(const QString &s, int v, const MarkWalkTests &tests)
{
    // Walks the three-character open and close marks of s from left to right, starting at level v.
    // A close lowers v unless an open directly follows it, an open raises v unless a close
    // directly follows it, and the matching test runs after each mark. The walk returns true at
    // the first test that holds and false when no marks remain; the open test gets the scan
    // positions before and after its mark.
    int pos = 1;
    for (;;) {
        const int p = vb::InStr(pos, s, OpenMark);
        const int q = vb::InStr(pos, s, CloseMark);
        if (q > 0 && (p == 0 || p > q)) {
            if (p - q != 3)
                --v;
            pos = q + 3;
            if (tests.close && tests.close(v))
                return true;
        } else if (p > 0 && (q == 0 || q > p)) {
            if (q - p != 3)
                ++v;
            const int before = pos;
            pos = p + 3;
            if (tests.open && tests.open(v, before, pos))
                return true;
        } else {
            return false;
        }
    }
}

int ClickLevel(const QString &stored, int lineCode, double x, double textLeft,
               const std::function<double(const QString &)> &textWidth)
{
    // Removes character 2 and the marks from a copy while walking it, adding 1 per open and
    // subtracting 1 per close, and stops at the first remaining character whose prefix width plus
    // textLeft reaches x, or at the end. For line code 3 and a line holding "a", an open mark and
    // "b", a click right of "b" gives 4.
    QString s = stored;
    int delta = 0;
    int i = 0;
    for (;;) {
        ++i;
        if (i <= s.size() && s.at(i - 1) == QChar(2)) {
            s.remove(i - 1, 1);
            --i;
            continue;
        }
        const QStringView at = QStringView(s).mid(std::min<qsizetype>(i - 1, s.size()), 3);
        if (at == OpenMark || at == CloseMark) {
            delta += at == OpenMark ? 1 : -1;
            s.remove(i - 1, 3);
            --i;
            continue;
        }
        if (i > s.size() || (textWidth ? textWidth(s.left(i)) : 0) + textLeft >= x)
            break;
    }
    return lineCode + delta;
}

CollapseResult Collapse(LineStore &lines, int cur, CollapseMode mode, int target, bool probe)
{
    const int n = lines.count();
    if (cur <= 1 || cur >= n)
        return CollapseResult::Nothing;
    if (mode != CollapseLogical && target <= TopLevel)
        return CollapseResult::TooSmall;
    if (probe)
        return CollapseResult::Usable;

    const MarkWalkTests dropsBelow{[target](int v) { return v < target; }, {}};
    if (mode == CollapseHere) {
        int start = 1;
        for (int line = cur; line > 1; --line) {
            if (lines.lineCode(line) < target || MarkWalk(lines.line(line), lines.lineCode(line), dropsBelow)) {
                start = line;
                break;
            }
        }
        int end = n;
        for (int line = cur; line < n; ++line) {
            if (lines.lineCode(line) < target || MarkWalk(lines.line(line), lines.lineCode(line), dropsBelow)) {
                end = line;
                break;
            }
        }
        if (start >= end)
            return CollapseResult::Nothing;
        for (int i = start; i < end; ++i)
            Fold(lines, i);
        lines.setWord(start, lines.word(start) | HeadMarks);
        lines.setWord(end, lines.word(end) | FoldFlag);
        return CollapseResult::Changed;
    }

    // Each line but the last is tested: by colour level, a line at or above target whose marks
    // never drop below it; logically, a line above TopLevel without character 2.
    for (int i = 1; i < n; ++i) {
        bool fold = false;
        if (mode == CollapseColorLevel)
            fold = lines.lineCode(i) >= target && !MarkWalk(lines.line(i), lines.lineCode(i), dropsBelow);
        else
            fold = lines.lineCode(i) > TopLevel && !lines.line(i).contains(QChar(2));
        if (fold) {
            Fold(lines, i);
            // MarkHeadBefore marks only a shown predecessor, so in a run of hidden lines only the
            // line before the first becomes a head.
            MarkHeadBefore(lines, i);
        }
    }
    lines.setWord(n, lines.word(n) | FoldFlag);
    return CollapseResult::Changed;
}

bool CanExpand(const LineStore &lines, int cur)
{
    if (!(lines.word(cur) > FoldFlag && cur < lines.count()))
        return false;
    const int next = lines.word(cur + 1);
    return next >= ShownLimit && next < FoldFlag;
}

bool ExpandBlock(LineStore &lines, int cur)
{
    const int n = lines.count();
    if (cur >= n || lines.word(cur + 1) < ShownLimit)
        return false;
    bool any = false;
    for (int j = cur + 1; j <= n; ++j) {
        const int w = lines.word(j);
        if (w < ShownLimit)
            break;
        if (w >= FoldFlag && j < n) {
            // The first line after the fold: its mark goes when nothing folded follows it.
            const int g = lines.word(j + 1);
            if (g < ShownLimit || g > FoldFlag)
                lines.setWord(j, w & LevelMask);
            return true;
        }
        lines.setWord(j, w & LevelMask);
        if (!any && !(cur != 1 && lines.word(cur - 1) >= ShownLimit))
            lines.setWord(cur, lines.word(cur) & LevelMask);
        any = true;
    }
    return any;
}

void ResetFolds(LineStore &lines)
{
    for (int i = 1; i <= lines.count(); ++i)
        lines.setWord(i, lines.word(i) & LevelMask);
}

bool CollapseSelected(LineStore &lines)
{
    const int n = lines.count();
    if (n < 2)
        return false;
    lines.setWord(1, lines.word(1) & KeepBelowSelected);
    for (int i = 2; i < n; ++i) {
        if (lines.word(i) & SelectedFlag) {
            Fold(lines, i);
            MarkHeadBefore(lines, i);
        }
    }
    const int last = n < 3 ? 2 : n;
    lines.setWord(last, lines.word(last) & KeepBelowSelected);
    return true;
}

void FilterSelected(LineStore &lines)
{
    for (int i = 2; i <= lines.count(); ++i) {
        if (lines.word(i) & SelectedFlag)
            continue;
        Fold(lines, i);
        MarkHeadBefore(lines, i);
    }
}

namespace {

// Each occurrence of that sequence becomes "()" before BlockDownLine and BlockUpLine walk the
// marks of a line.
QString WithoutEmptyBrackets(const QString &stored)
{
    QString s = stored;
    s.replace(QStringLiteral("(/+\\/-\\)"), QStringLiteral("()"));
    return s;
}

} // namespace

// Returns the first line after cur that is n or later, has a code below target, or whose marks
// reach a close at a level of at most target or an open that lifts the level to target + 1 when
// the scan position before it is beyond 4.
int BlockDownLine(const LineStore &lines, int cur, int target)
{
    const int n = lines.count();
    const MarkWalkTests tests{[target](int v) { return v <= target; },
                              [target](int v, int before, int) { return v - 1 == target && before > 4; }};
    for (int line = cur + 1;; ++line) {
        if (line >= n)
            return line;
        if (lines.lineCode(line) < target)
            return line;
        if (MarkWalk(WithoutEmptyBrackets(lines.line(line)), lines.lineCode(line), tests))
            return line;
    }
}

int BlockUpLine(const LineStore &lines, int cur, int target)
{
    const MarkWalkTests tests{[target](int v) { return v <= target; },
                              [target](int v, int, int after) { return v - 1 == target && after > 4; }};
    for (int line = cur - 1;; --line) {
        if (line <= 1)
            return line;
        if (lines.lineCode(line) < target)
            return line;
        if (MarkWalk(WithoutEmptyBrackets(lines.line(line)), lines.lineCode(line), tests))
            return line;
    }
}

int LabelLine(const LineStore &lines, const QString &word)
{
    if (word.isEmpty())
        return 0;
    const QString label = word.toUpper() + u':';
    for (int line = 1; line <= lines.count(); line = lines.nextVisible(line)) {
        if (lines.line(line).toUpper().contains(label))
            return line;
    }
    return 0;
}

int BackLine(const LineStore &lines, int backLine)
{
    return backLine > 1 ? lines.nextVisible(backLine - 1) : backLine;
}

QString ResolveProcedure(const LineStore &lines, int cur, const QString &word)
{
    const int p = vb::InStr(word, QStringLiteral("."));
    if (p < 1)
        return word;
    QString object = vb::Left(word, p - 1);
    const QString member = vb::Mid(word, p + 1);
    if (object.toUpper() == QStringLiteral("ME"))
        object.clear();
    if (object.isEmpty())
        return member;

    QString name = u' ' + object.toUpper();
    for (int i = 1; i <= cur && i <= lines.count(); ++i) {
        const QString t = CutAtFirst(lines.plainText(i).toUpper(), QStringLiteral("'"));
        // In the SET form, Mid starts on the blank after "=", which Trim removes.
        int k = 8;
        int at = vb::InStr(t, name + QStringLiteral(" AS NEW "));
        if (at < 1) {
            k = 5;
            at = vb::InStr(t, QStringLiteral("SET") + name + QStringLiteral(" = "));
        }
        if (at < 1)
            continue;
        QString type = vb::Trim(vb::Mid(t, at + int(name.size()) + k));
        // The type is cut at the first of these markers in the list's order, not the earliest in
        // the text; a "NEW " left in it, as in "SET X = NEW FOO", is skipped next.
        for (const QString &end : {QStringLiteral(","), QStringLiteral("'"), QStringLiteral(":"), QStringLiteral(" _")}) {
            if (type.contains(end)) {
                type = CutAtFirst(type, end);
                break;
            }
        }
        const int nw = vb::InStr(type, QStringLiteral("NEW "));
        if (nw > 0)
            type = vb::Trim(vb::Mid(type, nw + 4));
        name = type;
    }
    return vb::Trim(name) + u'.' + member;
}

// With codeStyle StyleSQL and no reduced build, only hostWord " word" is returned, with its case
// kept. Otherwise lines before cur, with text after "'" cut, are searched in VB style or a reduced
// build for " WORD AS ", "(WORD AS " or "CONST WORD ="; the first such line is returned, and line
// stays as initialised when none matches.
DeclarationResult FindDeclaration(const LineStore &lines, int cur, const QString &word, const QString &next,
                                  int codeStyle, bool reducedBuild)
{
    DeclarationResult out;
    QString w = word;
    const int dot = vb::InStr(w, QStringLiteral("."));
    if (dot > 0)
        w = vb::Left(w, dot - 1);
    if (lines.count() < 2 || w.isEmpty()) {
        out.nothing = true;
        return out;
    }
    if (next.startsWith(u'('))
        w += QStringLiteral("()");
    const QString pname = u'(' + w.toUpper();
    if (codeStyle == StyleSQL && !reducedBuild) {
        out.hostWord = u' ' + w;
        return out;
    }
    w = u' ' + w.toUpper();
    out.hostWord = w;
    if (codeStyle == StyleVB || reducedBuild) {
        for (int i = 1; i < cur && i <= lines.count(); ++i) {
            const QString t = CutAtFirst(lines.plainText(i).toUpper(), QStringLiteral("'"));
            if (t.contains(w + QStringLiteral(" AS ")) || t.contains(pname + QStringLiteral(" AS "))
                || t.contains(QStringLiteral("CONST") + w + QStringLiteral(" ="))) {
                out.line = i;
                return out;
            }
        }
    }
    return out;
}

} // namespace listbox
