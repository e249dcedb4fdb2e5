/*
 * Turns a CR LF picture list into a formatted show script. BuildNewShow first moves lines holding
 * a brace into leftOut. It then takes the picture folder from the first line through
 * NewShowPictureFolder and strips it from every line under it, so those page lines become "\name"
 * with "\" separators. Next it puts a set line before each such page and joins the "$PATH:" head
 * (folder, curtain, title, intro, menu) in front. Last it adds the final page, prepends "$FADE"
 * and "$BACKGROUND" lines and closes the text with "$REM" lines. Text pages that textExists does
 * not find are listed in textFiles for the caller to create.
 */
#include "viewer/authoring/NewShow.h"

#include "viewer/player/ShowText.h"

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kSetLine = QStringLiteral("$SET {$back=default} {$Color=default}");
const QString kTextSetLine = QStringLiteral("$SET {$back=\\GreenStone.jpg} {$Color=default} {$Frame=def}");

// One pass into a new string: QString::replace moves the tail again for every batch of matches when the
// text grows, which is slow on lists of tens of thousands of pictures.
QString replaceAll(const QString &text, const QString &find, const QString &with)
{
    QString out;
    // The reserve only grows the buffer when with is longer than find, each match adding the
    // difference: 100 matches of 2 characters replaced by 10 reserve 800 more.
    out.reserve(text.size() + (with.size() > find.size() ? text.count(find) * (with.size() - find.size()) : 0));
    qsizetype from = 0;
    // Each search starts at from, just past the last match, so a replacement text that holds find
    // is never matched again.
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, from)) {
        out += QStringView(text).mid(from, at - from);
        out += with;
        from = at + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

bool endsWithSep(const QString &p)
{
    return p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'));
}
} // namespace

int FadeNumberOfChoice(int index)
{
    // Choice 3 maps to 5, negatives to 0, and the others pass unchanged: 1 gives 1, 2 gives 2, 3
    // gives 5.
    return index == 3 ? 5 : qMax(0, index);
}

QString NewShowPictureFolder(const QString &script)
{
    if (script.size() < 3)
        return QString();
    const int eol = int(script.indexOf(kCrLf));
    // eol <= 0 covers a text without CR LF and one starting with it: neither has a first line to
    // read a folder from.
    if (eol <= 0)
        return QString();
    const QString first = script.left(eol);
    const int sep = LastSep(first);
    // LastSep's result is read as a 1-based position here: left(sep - 1) stops before the
    // separator, and a separator at the first character (a name like "\a.jpg") leaves no folder,
    // so the list is not formatted.
    if (sep <= 1)
        return QString();
    return first.left(sep - 1);
}

