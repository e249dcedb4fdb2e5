// The details list's line forms and link targets: what a double click on a details line means, read from the
// line alone, and PrefixLines, which puts a base folder in front of every line of a text.
#pragma once
#include <QString>
#include <functional>

namespace details {

enum Form {
    FileHeading = 1, // ":: File - " path
    DiskLine,        // "Disk " drive root
    IconLine,        // Chr(4) icon Chr(4) blank, then the rest
    ReportLine,      // "   Line=" and a file-list line number
    DatedView,       // a dated file view mirroring the file list
    Link,            // "<HREF=" target ">" caption
    WebAddress,      // "http://" or "www."
    DirPair,         // copy history: folder "/=" folder "/"
    Folder,          // "/*.*", or an existing folder
    FileName,        // "." at the second character or later
    Marked,          // "/\: " entry
    PathLine,        // anything else with a "/"
    NoForm,
};

// The form of details line number lineNo (tested in order). fileListLine(n) gives the file list's line n (for
// the dated view); isDir tells whether a path names an existing folder.
Form FormOf(const QString &line, int lineNo, const std::function<QString(int)> &fileListLine,
            const std::function<bool(const QString &)> &isDir);

// A link's target rewritten before its verb is read: blanks around "+" removed, "../" the folder of the path
// box's path, "$PATH+" or else "$PATH" (any case, first occurrence) the program folder.
QString RewriteTarget(QString target, const QString &infoPath, const QString &programFolder);

struct Verb {
    enum Kind { Shell, Dir, Opn, Fnd, Nelgar, Other };
    Kind kind = Other;
    QString arg; // the target after the verb (the whole target for Other)
};
Verb VerbOf(const QString &target);

// A run of a program as a link names it: a "SHELL:" command, or an other target that names a program with
// arguments (".EXE ").
bool RunsAProgram(const Verb &v);

// The address of a web line: from its first "http://" (else "www.") up to the first blank after it.
QString WebAddressOf(const QString &line);

// Each line of text with base in front, one CRLF after each; text unchanged for a base under 2 characters.
QString PrefixLines(const QString &base, const QString &text);

// The analyser's text for a file: "USE" the database (a quoted name), "GO", then the file's whole text inside a
// comment that the text itself cannot close ("*/" in it is broken up), so nothing of the file runs.
QString AnalyzerText(const QString &database, const QString &fileText);

// A connection text with its password values hidden, for questions and logs.
QString MaskPassword(QString text);

} // namespace details
