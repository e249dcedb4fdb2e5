/*
 * Reads details-list lines without any widget. FormOf classifies a line by testing patterns in a
 * fixed order, and RewriteTarget and VerbOf turn a link target into a verb and argument. The
 * remaining helpers pull out web addresses, prefix lines with a base folder, wrap a file for the
 * analyser and hide passwords. The only outside inputs are FormOf's two callbacks, and no state is
 * kept between calls.
 */
#include "workbench/files/DetailsLines.h"

#include <QRegularExpression>

namespace details {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

Form FormOf(const QString &line, int lineNo, const std::function<QString(int)> &fileListLine,
            const std::function<bool(const QString &)> &isDir)
{
    if (line.startsWith(QLatin1String(":: File - ")))
        return FileHeading;
    // Matches "Disk " followed by '/' at index 5, as in "Disk /mnt".
    if (line.startsWith(QLatin1String("Disk ")) && line.mid(5, 1).size() == 1 && line.mid(5).startsWith(QLatin1Char('/')))
        return DiskLine;
    if (line.startsWith(QChar(4)))
        return IconLine;
    // The marker must stand at index 15 or later, so a short line that merely contains it is not a
    // report line.
    if (line.indexOf(QLatin1String("   Line=")) >= 15)
        return ReportLine;
    // A dated view needs at least 19 characters, '.' at indices 4 and 7, and a last word (after a
    // blank at index 14 or later) equal to the trimmed file-list line of the same number; without
    // the callback it never matches.
    if (line.size() >= 19 && line.at(4) == QLatin1Char('.') && line.at(7) == QLatin1Char('.')) {
        const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
        if (blank >= 14 && fileListLine) {
            // the file-list line of the same number is the one this line mirrors
            if (fileListLine(lineNo).trimmed() == line.mid(blank + 1))
                return DatedView;
        }
    }
    // Requiring '>' at index 7 or later means the target is at least one character, as in
    // "<HREF=a>".
    if (line.startsWith(QLatin1String("<HREF="), Qt::CaseInsensitive) && line.indexOf(QLatin1Char('>')) >= 7)
        return Link;
    if (line.contains(QLatin1String("http://"), Qt::CaseInsensitive) || line.contains(QLatin1String("www."), Qt::CaseInsensitive))
        return WebAddress;
    // A pair needs "/=" at index 2 or later and a trailing '/'.
    if (line.indexOf(QLatin1String("/=")) >= 2 && line.endsWith(QLatin1Char('/')))
        return DirPair;
    // isDir is asked only here, after every cheaper pattern has failed.
    if (line.contains(QLatin1String("/*.*")) || (isDir && isDir(line)))
        return Folder;
    // A '.' at index 0, as in ".profile", does not count. Marked lines are excluded so they reach
    // the Marked test.
    if (line.indexOf(QLatin1Char('.')) >= 1 && !line.startsWith(QLatin1String("/\\: ")))
        return FileName;
    if (line.startsWith(QLatin1String("/\\: ")))
        return Marked;
    if (line.contains(QLatin1Char('/')))
        return PathLine;
    return NoForm;
}

QString RewriteTarget(QString target, const QString &infoPath, const QString &programFolder)
{
    // Blanks around every '+' are squeezed out first, so "$PATH + x" becomes "$PATH+x" and is then
    // replaced by the program folder followed by "x".
    static const QRegularExpression plus(QStringLiteral("\\s*\\+\\s*"));
    target.replace(plus, QStringLiteral("+"));
    const qsizetype slash = infoPath.lastIndexOf(QLatin1Char('/'));
    // Every "../" becomes infoPath's folder, including its '/'; with no '/' in infoPath the "../"
    // parts stay.
    if (slash >= 0)
        target.replace(QLatin1String("../"), infoPath.left(slash + 1));
    qsizetype at = target.indexOf(QLatin1String("$PATH+"), 0, Qt::CaseInsensitive);
    // Only the first match is replaced, and the "$PATH+" form swallows its '+' too.
    if (at >= 0) {
        target.replace(at, 6, programFolder);
    } else if ((at = target.indexOf(QLatin1String("$PATH"), 0, Qt::CaseInsensitive)) >= 0) {
        target.replace(at, 5, programFolder);
    }
    return target;
}

Verb VerbOf(const QString &target)
{
    Verb v;
    const auto starts = [&](const char *verb) { return target.startsWith(QLatin1String(verb), Qt::CaseInsensitive); };
    if (starts("SHELL:")) {
        v.kind = Verb::Shell;
        v.arg = target.mid(6);
    } else if (starts("DIR:")) {
        v.kind = Verb::Dir;
        v.arg = target.mid(4);
    } else if (starts("OPN:")) {
        v.kind = Verb::Opn;
        v.arg = target.mid(4);
    } else if (target == QLatin1String("FND:")) {
        v.kind = Verb::Fnd;
    } else if (starts("NELGAR:")) {
        v.kind = Verb::Nelgar;
        v.arg = target.mid(7);
    } else {
        v.arg = target;
    }
    return v;
}

bool RunsAProgram(const Verb &v)
{
    // Any other target counts as a program run only if it contains ".EXE" followed by a blank (any
    // case), so a bare "x.exe" path does not count.
    return v.kind == Verb::Shell || (v.kind == Verb::Other && v.arg.contains(QLatin1String(".EXE "), Qt::CaseInsensitive));
}

QString WebAddressOf(const QString &line)
{
    qsizetype at = line.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
    if (at < 0)
        at = line.indexOf(QLatin1String("www."), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // The address ends at the first blank after trimming, so trailing text on the line is dropped.
    const QString rest = line.mid(at).trimmed();
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

QString PrefixLines(const QString &base, const QString &text)
{
    // Doubled CRLFs are collapsed and the closing CRLF is chopped. Base then goes before the first
    // line and after each inner CRLF, and one CRLF is added back: base "/d/" with "a\r\nb\r\n"
    // gives "/d/a\r\n/d/b\r\n".
    if (base.size() < 2)
        return text;
    QString t = text;
    t.replace(kCrLf + kCrLf, kCrLf);
    t.chop(2);
    t.replace(kCrLf, kCrLf + base);
    return base + t + kCrLf;
}

QString AnalyzerText(const QString &database, const QString &fileText)
{
    QString name = database;
    // Doubling ']' keeps a name such as "a]b" inside the brackets as "[a]]b]".
    name.replace(QLatin1Char(']'), QLatin1String("]]"));
    QString body = fileText;
    body.replace(QLatin1String("*/"), QLatin1String("* /"));
    return QStringLiteral("USE [") + name + QStringLiteral("]") + kCrLf + QStringLiteral("GO") + kCrLf
           + QStringLiteral("/*") + kCrLf + body;
}

QString MaskPassword(QString text)
{
    static const QRegularExpression pwd(QStringLiteral("((?:Password|PWD)\\s*=)[^;]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Everything after "Password=" or "PWD=" up to the next ';' becomes "***": "PWD=abc;User=x"
    // gives "PWD=***;User=x".
    text.replace(pwd, QStringLiteral("\\1***"));
    return text;
}

} // namespace details
