// The command runner's rules: the command text, the CD target, the path a mode-1 command shows, the batch file's
// lines, the attribute dialog's answer, the archive name and the details styles; and the outside world it acts
// on (processes, the desktop's programs), which tests replace.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

struct CommandText {
    int mode = -1;         // -1: not a command (no digit first)
    bool giveBack = false; // mode 9: a "?" query answers the caller
    QString command;
};
// Chr(1) removed; character 1 the mode digit, from character 3 the command.
CommandText ParseCommandText(const QString &text);

// The folder a "CD " argument names from curDir (ending in "/"): absolute from "/" or "~", ".." the parent,
// else below curDir.
QString CdTarget(const QString &curDir, const QString &arg);

// The folder pattern the pane opens for a path: a folder path gets "/*.*"; in mode 1 a file path opens its folder.
QString ShowPathSpec(const QString &path, bool modeOne);

// Whether a command that could not start is the listing form ("DIR " without a redirection).
bool IsDirCommand(const QString &command);
// Whether a command names a picture (its last four characters).
bool IsPictureCommand(const QString &command);
// The batch file's text for a command that could not start: the listing form lists the folder, any other runs
// the command as typed and waits for Enter. LF line ends: the shell reads it.
QString BatchScript(const QString &command);

struct AttributeAnswer {
    bool valid = false;
    bool comments = false; // "2": edit comments instead
    bool set = false;
    int bit = 0;           // 32 archive, 1 read-only, 2 hidden, 4 system; 0 for another letter
};
AttributeAnswer ParseAttributeAnswer(const QString &answer);

// The archive name of the file name: the part up to its last "." (when after the first character) & ".zip";
// blanks become "_" when the file's path holds a blank.
QString ArchiveName(const QString &name, bool pathHasBlank);
// Writes a zip archive at archivePath holding the file at path under its bare name. "" or the reason.
QString WriteArchive(const QString &archivePath, const QString &path);

// The style word for the details style menu's line (1 "Simple Text" to 6 "PowerScript"); "" for another.
QString StyleWord(int line);
QString StyleMenu();

struct ProcessRequest {
    QString program;        // resolved executable
    QStringList arguments;
    QString workDir;        // the folder it runs in
    QString outputFile;     // when set: standard output goes there (0600) and the runner waits for the end
};
struct ProcessOutcome {
    bool started = false;
    QString error;
};

// What the runner does outside the pane; every member has a working default.
struct CommandEnv {
    std::function<ProcessOutcome(const ProcessRequest &)> start;
    std::function<bool(const QString &target, QString *error)> open;   // the desktop's program for a file or link
    std::function<QString(const QString &ext)> associatedProgram;        // "" when the desktop has none
    std::function<QString(const QString &program)> resolve;            // "" when no such program
    std::function<QString()> terminal;                                  // the desktop's terminal, "" when none
};
CommandEnv DefaultCommandEnv();
