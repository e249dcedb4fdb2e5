// sqlrun -S server -d database -i file [-o file] [-U user [-P password]]
// Runs the batches of a script file (split at GO lines) on a connection and prints results, messages and
// errors as text. Exit code 0 when every batch ran, 1 when a batch failed, 2 on a bad command line, an
// unreadable script, an unwritable output file or a failed connection.
// With -U and no -P the password is read from standard input (without echo on a terminal), so that it need not
// stand on a command line that other users of the machine can list.
#include "platform/data/SqlRun.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

QString readPassword()
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    QString p = QString::fromLocal8Bit(line.c_str());
    if (p.endsWith(QLatin1Char('\r')))
        p.chop(1);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sqlrun"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    ado::SqlRunOptions options;
    QString error;
    if (!ado::ParseSqlRunArgs(args, &options, &error)) {
        std::fprintf(stderr, "%s\nusage: sqlrun -S server -d database -i file [-o file] [-U user [-P password]]\n",
                     qPrintable(error));
        return 2;
    }
    if (!options.user.isEmpty() && !options.havePassword)
        options.password = readPassword();

    if (options.output.isEmpty()) {
        // Rows go out as they are read.
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return 2;
        const int code = ado::RunSqlScript(options, &out);
        out.close();
        std::fflush(stdout);
        return code;
    }
    QString writeError;
    const int code = ado::RunSqlScriptToFile(options, &writeError);
    if (code < 0) {
        std::fprintf(stderr, "Error: the output file %s cannot be written: %s\n", qPrintable(options.output),
                     qPrintable(writeError));
        return 2;
    }
    return code;
}
