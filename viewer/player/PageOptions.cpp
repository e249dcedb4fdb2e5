/*
 * Reads the "$key=value}" page options of a show line into the shared ViewerState and maps
 * background numbers to their setting texts. GetOptionValue does the lookups for ParseShowOptions.
 * mnuRSR_Click toggles the random background and, when checking it, takes its setting from
 * GetBackgroundSpec. GetBackgroundSpec can also write CurBackSpec.
 */
#include "viewer/player/PageOptions.h"

#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"

using namespace vb;

namespace viewer {

QString GetOptionValue(const QString &line, const QString &key)
{
    // InStr is 1-based and case-insensitive here, with 0 meaning not found, so at - 1 is the
    // 0-based index. For "{$back=R}" with key "$back=": at = 2, rest = mid(7) = "R}", close = 2,
    // value "R".
    const int at = InStr(line, key, vbTextCompare);
    if (at == 0)
        return QString();
    const QString rest = line.mid(at - 1 + key.size());
    const int close = InStr(rest, QStringLiteral("}"));
    if (close == 0)
        return QString();
    return Trim(rest.left(close - 1));
}

void ParseShowOptions(ViewerState &s, const QString &lineIn)
{
    // These are cleared before the KeepOptions check, so a page that keeps its options still
    // starts without angle, stretch and black-and-white.
    s.PendingAngle.clear();
    s.XRate = 0;
    s.BlackWhite = false;
    if (s.KeepOptions)
        return;
    QString line = lineIn;
    // Only the part before the first CR LF is searched, so a key on a later line is never read.
    const int eol = InStr(line, vbCrLf);
    if (eol > 0)
        line = line.left(eol - 1);

    // Any value starting with Y or y turns black-and-white on; a missing key gives "" and so off.
    s.BlackWhite = GetOptionValue(line, QStringLiteral("$blkwht=")).startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
    s.PendingAngle = GetOptionValue(line, QStringLiteral("$Angle="));
    const QString xrate = GetOptionValue(line, QStringLiteral("$xrate="));
    s.XRate = xrate.isEmpty() ? 0 : Val(xrate);
    const QString back = GetOptionValue(line, QStringLiteral("$back="));
    // An empty or missing "$back=" leaves BackSpec as it was, unlike PageText, which is always
    // overwritten below.
    if (!back.isEmpty())
        s.BackSpec = back;
    const QString color = GetOptionValue(line, QStringLiteral("$color="));
    if (!color.isEmpty()) {
        const QString u = color.toUpper();
        s.TextColorNo = (u == QLatin1String("DEF") || u == QLatin1String("DEFAULT")) ? s.DefTextColorNo
                                                                                     : forms::CLng(Val(color));
    }
    const QString frame = GetOptionValue(line, QStringLiteral("$frame="));
    if (!frame.isEmpty()) {
        const QString u = frame.toUpper();
        if (u == QLatin1String("DEF") || u == QLatin1String("DEFAULT")) {
            s.TextFrameNo = 0;
        } else {
            const int n = forms::CLng(Val(frame));
            // Frame numbers move up by one, but never past 20: 0 -> 1, 19 -> 20, and 20 stays 20.
            // Larger numbers are kept as given.
            s.TextFrameNo = n + 1 > 20 ? n : n + 1;
        }
    }
    // A missing "$text=" clears the page text.
    s.PageText = GetOptionValue(line, QStringLiteral("$text="));
}

QString GetBackgroundSpec(ViewerState &s, int n)
{
    // Numbers other than 2 to 4 use "0.01". That value fills both "*" of the template, so n = 2
    // gives "(0.468|0.44|0.0002|0.0002|1)".
    QString value = QStringLiteral("0.0") + QStringLiteral("1");
    if (n == 2)
        value = QStringLiteral("0.0002");
    else if (n == 3)
        value = QStringLiteral("0.0001");
    else if (n == 4)
        value = QStringLiteral("0");
    QString setting = QStringLiteral("(0.468|0.44|*|*|1)").replace(QLatin1Char('*'), value);
    // Numbers 5 to 13 replace the template result entirely. Any other number keeps the template
    // with the "0.01" value.
    switch (n) {
    case 5: setting = QStringLiteral("0"); break;
    case 6: setting = QStringLiteral("\\BLKTXTR1.JPG"); break;
    case 7: setting = QStringLiteral("\\Blue.jpg"); break;
    case 8: setting = QStringLiteral("\\GreenMarble.jpg"); break;
    case 9: setting = QStringLiteral("\\Shtukatur.jpg"); break;
    case 10: setting = QStringLiteral("\\GreenStone.jpg"); break;
    case 11: setting = QStringLiteral("\\Sack.gif"); break;
    case 12: setting = QStringLiteral("R"); break;
    case 13:
        setting = QStringLiteral("C");
        s.CurBackSpec = s.LastBackSpec;
        // This holds only for a three-character BagetSpec that contains "\!" once, as in "\!5".
        // That spec is appended after a "!" to CurBackSpec.
        if (s.BagetSpec.size() == 3 && QString(s.BagetSpec).remove(QLatin1String("\\!")).size() == 1)
            s.CurBackSpec += QLatin1Char('!') + s.BagetSpec;
        break;
    default: break;
    }
    return setting;
}

void mnuRSR_Click(ViewerState &s)
{
    // A second click unchecks the menu and restores the default background. It does not touch
    // RandomBackSpec.
    if (s.mnuRSR.Checked) {
        s.mnuRSR.Checked = false;
        s.BackSpec = s.DefBackSpec;
        return;
    }
    // The background number comes from the menu's Tag as text. RandomBackSpec keeps the chosen
    // setting.
    s.BackSpec = GetBackgroundSpec(s, forms::CLng(Val(s.mnuRSR.Tag)));
    s.mnuRSR.Checked = true;
    s.RandomBackSpec = s.BackSpec;
}

} // namespace viewer
