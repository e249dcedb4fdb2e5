/*
 * Text passes over a show script, each working on a CR LF–separated QString in place and, where it
 * returns a bool, reporting whether it changed anything. Positions come from the vb InStr and
 * InStrRev helpers, which count from 1 and return 0 for no match, so each mid or left call
 * subtracts or adds one to reach QString's 0-based indexes. The functions are independent of each
 * other; the caller chooses their order.
 */
#include "viewer/player/ScriptFormat.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextHelpers.h"
#include "viewer/player/ShowText.h"

#include <QDir>

using namespace vb;

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString replaceAll(const QString &s, const QString &find, const QString &with, CompareMethod cmp = vbBinaryCompare)
{
    // The contains test skips Replace when nothing matches and returns the input as it is; the
    // case flag follows the compare mode.
    if (!s.contains(find, cmp == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive))
        return s;
    return Replace(s, find, with, 1, -1, cmp);
}
} // namespace

bool TakeKaraokeBlock(QString &script, QString &karBlock)
{
    // The match needs a CR LF before "$KAR{", so a block on the script's first line is not found.
    const int start = InStr(script, kCrLf + QStringLiteral("$KAR{") + kCrLf, vbTextCompare);
    if (start == 0)
        return false;
    // Example: a CR at 10 means CR LF "$KAR{" CR LF covers the 9 characters 10..18, so the body
    // starts at 19.
    const int bodyStart = start + 9; // after CR LF "$KAR{" CR LF
    const int close = InStr(bodyStart, script, QStringLiteral("}") + kCrLf);
    if (close == 0)
        return false;
    // bodyStart - 1 turns the 1-based start into a 0-based index; the length stops before the
    // closing "}".
    karBlock = script.mid(bodyStart - 1, close - bodyStart);
    // left(start - 1) keeps everything before that CR LF, and mid(close + 2) resumes just after
    // the "}" CR LF.
    script = script.left(start - 1) + kCrLf + QStringLiteral("$REM KRK") + kCrLf + script.mid(close + 2);
    return true;
}

void PrescanScript(QString &script)
{
    // Tabs become blanks first, so the leading-blank passes below also catch tab indents.
    QString s = replaceAll(script, QStringLiteral("\t"), QStringLiteral(" "));
    // Longest prefix first; each pass replaces without overlap, so six leading blanks lose three,
    // then two, then the last one, while a seventh would remain.
    s = replaceAll(s, kCrLf + QStringLiteral("   "), kCrLf);
    s = replaceAll(s, kCrLf + QStringLiteral("  "), kCrLf);
    s = replaceAll(s, kCrLf + QStringLiteral(" "), kCrLf);
    // Runs of line breaks shrink in two passes: four CR LF become two after the triple pass and
    // one after the double pass.
    s = replaceAll(s, kCrLf + kCrLf + kCrLf, kCrLf);
    s = replaceAll(s, kCrLf + kCrLf, kCrLf);
    s = replaceAll(s, QStringLiteral("$play "), QStringLiteral("$EXEC "), vbTextCompare);
    // "$Label" becomes "$LBL" first, so the next pass also gives it the colon form.
    s = replaceAll(s, QStringLiteral("$Label"), QStringLiteral("$LBL"), vbTextCompare);
    s = replaceAll(s, QStringLiteral("$LBL "), QStringLiteral("$LBL:"), vbTextCompare);
    s = replaceAll(s, QStringLiteral("\\curtan.jpg"), QStringLiteral("\\Curtain.jpg"), vbTextCompare);
    script = s;
}

bool HasPathCommand(const QString &script)
{
    return script.contains(QLatin1String("$PATH:"), Qt::CaseInsensitive);
}

