/*
 * Text helpers for two menu commands. AboutText lays out menu captions for the About box, and the
 * photo size pair writes the "Size X*Y..." prompt setting and reads the answer back into a
 * PhotoSize.
 */
#include "viewer/authoring/MenuText.h"

namespace viewer {

QString AboutText(const QStringList &captions)
{
    static const QString top = QStringLiteral("|Actions|Picture Show|Favourites|About|");
    static const QString heads = QStringLiteral("|File actions|Run|Get measures|Move picture|Photo size X*Y|"
                                                "Print Picture|Clipboard|Picture Show control|Edit show|");
    QString text;
    for (const QString &c : captions) {
        if (c.size() < 3)
            continue;
        // Bars around the caption make only whole list entries match, so "Edit" would not match
        // inside "Edit show".
        const QString key = QLatin1Char('|') + c + QLatin1Char('|');
        if (top.contains(key))
            text += QStringLiteral("/+\\") + c + QStringLiteral("/-\\");
        else if (heads.contains(key))
            text += QStringLiteral("   /+\\") + c + QStringLiteral("/-\\");
        else
            text += QStringLiteral("    ") + c;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString PhotoSizeSpec(const QString &paperName)
{
    // The search starts at 1, so a leading "x" is not a separator; "10x15" gives
    // "Width:=10|Height:=15|".
    const int x = int(paperName.indexOf(QLatin1Char('x'), 1));
    if (x < 1)
        return QStringLiteral("Width:=150|Height:=100|");
    return QStringLiteral("Width:=") + paperName.left(x) + QStringLiteral("|Height:=") + paperName.mid(x + 1) +
           QLatin1Char('|');
}

PhotoSize PhotoSizeFromAnswer(const QString &answer)
{
    PhotoSize p;
    const int last = int(answer.lastIndexOf(QLatin1String(":=")));
    const int first = int(answer.indexOf(QLatin1String(":=")));
    // With no ":=", or a last one at or before index 9, p comes back unchanged.
    if (last + 1 <= 10 || first < 0)
        return p;
    QString h = answer.mid(last + 2);
    h.remove(QLatin1Char('|'));
    const int bar = int(answer.indexOf(QLatin1Char('|'), first));
    const QString w = answer.mid(first + 2, bar < 0 ? -1 : bar - first - 2);
    bool okW = false, okH = false;
    double width = w.trimmed().toDouble(&okW);
    double height = h.trimmed().toDouble(&okH);
    if (!okW || !okH)
        return p;
    if (width < height)
        std::swap(width, height);
    p.changed = true;
    p.width = width;
    p.height = height;
    // Sizes under 3 set only changed, width and height.
    if (width < 3)
        return p;
    p.layout = true;
    p.name = w + QLatin1Char('x') + h;
    // The height is scaled with the full zoom before that is divided: "Width:=150|Height:=100|"
    // gives zoom 150/14 ≈ 10.71, height 100/10.71 ≈ 9.33, then zoom 1.071.
    p.zoom = width / 14;
    p.width = 14;
    p.height = height / p.zoom;
    if (p.zoom >= 4)
        p.zoom /= 10;
    return p;
}

} // namespace viewer
