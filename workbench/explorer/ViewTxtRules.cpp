/*
 * Holds the text viewer's rules, free of widgets: trimming a lookup request, the Oracle lookup
 * tries, whether a pane is empty, the project set lines, what a picked line leads to, the titles
 * drawn from object text, and the pane geometry in twips. The line lists are read from index 1,
 * and index 0 is never used. The functions share no state and can be called in any order.
 */
#include "workbench/explorer/ViewTxtRules.h"

namespace viewtxt {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// An index of 0 or one past the list gives an empty string.
QString lineAt(const QStringList &lines, int i)
{
    return i >= 1 && i < lines.size() ? lines.at(i) : QString();
}

// The trimmed text before a CR LF within the limit characters after the key, or a null string.
QString valueAfter(const QString &text, qsizetype keyEnd, int limit)
{
    // For example, "set nelgar=Sales.nlg" followed by CR LF yields "Sales.nlg". A value with no CR
    // LF within the limit, such as one at the very end of the text, is null.
    const QString window = text.mid(keyEnd, limit);
    const qsizetype br = window.indexOf(kCrLf);
    return br < 0 ? QString() : window.left(br).trimmed();
}
} // namespace

QString CutRequest(const QString &request)
{
    const qsizetype paren = request.indexOf(QLatin1Char('('));
    // For example, "proc(1)" becomes "proc", while "pkg.proc(1)" stays whole.
    if (paren >= 0 && !request.contains(QLatin1Char('.')))
        return request.left(paren);
    return request;
}

QStringList OracleTries(const QString &request, const QString &curDatabase)
{
    // The tries run from most to least qualified. For example, database "sales" with request "X"
    // first tries "pf() SALES.  X".
    return {QStringLiteral("pf() ") + curDatabase.toUpper() + QStringLiteral(".  ") + request, QStringLiteral("pf() ") + request,
            QStringLiteral("pb() ") + request, request};
}

bool PaneFree(const QStringList &lines, bool firstPane)
{
    const QList<int> probe = firstPane ? QList<int>{2, 10, 9, 8, 7} : QList<int>{2, 10};
    for (int i : probe)
        if (!lineAt(lines, i).trimmed().isEmpty())
            return false;
    return true;
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

ProjectSettings ReadSetLines(const QString &text)
{
    ProjectSettings s;
    const auto single = [&text](const QString &key) {
        // Only the first occurrence counts, so a rejected value is not replaced by a later line.
        const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        const QString value = valueAfter(text, at + key.size(), 60);
        return IsPlainFileName(value) ? value : QString();
    };
    s.nelgar = single(QStringLiteral("set nelgar="));
    s.dbquery = single(QStringLiteral("set dbquery="));
    const QString key = QStringLiteral("set filedir=");
    // Every filedir line is collected with its own CR LF. Unlike nelgar and dbquery, these values
    // are not checked for path characters.
    for (qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive); at >= 0; at = text.indexOf(key, at + key.size(), Qt::CaseInsensitive)) {
        const QString value = valueAfter(text, at + key.size(), 160);
        if (!value.isNull())
            s.filedirs += value + kCrLf;
    }
    return s;
}

