// The update list "Dravo.lst": identifier, description lines shown to the user and the command lines after
// the "::DRAVO" marker, and the operands of its COPY, DEL and EXEC commands.
#pragma once
#include <QString>
#include <QStringList>

namespace vazi {

struct UpdateList {
    QString identifier;     // line 1, trimmed
    QStringList shownLines; // lines before the marker, blank ones too
    QStringList afterMarker; // every trimmed line after the marker (collect mode shows them)
    QStringList cmdLines;   // lines after the marker longer than 2 characters, in file order
};

// Takes a list's text apart; lines are trimmed, the marker is matched without regard to case.
UpdateList ParseUpdateList(const QString &text);

enum class CommandKind { None, Copy, Del, Exec };

struct UpdateCommand {
    CommandKind kind = CommandKind::None;
    QString source;      // COPY: as written
    QString destination; // COPY: as written; DEL and EXEC: the path without one leading "\"
    bool hasSeparator = false; // COPY without ">" or blank does nothing
};

// Recognises the keyword on the upper-cased line; the operands keep their case.
UpdateCommand ParseCommand(const QString &line);

// The name a store file at sub-folder X\Y arrives under in the update folder: X_Y_name.
QString FlatSource(const QString &source);

} // namespace vazi
