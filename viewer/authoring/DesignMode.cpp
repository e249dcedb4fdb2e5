/*
 * Helpers for design mode over ViewerState: toggling the mode, locating the "::" title line above
 * the position in play, scaling the picture size inside a background setting, and turning an
 * edited comment into a "$text=" value. Positions in the state are 1-based while QString indexes
 * are 0-based, hence the +1 and -1 adjustments.
 */
#include "viewer/authoring/DesignMode.h"

#include "viewer/ViewerState.h"
#include "viewer/authoring/SpecNumber.h"

namespace viewer {

bool SwitchDesignMode(ViewerState &s)
{
    if (s.mnuDesign.Checked) {
        s.mnuDesign.Checked = false;
        return false;
    }
    s.AllPicCount = 0;
    s.AllPicList.clear();
    s.mnuDesign.Checked = true;
    return true;
}

void SetStartDesignMode(ViewerState &s)
{
    const bool plainList = !s.ShowScript.contains(QLatin1String("$PATH:"), Qt::CaseInsensitive);
    // The check is pre-set to the opposite of the wanted mode so that SwitchDesignMode flips it
    // into place; a plain list thus ends in design mode with its all-pictures cache dropped.
    s.mnuDesign.Checked = !plainList;
    SwitchDesignMode(s);
}

TitleLine GetTitleLine(const ViewerState &s)
{
    TitleLine t;
    // A ScriptPos of 10 or less has no title line.
    if (s.ScriptPos <= 10)
        return t;
    // The backward search for "::" starts three characters before ScriptPos, clamped to the script
    // end and made 0-based; at is 1-based, and 0 means not found.
    const int from = qMin(s.ScriptPos - 3, int(s.ShowScript.size())) - 1;
    const int at = from >= 0 ? int(s.ShowScript.lastIndexOf(QLatin1String("::"), from)) + 1 : 0;
    if (at <= 0)
        return t;
    // With the page line outside the range from at to ScriptPos, the text runs from "::" up to
    // just before ScriptPos; otherwise only a near-empty current line with a .txt Tag reports
    // PageLinePos, with no text.
    if (s.PageLinePos <= at || s.PageLinePos >= s.ScriptPos) {
        t.pos = at;
        t.text = s.ShowScript.mid(at - 1, s.ScriptPos - at);
    } else if (s.CurLine.size() < 2 && s.img.Tag.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        t.pos = s.PageLinePos;
    }
    return t;
}

QString ScaledBackSpec(const QString &backSpec, double factor)
{
    const int bar = int(backSpec.lastIndexOf(QLatin1Char('|')));
    // A colour-style setting "(F...+)" has no picture size: scaling its style number would spoil it.
    if (!backSpec.contains(QLatin1Char('(')) || bar < 1 || backSpec.startsWith(QLatin1String("(F"), Qt::CaseInsensitive))
        return QString();
    QString tail = backSpec.mid(bar + 1);
    tail.remove(QLatin1Char(')'));
    bool ok = false;
    const double size = tail.trimmed().toDouble(&ok);
    if (!ok)
        return QString();
    // The size is the text after the last '|' with ')' removed, multiplied in single precision and
    // written by SpecNumber to three places.
    const float scaled = float(size) * float(factor);
    return backSpec.left(bar + 1) + SpecNumber(scaled, 3) + QLatin1Char(')');
}

QString PageTextValue(const QString &edited)
{
    QString text = edited.trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("#"));
    text.replace(QLatin1Char('\n'), QLatin1Char('#'));
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('#')))
        text.chop(1);
    // An empty result becomes one blank rather than an empty value.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace viewer