Follow FollowLine(const QString &raw)
{
    Follow f;
    QString line = raw;
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // p is the position after the last Chr(4), or 0 when there is none. A line starting "/\:" is
    // cut after those three characters.
    qsizetype p = line.lastIndexOf(QChar(4)) + 1;
    if (p < 2 && line.startsWith(QLatin1String("/\\:")))
        p = 3;
    if (p > 2)
        line = line.mid(p).trimmed();
    // Set-filedir lines go straight through as targets.
    if (!line.left(12).toUpper().startsWith(QLatin1String("SET FILEDIR="))) {
        if (line.size() < 3)
            return f;
        // Link text is taken from after "<HREF=" up to the last ">".
        if (const qsizetype h = line.indexOf(QLatin1String("<HREF="), 0, Qt::CaseInsensitive); h >= 0) {
            line = line.mid(h + 6).trimmed();
            if (const qsizetype gt = line.lastIndexOf(QLatin1Char('>')); gt >= 0)
                line = line.left(gt).trimmed();
        }
        qsizetype web = line.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
        if (web < 0)
            web = line.indexOf(QLatin1String("www."), 0, Qt::CaseInsensitive);
        if (web >= 0) {
            QString address = line.mid(web).trimmed();
            if (const qsizetype blank = address.indexOf(QLatin1Char(' ')); blank >= 0)
                address.truncate(blank);
            f.kind = Follow::Web;
            f.text = address;
            return f;
        }
        // A drive path, a "\\" share or a path starting with "/" becomes a set-filedir target.
        if (line.mid(1, 2) == QLatin1String(":\\") || line.startsWith(QLatin1String("\\\\")) || line.startsWith(QLatin1Char('/'))) {
            line = QStringLiteral("SET FILEDIR=") + line;
        } else {
            // Otherwise the line is refused when it holds a colon at index 2 or later, or any
            // blank. For example, "dbo.Orders" becomes a target, while "Note: x" does not.
            if (line.indexOf(QLatin1Char(':')) + 1 > 2)
                return f;
            if (line.contains(QLatin1Char(' ')))
                return f;
        }
    }
    f.kind = Follow::Target;
    f.text = line;
    return f;
}

QString ObjectTitle(const QString &s)
{
    const QString upper = s.toUpper();
    qsizetype start = -1;
    // The list order decides, and the last occurrence of the first word found is used, so
    // PROCEDURE wins over FUNCTION wherever they stand.
    for (const char *word : {"PROCEDURE ", "FUNCTION ", "PACKAGE ", "VIEW ", "TRIGGER "}) {
        start = upper.lastIndexOf(QLatin1String(word));
        if (start >= 0)
            break;
    }
    return s.mid(start < 0 ? 0 : start, 150);
}

QString PaneTitle(const QStringList &lines)
{
    const int count = int(lines.size()) - 1;
    QString s;
    for (int i = 1; i <= std::min(count - 1, 8); ++i)
        s += lines.at(i) + QStringLiteral("  ");
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return ObjectTitle(s);
}

Layout LayoutPanes(double W, double H, const std::array<bool, 5> &on, bool tile, double lblTitLeft)
{
    Layout l;
    // Sizes below 7000 by 5000 twips are raised to that minimum.
    l.W = std::max(W, 7000.0);
    l.H = std::max(H, 5000.0);
    l.cmdQLeft = l.W - 550;
    l.lblTitWidth = l.cmdQLeft - lblTitLeft - 200;
    int n = 1;
    // Pane 0 is always shown, and on[0] is not read.
    for (int k = 1; k < 5; ++k)
        n += on[k] ? 1 : 0;
    Rect &first = l.panes[0];
    first.left = 40;
    first.top = 360;
    first.visible = true;
    if (tile) {
        // For example, with W 10140 and two panes, each is 9870/2 - 10 = 4925 wide, and the second
        // starts at 4995.
        first.width = float((l.W - 270) / n - (n - 1) * 10);
        first.height = l.H - 360 - 470;
        double x = first.width + first.left + 30;
        for (int k = 1; k < 5; ++k) {
            Rect &r = l.panes[k];
            if (!on[k])
                continue;
            r = {x, first.top, first.width, first.height, true};
            x += first.width + 30;
        }
    } else {
        first.width = l.W - 270;
        // For example, with H 6000 and two panes, each is 2555 high, the bottom is 5500, the spare
        // is (5640 - 5500)/2 - 10 = 60, and the second pane's top is 3005.
        first.height = float((l.H - 360 - 470) / n - (n - 1) * 30);
        const double h = first.height;
        const double bottom = first.top + h * n + (n - 1) * 30;
        const double spare = float(((l.H - 360) - bottom) / n - 10);
        double y = first.top + h + 30 + spare;
        for (int k = 1; k < 5; ++k) {
            Rect &r = l.panes[k];
            // In stacked mode, hidden panes still get left 40 but keep their other fields. In
            // tiled mode they are left untouched.
            r.left = 40;
            if (!on[k])
                continue;
            r = {40, y, first.width, first.height, true};
            y += h + 30 + spare;
        }
    }
    return l;
}

} // namespace viewtxt
