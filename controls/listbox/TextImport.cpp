/*
 * Turns pieces of loaded text into list data without touching a window: the level code of a file
 * name, long lines cut into pieces, the DTS tool's mode switch lines, and grid layouts rewritten
 * from column positions into widths.
 */
#include "controls/listbox/TextImport.h"

#include "controls/listbox/Outliner.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

int FileKindCode(const QString &str)
{
    // Each bar opens a two-digit code followed by the extensions that map to it.
    static const QString kinds = QStringLiteral("|39.exe.dll.dts.lib.exp|43.m3u.q7m.bat.nlg.kvz")
        + QStringLiteral("|41.txt.ini.sql|34.doc.dot.xls.xlt.vbp.dpr.ods.mpp|35.tmp")
        + QStringLiteral("|36.bmp.ico.jpg.gif.cur.mp3.m4a.asx.wma.ifo.jpeg|37.arj.zip.rar");
    // The name's last four characters are searched case-insensitively, and the code is taken from
    // the two digits after the nearest bar before the hit, e.g. "notes.txt" gives ".txt" under
    // "|41" and so 41.
    const QString tail = vb::Right(str, 4);
    const int hit = vb::InStr(kinds, tail, vb::vbTextCompare);
    if (hit == 0)
        return 33;
    const int bar = vb::InStrRev(kinds, QStringLiteral("|"), hit);
    return int(vb::Val(vb::Mid(kinds, bar + 1, 2)));
}

QStringList SplitLongLine(const QString &line, int &limit, bool &split)
{
    QStringList parts;
    QString rest = line;
    // For a 140-character line with its first blank from 90 at 95, the first piece is 95
    // characters ending in that blank and the 45 left over stay whole; with no blank from 90 on,
    // the rest stays one piece.
    while (rest.size() > limit + 10) {
        limit = 90;
        const int blank = vb::InStr(90, rest, QStringLiteral(" "));
        if (blank == 0)
            break;
        parts.append(vb::Left(rest, blank));
        rest = vb::Mid(rest, blank + 1);
        split = true;
    }
    parts.append(rest);
    return parts;
}

int DtsModeLine(const QString &line)
{
    if (!line.startsWith(QStringLiteral("?^")))
        return -1;
    const QString mode = line.mid(2);
    if (mode == QStringLiteral("VB"))
        return StyleVB;
    if (mode == QStringLiteral("GRID"))
        return StyleGrid;
    if (mode == QStringLiteral("SQL"))
        return StyleSQL;
    if (mode == QStringLiteral("TEXT"))
        return StyleText;
    if (mode == QStringLiteral("ORA"))
        return StyleOra;
    return -1;
}

QString DtsColumnWidths(const QString &layout)
{
    // A layout of fewer than two characters has no positions and comes back as it is.
    if (layout.size() < 2)
        return layout;
    QString out = layout.left(1);
    double last = 0;
    bool first = true;
    // Each width is the position minus the one before, e.g. "10,20,35" gives T10, T10, T15.
    for (const QString &p : layout.mid(1).split(u',')) {
        const double pos = vb::Val(p);
        if (!first)
            out += u',';
        out += u'T' + vb::NumStr(pos - last);
        last = pos;
        first = false;
    }
    out += QStringLiteral(",T0");
    return out;
}

} // namespace listbox