NewShow BuildNewShow(const QString &listGiven, const NewShowChoice &c, bool (*textExists)(const QString &))
{
    NewShow out;
    // A brace in a name would start the line's options: such files stay out of the pages, named in "$REM" lines.
    QString listIn = listGiven;
    // The split and rejoin only run when some brace is present; the rejoined list drops empty
    // lines and ends every line with CR LF.
    if (listGiven.contains(QLatin1Char('{')) || listGiven.contains(QLatin1Char('}'))) {
        listIn.clear();
        for (const QString &line : listGiven.split(kCrLf, Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1Char('{')) || line.contains(QLatin1Char('}')))
                out.leftOut << line;
            else
                listIn += line + kCrLf;
        }
    }
    const QString folder = NewShowPictureFolder(listIn);
    // With no folder the result has an empty script and showPath, though leftOut may already hold
    // lines.
    if (folder.isEmpty())
        return out;
    const int eol = int(listIn.indexOf(kCrLf));
    const QString firstName = QLatin1Char('\\') + NamePart(listIn.left(eol));
    // The first line's separator, "\" or "/", is used for every path built below.
    const QChar sepChar = listIn.at(LastSep(listIn.left(eol)) - 1);

    const QString prefix = c.relative ? QString() : folder;
    QString showDir = c.showDir;
    QString base = folder + sepChar;
    QString relFolder;
    if (!showDir.isEmpty()) {
        if (!endsWithSep(showDir))
            showDir += sepChar;
        if (c.relative) {
            // Only a picture folder under the show folder is written relative to it.
            if (base.startsWith(showDir, Qt::CaseInsensitive)) {
                // mid(showDir.size() - 1) keeps showDir's trailing separator as a leading one:
                // showDir "C:\Show\" and base "C:\Show\Pics\" give "\Pics\", chopped to "\Pics";
                // base then becomes showDir, so the stripping below leaves "\Pics\a.jpg".
                relFolder = base.mid(showDir.size() - 1);
                if (relFolder.size() > 1)
                    relFolder.chop(1);
                relFolder.replace(QLatin1Char('/'), QLatin1Char('\\'));
                base = showDir;
            } else {
                // A picture folder outside the show folder puts the show file beside the pictures
                // instead.
                showDir = folder + sepChar;
            }
        }
    }
    out.showPath = showDir + c.fileName;

    QString head = prefix;
    if (c.curtain)
        head += kCrLf + QStringLiteral("$Frame \\Curtain.jpg {R-0.19,-0.02,1.37,0.97,Left}") + kCrLf +
                QStringLiteral("$Frame \\Curtain.jpg {R-0.69,-0.02,1.37,0.97,Right}") + kCrLf + QStringLiteral("$Curt");
    head += kCrLf + QStringLiteral("::Put title#here {$pic=") + relFolder + firstName + QStringLiteral("} ") + kSetLine;
    if (c.intro) {
        head += kCrLf + kTextSetLine + kCrLf + QStringLiteral("\\Text1.txt");
        if (!textExists(base + QStringLiteral("Text1.txt")))
            out.textFiles << base + QStringLiteral("Text1.txt");
    }

    // The leading CR LF lets the first line match the same CR LF + base pattern as the others;
    // lines not under base keep their full path.
    QString script = kCrLf + listIn;
    script = replaceAll(script, kCrLf + base, kCrLf + QLatin1Char('\\'));
    if (sepChar == QLatin1Char('/')) {
        // Relative page paths are written the script's way, with "\" throughout.
        for (qsizetype at = script.indexOf(kCrLf + QLatin1Char('\\')); at >= 0;
             at = script.indexOf(kCrLf + QLatin1Char('\\'), at + 2)) {
            const qsizetype eol = script.indexOf(kCrLf, at + 2);
            for (qsizetype i = at + 2; i < (eol < 0 ? script.size() : eol); ++i)
                if (script.at(i) == QLatin1Char('/'))
                    script[i] = QLatin1Char('\\');
        }
    }
    if (c.menu)
        head += kCrLf + kTextSetLine + kCrLf + QStringLiteral("$MenuItem ") + firstName +
                QStringLiteral(",m1,Hello world") + kCrLf + QStringLiteral("$Menu") + kCrLf + QStringLiteral("$LBL: m1");
    // Only lines starting with "\" get a set line; head is joined afterwards, so its own page
    // lines get none of these.
    script = replaceAll(script, kCrLf + QLatin1Char('\\'),
                        kCrLf + kSetLine + QStringLiteral(" {$Frame=def}") + kCrLf + QLatin1Char('\\'));
    // head starts with prefix, so the first line is "$PATH:" followed by the folder, or by nothing
    // when relative.
    script = QStringLiteral("$PATH:") + head + script;
    if (c.final) {
        if (!textExists(base + QStringLiteral("Text2.txt")))
            out.textFiles << base + QStringLiteral("Text2.txt");
        if (!script.endsWith(kCrLf))
            script += kCrLf;
        script += kTextSetLine + kCrLf + QStringLiteral("\\Text2.txt") + kCrLf;
    }
    // The background line is prepended last, so it ends up above the fade line.
    if (c.fade >= 1)
        script.prepend(QStringLiteral("$FADE ") + QString::number(FadeNumberOfChoice(c.fade)) + kCrLf);
    if (c.background >= 1)
        script.prepend(QStringLiteral("$BACKGROUND ") + QString::number(c.background) + kCrLf);
    if (!out.leftOut.isEmpty() && !script.endsWith(kCrLf))
        script += kCrLf;
    for (const QString &line : out.leftOut)
        script += QStringLiteral("$REM ") + line + kCrLf;
    out.script = script;
    return out;
}

} // namespace viewer
