/*
 * Edits the frame-picture ("R") setting of page lines and the frame side widths kept in Baget.ini.
 * ChangeBagetFactor changes the factor after the comma of a frame setting. BagetLine rewrites one
 * page line, and PutBagetIntoLine applies it to the page line just executed inside ShowScript,
 * keeping ScriptPos on the following line. SideValue, SideRectCounts, SideText and SidesComplete
 * measure a rectangle against the picture and format the four side values. SaveBagetSides writes
 * them as the first line of the Baget.ini beside the frame picture, replacing that frame's old
 * line.
 */
#include "viewer/authoring/Baget.h"

#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PointerLines.h"

#include <QFileInfo>
#include <QLoggingCategory>

using namespace vb;

Q_LOGGING_CATEGORY(lcBaget, "nelgar.authoring.baget")

namespace viewer::authoring {

QString ChangeBagetFactor(const QString &setting, double d)
{
    if (setting.isEmpty())
        return setting;
    const int comma = InStr(setting, QStringLiteral(","));
    // Without a comma a start factor is added: d below zero gives ",-0.05", otherwise ",1.05".
    if (comma == 0)
        return setting + (d < 0 ? QStringLiteral(",-0.05") : QStringLiteral(",1.05"));
    // The number after the comma plus d: ",1.05" with d 0.05 gives 1.1.
    const double factor = Val(Mid(setting, comma + 1)) + d;
    // The shortest text that reads back as the same double, as the run time writes it.
    QString t = QString::number(factor, 'g', 15);
    // Negative zero is written as "0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    // Everything up to and including the comma is kept.
    return Left(setting, comma) + t;
}

QString BagetLine(const QString &lineIn, const QString &bagetSpec, bool stripOptions, bool keepBare,
                  const QString &freshRSpec)
{
    QString line = lineIn;
    // Only lines starting with a backslash and at least three characters long are page lines here;
    // others come back unchanged.
    if (!line.startsWith(QLatin1Char('\\')) || line.size() < 3)
        return lineIn;
    const int k = InStr(line, QStringLiteral("{"));
    if (k > 1 && !stripOptions) {
        QString opts = Mid(line, k);
        // The R setting alone is worked on; other option groups stay as they are.
        const int r = InStr(opts, QStringLiteral("{R"));
        if (r == 0)
            return lineIn;
        // The first closing brace after the R group's start ends the group.
        const int end = InStr(r, opts, QStringLiteral("}"));
        if (end == 0)
            return lineIn;
        QString group = Mid(opts, r, end - r + 1);
        const int n = int(group.count(QLatin1Char(',')));
        // Fewer than three commas means the group is too short to hold a frame.
        if (n < 3)
            return lineIn;
        if (n == 3) {
            if (bagetSpec.size() < 2)
                return lineIn;
            // Exactly three commas: the frame is added as the fifth element, "{R1,2,3,4}" becoming
            // "{R1,2,3,4,\Gold.jpg}"; a spec under two characters changes nothing.
            group = Left(group, group.size() - 1) + QLatin1Char(',') + bagetSpec + QLatin1Char('}');
        } else {
            // The frame is the fifth element: a setting holding its folder has backslashes of its own.
            qsizetype cut = -1;
            for (qsizetype i = 0, commas = 0; i < group.size(); ++i)
                if (group.at(i) == QLatin1Char(',') && ++commas == 4) {
                    cut = i;
                    break;
                }
            // Only a fifth element that starts with a backslash is replaced.
            if (cut < 0 || group.mid(cut + 1, 1) != QLatin1String("\\"))
                return lineIn;
            QString head = group.left(cut + 1);
            // A removed frame takes its separator with it.
            if (bagetSpec.isEmpty() && head.endsWith(QLatin1Char(',')))
                head.chop(1);
            group = head + bagetSpec + QLatin1Char('}');
        }
        // The text before the options, the options before the R group, the new group and the rest
        // are joined again.
        return Left(line, k - 1) + Left(opts, r - 1) + group + Mid(opts, end + 1);
    }
    if (k > 1)
        line = Trim(Left(line, k - 1));
    if (!keepBare && !freshRSpec.isEmpty())
        line += QLatin1Char(' ') + freshRSpec;
    return line;
}

bool PutBagetIntoLine(ViewerState &s, bool stripOptions, bool keepBare, bool pageLineCurrent,
                      const QString &freshRSpec)
{
    // Only in design mode, with a page line shown and still current.
    if (s.PageLinePos < 2 || !pageLineCurrent || !s.mnuDesign.Checked)
        return false;
    if (s.ScriptPos - 2 < 1 || s.ScriptPos - 2 > s.ShowScript.size())
        return false;
    // ScriptPos is the start of the next line, so the page line ends with the CR LF at
    // ScriptPos-2. In "A",CR,LF,"B",CR,LF,"C" with ScriptPos 7, the CR LF at 2 is found and "B" is
    // taken. A page line with no CR LF before it, the first line, is never edited.
    const int p = InStrRev(s.ShowScript, vbCrLf, s.ScriptPos - 2);
    if (p == 0)
        return false;
    const QString old = Mid(s.ShowScript, p + 2, s.ScriptPos - p - 4);
    const QString line = BagetLine(old, s.BagetSpec, stripOptions, keepBare, freshRSpec);
    if (line == old)
        return false;
    // The CR LF at ScriptPos-2 and all after it are kept.
    s.ShowScript = Left(s.ShowScript, p + 1) + line + Mid(s.ShowScript, s.ScriptPos - 2);
    s.ScriptPos += int(line.size() - old.size());
    s.ScriptChanged = true;
    return true;
}

double SideValue(BagetSide side, double rl, double rt, double rw, double rh, double L, double T, double W, double H)
{
    switch (side) {
    case BagetSide::Left:
        // Left is where the rectangle's right edge sits as a fraction of the picture width: L 0, W
        // 1000, rl 100, rw 200 give 0.3; Right gives 0.9 for the same rectangle. A zero width or
        // height gives 0.
        return W != 0 ? (rl + rw - L) / W : 0;
    case BagetSide::Right:
        return W != 0 ? (L + W - rl) / W : 0;
    case BagetSide::Up:
        return H != 0 ? (rt + rh - T) / H : 0;
    case BagetSide::Bottom:
        return H != 0 ? (T + H - rt) / H : 0;
    }
    return 0;
}

bool SideRectCounts(double w, double h)
{
    // A rectangle counts only when both sides are at least 101 twips.
    return w >= 101 && h >= 101;
}

QString SideText(double value)
{
    return SingleText(value);
}

bool SidesComplete(const QString &l, const QString &r, const QString &u, const QString &b)
{
    // A value of one character, such as "5", leaves the sides incomplete.
    return l.size() > 1 && r.size() > 1 && u.size() > 1 && b.size() > 1;
}

QString BagetIniWithLine(const QString &iniText, const QString &name, const QString &l, const QString &r,
                         const QString &u, const QString &b)
{
    QString text = iniText;
    const QString key = name + QLatin1Char('{');
    // Only a line that starts with the name is its line; exact case.
    int at = 0;
    // Only a match at the start of the text or right after a CR LF is the frame's line; only the
    // first one is removed, with its CR LF, and when it has no CR LF the text after it goes too.
    while ((at = InStr(at + 1, text, key)) > 0) {
        if (at == 1 || Mid(text, at - 2, 2) == vbCrLf) {
            const int eol = InStr(at, text, vbCrLf);
            text = Left(text, at - 1) + (eol ? Mid(text, eol + 2) : QString());
            break;
        }
    }
    // A closing CR LF keeps the old text on lines of its own below the new line.
    if (!text.isEmpty() && !text.endsWith(vbCrLf))
        text += vbCrLf;
    // The new line goes first: name, "{", left, right, up, bottom and "}".
    return key + l + QLatin1Char(',') + r + QLatin1Char(',') + u + QLatin1Char(',') + b + QLatin1Char('}') + vbCrLf
        + text;
}

bool SaveBagetSides(const QString &framePath, const QString &l, const QString &r, const QString &u,
                    const QString &b, QString *error)
{
    QString path = framePath;
    // Backslashes become slashes so one separator search finds the folder.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int cut = int(path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0) {
        if (error)
            *error = QStringLiteral("No frame picture on show.");
        return false;
    }
    // Baget.ini sits in the frame picture's folder; the key is a backslash and the frame's file
    // name.
    const QString ini = path.left(cut) + QStringLiteral("/Baget.ini");
    const QString name = QLatin1Char('\\') + path.mid(cut + 1);
    QString text;
    // When the file cannot be read, false is returned before anything is written.
    if (!textfiles::GetFileText(ini, text, error)) {
        qCWarning(lcBaget) << "Baget.ini not read, left as it was:" << ini;
        return false;
    }
    if (!textfiles::PutFileText(ini, BagetIniWithLine(text, name, l, r, u, b), error)) {
        qCWarning(lcBaget) << "Baget.ini not written:" << ini;
        return false;
    }
    return true;
}

} // namespace viewer::authoring