QString GetPictures(const QString &folderIn)
{
    // The upper-cased last four characters are searched anywhere in this string: "photo.jpeg"
    // gives "JPEG" and matches.
    static const QString kTypes = QStringLiteral(".JPG.BMP.ICO.MOV.AVI.GIF.CUR.PIC.PPS.PPT.SWF.JPEG");
    QString folder = folderIn;
    if (folder.isEmpty()) {
        const QString cfg = ProgramFolder::file(QStringLiteral("Nelgar.cfg"));
        try {
            // The config holds a folder path; its line breaks are removed so a trailing CR LF does
            // not end up in the folder.
            folder = Trim(GetFileText(cfg)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        } catch (const ShowError &) {
            // A config that cannot be read yields an empty list rather than an error.
            return QString();
        }
    }
    const int sep = LastSep(folder);
    // A separator before position 2 gives no usable folder; otherwise anything after the last
    // separator, such as a file name, is cut off.
    if (sep < 2)
        return QString();
    folder = folder.left(sep);
    const QDir dir(DiskPath(folder));
    QString out;
    // Files only, sorted by name.
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (name.size() >= 4 && kTypes.contains(name.right(4).toUpper()))
            out += folder + name + kCrLf;
    }
    return out;
}

bool ExpandDefDir(QString &script, const QString &showFolder)
{
    const int at = InStr(script, kCrLf + QStringLiteral("$DEFDIR "), vbTextCompare);
    if (at > 0) {
        // at + 9 skips CR LF and "$DEFDIR " from the 1-based match: a CR at 5 sits at index 4, the
        // ten characters fill indexes 4..13, so the folder starts at 14; at most 200 characters
        // are read.
        QString folder = script.mid(at + 9, 200);
        const int eol = InStr(folder, kCrLf);
        // eol is 1-based, so left(eol - 1) stops just before the CR.
        if (eol > 0)
            folder = folder.left(eol - 1);
        folder.remove(QLatin1Char('+'));
        folder = replaceAll(folder, QStringLiteral("$Path"), showFolder, vbTextCompare);
        // A trailing separator makes GetPictures keep the whole name as the folder.
        if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // left(at + 1) keeps the script through the CR LF before "$DEFDIR", so the list follows
        // directly.
        script = script.left(at + 1) + GetPictures(folder);
        return true;
    }
    const int bare = InStr(script, kCrLf + QStringLiteral("$DEFDIR") + kCrLf, vbTextCompare);
    if (bare == 0)
        return false;
    // The bare form lists the folder from Nelgar.cfg through an empty argument.
    script = script.left(bare + 1) + GetPictures(QString());
    return true;
}

bool PrefixPlainList(QString &script, const QString &showPath)
{
    // Any separator in the script means it already holds paths; a show path without a folder part
    // leaves nothing to prefix.
    if (HasSep(script) || LastSep(showPath) < 2)
        return false;
    const QString folder = FolderPart(showPath);
    QString s = folder + replaceAll(script, kCrLf, kCrLf + folder);
    // A script ending in CR LF now ends with a bare folder; the test compares last characters and
    // cuts back to just after the last CR LF.
    if (s.endsWith(folder.right(1)))
        s = s.left(InStrRev(s, kCrLf) + 1);
    script = s;
    return true;
}

void CutNotesTail(QString &script, QString &notesTail)
{
    // Blank lines are collapsed first, so the line after "$Notes" is never an empty one.
    script = replaceAll(script, kCrLf + kCrLf, kCrLf);
    notesTail.clear();
    const int at = InStr(script, kCrLf + QStringLiteral("$Notes"), vbTextCompare);
    if (at == 0)
        return;
    // The search starts at at + 2, past the CR LF in front of "$Notes", so it finds the end of the
    // "$Notes" line itself.
    const int eol = InStr(at + 2, script, kCrLf);
    // mid(eol + 1) starts right after that line's CR LF; with no CR LF after "$Notes" the tail
    // stays empty.
    if (eol > 0)
        notesTail = script.mid(eol + 1);
    // left(at + 1) keeps the CR LF before "$Notes" and drops that line and everything after it.
    script = script.left(at + 1);
}

} // namespace viewer
