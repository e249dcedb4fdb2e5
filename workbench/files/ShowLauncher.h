// The show and music launcher's rules: which lines are music, what the show dialog's answer means, the play list
// and the show file, and the viewer's argument vectors (never a shell command line).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace showlaunch {

// A line is music when the up to three characters after its last "." are a music extension (any case).
bool IsMusicLine(const QString &text);

// The text handed to the parameter dialog.
QString ParamText(const QString &seconds, const QString &extension);

struct ShowChoice {
    int seconds = 1;       // 1 or more
    QString filter;        // in capitals; "AVI", "MOV" and "PPS" become "BMP"
    bool collect = false;  // "Full Screen" answered Y: collect the pictures and hand the show to the viewer
    QString showName;      // "pictdb" unless the dialog named another
};
// The dialog's answer read; nothing for Cancel or an answer without its fields.
std::optional<ShowChoice> ParseShowAnswer(const QString &answer);

// The show name cleaned: "|" and "." go, and so do path separators so the file stays in the show folder.
QString CleanShowName(const QString &typed);

// The play list text: each path once, CR LF after each, ".m3u" files left out.
QString PlayList(const QStringList &paths);

// Line numbers (from 1) of line c and the following lines indented at least as deep, each with CR LF.
QString IndentedRun(const QStringList &lines, int c);

// Viewer arguments.
QStringList ShowPictureArgs(const QString &path);
QStringList PlayShowArgs(const QString &showFile, const QString &seconds);

// Writes the collected show into programFolder/ShowPold/<name>.q7m, whole; the file's path, or "" with *error.
QString WriteShowFile(const QString &programFolder, const QString &name, const QString &pictures, QString *error);

} // namespace showlaunch

namespace showlaunch {

// Writes the play list of paths whole into programFolder/list.m3u and hands it to open; a list that cannot be
// written opens nothing and is reported through message. False when nothing was opened.
bool StartPlayList(const QString &programFolder, const QStringList &paths,
                   const std::function<void(const QString &file)> &open,
                   const std::function<void(const QString &text)> &message);

} // namespace showlaunch

namespace showlaunch {

// What the launcher does with the file list's choice. marked: the marked lines' texts each with CR LF, or the
// current line's text alone; markedNumbers: their numbers the same way; lines: the list's texts; c: the current
// line (from 1). In mode 98 the sheet builder only asks for the chosen line numbers.
struct LaunchPlan {
    enum Kind { Nothing, PictureShow, Music, Chosen, Refused } kind = Nothing;
    QString extension;   // PictureShow: the dialog's default filter
    QString numbers;     // Music and Chosen: line numbers, each with CR LF
    QString message;     // Refused
};
LaunchPlan PlanLaunch(const QString &marked, const QString &markedNumbers, const QStringList &lines, int c,
                      bool mode98);

} // namespace showlaunch
