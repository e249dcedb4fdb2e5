/*
 * Edits the design-mode page line inside the in-memory show script and keeps the recent-use lists
 * of one run. ApplyLineOption writes "{key value}" groups and moves ScriptPos by the change of
 * length. The Remember functions build entries from the ViewerState specs and push them through
 * PushRecent. BackSpecForColor and AlignBagetSpec form the specs that the design panel then
 * writes.
 */
#include "viewer/authoring/PageLineEdit.h"

#include "platform/modal/Modal.h"
#include "viewer/ViewerState.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPageLine, "nelgar.authoring.pageline")

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kLineWindow = 250; // a line and its CR LF must fit: lines over 248 characters are not edited

bool isBuiltInFrame(const QString &setting)
{
    // A built-in frame is "\!" followed by a digit, such as "\!3".
    return setting.size() >= 3 && setting.startsWith(QLatin1String("\\!")) && setting.at(2).isDigit();
}
} // namespace

OptionWrite ApplyLineOption(ViewerState &s, const QString &key, const QString &value)
{
    if (!s.mnuDesign.Checked) {
        // The message only appears when a script is loaded (over 2 characters); either way nothing
        // is written.
        if (s.ShowScript.size() > 2)
            modal::MsgBox(QStringLiteral("Show script is protected from changes. Changes are not applied."),
                          modal::vbExclamation);
        return OptionWrite::Protected;
    }
    if (value.isEmpty() || s.PageLinePos <= 0 || s.PageLinePos > s.ShowScript.size())
        return OptionWrite::NotWritten;
    if (value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
        modal::MsgBox(QStringLiteral("The value may not hold \"}\" or a line break. Changes are not applied."),
                      modal::vbExclamation);
        return OptionWrite::Refused;
    }
    // PageLinePos is 1-based, so start is its 0-based index.
    const int start = s.PageLinePos - 1;
    const int eol = int(s.ShowScript.indexOf(kCrLf, start));
    // eol + 2 > start + kLineWindow means the line plus its CR LF is longer than 250 characters.
    if (eol < 0 || eol + 2 > start + kLineWindow) {
        qCDebug(lcPageLine) << "page line not edited: no line end within" << kLineWindow << "characters";
        return OptionWrite::NotWritten;
    }
    const QString line = s.ShowScript.mid(start, eol - start);
    QString edited;
    // The key is found anywhere in the line without case; the old value runs up to the next "}",
    // which is kept, so "\a.jpg {$back=1}" with value "22" becomes "\a.jpg {$back=22}".
    const int at = int(line.indexOf(key, 0, Qt::CaseInsensitive));
    if (at >= 0) {
        const int close = int(line.indexOf(QLatin1Char('}'), at));
        if (close < 0)
            return OptionWrite::NotWritten;
        edited = line.left(at) + key + value + line.mid(close);
    } else {
        edited = line + QStringLiteral(" {") + key + value + QLatin1Char('}');
    }
    const int delta = int(edited.size() - line.size());
    // Only a ScriptPos behind the line's start moves; in the example above delta is 1.
    if (s.ScriptPos > s.PageLinePos)
        s.ScriptPos += delta;
    s.ShowScript.replace(start, line.size(), edited);
    s.ScriptChanged = true;
    return OptionWrite::Written;
}

void PushRecent(QString &list, const QString &entry)
{
    if (entry.isEmpty())
        return;
    // The extra leading CR LF lets the first entry match needle too; removing needle less its last
    // two characters takes the leading CR LF and the entry.
    QString l = kCrLf + list;
    const QString needle = kCrLf + entry + kCrLf;
    // One pass that keeps the CR LF a match ends with, so that neighbouring duplicates are found too.
    for (int at = int(l.indexOf(needle, 0, Qt::CaseInsensitive)); at >= 0;
         at = int(l.indexOf(needle, at, Qt::CaseInsensitive)))
        l.remove(at, needle.size() - 2);
    // l still begins with CR LF, so entry becomes the first line; an empty list gives entry + CR
    // LF.
    l.prepend(entry);
    if (l.size() > 2000) {
        // Example: a 2100-character list is cut at the first CR LF at index 1499 or later, which
        // stays as the last line end.
        const int cut = int(l.indexOf(kCrLf, 1499));
        if (cut >= 0)
            l.truncate(cut + 2);
    }
    list = l;
}

void RememberBack(ViewerState &s)
{
    const QString &setting = s.BackSpec;
    if (setting.isEmpty())
        return;
    if (!setting.contains(QLatin1Char(')'))) {
        PushRecent(s.BackHistory, setting);
        return;
    }
    // Colour gradients built by BackSpecForColor ("(F...") are not remembered.
    if (setting.startsWith(QLatin1String("(F"), Qt::CaseInsensitive))
        return;
    const QString head = s.CurLine + kCrLf;
    // GradientHistory holds the entries of one page line: its first line is CurLine, and a
    // different line replaces the whole list with just the new setting.
    if (s.GradientHistory.startsWith(head)) {
        QString rest = s.GradientHistory.mid(head.size());
        PushRecent(rest, setting);
        s.GradientHistory = head + rest;
    } else {
        s.GradientHistory = head + setting + kCrLf;
    }
}

void RememberColors(ViewerState &s)
{
    // Entries read "frame,colour", for example "3,12".
    PushRecent(s.ColorHistory, QString::number(s.TextFrameNo) + QLatin1Char(',') + QString::number(s.TextColorNo));
}

void RememberBaget(ViewerState &s)
{
    QString entry = s.BagetSpec;
    entry.remove(QLatin1Char('\\'));
    // All backslashes go, then the text after the first "!" (or, without one, the first "|") is
    // kept: "\frames\|gold.jpg" gives "gold.jpg"; without either mark the stripped text is kept
    // whole.
    const QChar mark = entry.contains(QLatin1Char('!')) ? QLatin1Char('!') : QLatin1Char('|');
    const int at = int(entry.indexOf(mark));
    if (at >= 0)
        entry = entry.mid(at + 1);
    PushRecent(s.BagetHistory, entry);
}

QString BackSpecForColor(qint64 colour, int styleIndex)
{
    if (styleIndex < 1)
        return QString::number(colour);
    // colour is &H00BBGGRR, so red is the low byte: 0x00FF8000 with style 2 gives
    // "(F0|128|255|2+)".
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    return QStringLiteral("(F%1|%2|%3|%4+)").arg(r).arg(g).arg(b).arg(styleIndex);
}

QString AlignBagetSpec(const QString &bagetSpec, BagetAlign align)
{
    if (bagetSpec.isEmpty() || isBuiltInFrame(bagetSpec))
        return bagetSpec;
    QString setting = bagetSpec;
    // Old marks are removed first, so a changed alignment never leaves two.
    setting.remove(QLatin1Char('|'));
    setting.remove(QLatin1Char('!'));
    if (align == BagetAlign::ToWindow)
        return setting;
    const QChar mark = align == BagetAlign::Original ? QLatin1Char('|') : QLatin1Char('!');
    // The mark goes right after the last "\", or at the very start when there is none:
    // "\frames\gold.jpg" aligned ToPicture gives "\frames\!gold.jpg".
    setting.insert(int(setting.lastIndexOf(QLatin1Char('\\'))) + 1, mark);
    return setting;
}

} // namespace viewer
