/*
 * Builds the launcher menu and reads a command back from one of its lines. LauncherText writes
 * lines of the form label ":  Shell " program arguments, which ParseLauncherLine returns as a
 * Shell command.
 */
#include "dtstool/Launcher.h"

namespace brindlet {

QString QuoteArgument(const QString &argument)
{
    // An argument is returned as is when nonempty and free of blanks, TABs and quotes. Otherwise
    // it is wrapped in quotes with each quote preceded by a backslash: a b becomes "a b", and an
    // empty argument becomes two quotes.
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('\t')) &&
        !argument.contains(QLatin1Char('"')))
        return argument;
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString LauncherText(const QString &p, const QString &serverName, const QString &actions)
{
    const QString crlf = QStringLiteral("\r\n");
    // Each fixed line ends in CRLF, and actions follow directly with no separator added.
    return QChar(2) + QStringLiteral("Select Application and Dbl_CLick it") + crlf + crlf +
           QStringLiteral("/+\\Favourite links/-\\:  Shell ") + QuoteArgument(p + QStringLiteral("/Nelgar")) +
           QLatin1Char(' ') + QuoteArgument(p + QStringLiteral("/Wizards/Favr_Dirs.txt")) + crlf +
           QStringLiteral("/+\\Run next Brindlet/-\\:  Shell ") + QuoteArgument(p + QStringLiteral("/Brindlet")) +
           QLatin1Char(' ') + QuoteArgument(serverName) + crlf + QStringLiteral("/+\\Run TALVO/-\\:  Shell ") +
           QuoteArgument(p + QStringLiteral("/Talvo")) + crlf + actions;
}

LauncherCommand ParseLauncherLine(const QString &line)
{
    LauncherCommand c;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // A line without a colon yields None.
    if (colon < 0)
        return c;
    const QString rest = line.mid(colon + 1);
    const QString upper = rest.toUpper();
    // The keywords are searched in an upper-cased copy, so any case matches. "SHELL " does not
    // match inside "SHELLEXECUTE ": "x: Shell a.exe" gives Shell with "a.exe", and "x:
    // ShellExecute doc.txt" gives Open with "doc.txt".
    if (const qsizetype at = upper.indexOf(QLatin1String("SHELL ")); at >= 0) {
        c.kind = LauncherCommand::Shell;
        c.command = rest.mid(at + 6).trimmed();
    } else if (const qsizetype ex = upper.indexOf(QLatin1String("SHELLEXECUTE ")); ex >= 0) {
        c.kind = LauncherCommand::Open;
        c.command = rest.mid(ex + 13).trimmed();
    }
    // A keyword with nothing after it yields None.
    if (c.command.isEmpty())
        c.kind = LauncherCommand::None;
    return c;
}

} // namespace brindlet
