// The SQL formatter's line rules: re-indenting stored lines (colour marks kept) from the block depth the host gives
// for each line, with continuation indents for column lists, conditions and joins; and the comment and uncomment
// rules of the same command. Pure: the command that runs it over the editor's lines is FormatCommand.
#pragma once
#include <QString>

namespace editor {

// "--" put in front of a stored line.
QString CommentStoredLine(const QString &stored);
// Takes the first "--" out of a stored line that, trimmed, begins with a "--" comment; false when it does not.
bool UncommentStoredLine(QString &stored);

// The host's block values: decimal numbers each followed by "|", one per line in order, read from the front.
class BlockValues {
public:
    explicit BlockValues(QString values) : m_values(std::move(values)) {}
    // The next value; false when no "|" ends one (the text ran out).
    bool next(int &value);

private:
    QString m_values;
    qsizetype m_pos = 0;
};

class SqlFormatter {
public:
    struct Options {
        bool blanks = true;     // six blanks a level, else one Tab
        bool whereRules = true; // the rules after WHERE and after lines ending in AND, OR, WHERE, INTO or SELECT
    };
    explicit SqlFormatter(Options options) : opt(options) {}

    // One stored line of the text, in order, with its block value; returns the line as it is to be stored.
    QString formatLine(const QString &stored, int blockValue);

private:
    Options opt;
    bool inList = false; // inside the column or value list of a SELECT, UPDATE, EXEC, SET or INTO
    QString prev;        // the previous formatted line, upper-cased, trimmed and without its trailing comment
};

} // namespace editor
