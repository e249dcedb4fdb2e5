// The colour-scheme file "ColorSch.def": one entry a line, class digit, table digit ("0" text, "1"
// background) and the colour as red + 256 × green + 65536 × blue; read single-byte or UTF-16LE, written
// single-byte and atomically.
#pragma once
#include <QString>

namespace fennoral {

// The twelve entries of the editor's built-in light palette, joined by CR LF, no CR LF after the last.
QString DefaultScheme();

// The file's text; "" when it does not exist or cannot be read.
QString ReadSchemeFile(const QString &path);
// Replaces the file with text in one step. False and the reason in *error when it was not written.
bool WriteSchemeFile(const QString &path, const QString &text, QString *error = nullptr);

struct SchemeEntry {
    int cls = 0;
    int table = 0;
    qint64 colour = 0;
};

// One line of the file, blanks removed; false for lines of 2 characters or fewer and lines not in the form.
bool ParseSchemeLine(const QString &line, SchemeEntry &entry);

// Sets the entry of cls and table in scheme to colour. A replaced line followed by CR LF is handed back in
// *undoLine and the result is true; a replaced last line, or a new line, leaves *undoLine as it was.
bool SetSchemeEntry(QString &scheme, int cls, int table, qint64 colour, QString *undoLine);

} // namespace fennoral
