// The filters of the file pane's lists: what a typed pattern means, the answers of the size and date boxes, and
// the narrowing of a list text by a test on its file lines.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

struct FilterSpec {
    enum Kind { None, Name, Extensions, Content, Date, Size, Attribute };
    Kind kind = None;
    QString pattern;    // name pattern, content text, or the extension list ";TXT;SQL;"
    bool wildcard = false;
    qint64 size = 0;
    bool greater = false, equal = false;
    int attribute = 0;  // 1 read-only, 2 hidden, 4 system, 32 archive
    QDateTime start;
};

// A typed pattern that begins "*." gets a trailing "*" unless it has one.
QString CompleteWildcard(const QString &pattern);
// The kinds read from the pattern alone: attribute entries, content ("-+"), extension lists and names.
FilterSpec ParseFilterPattern(const QString &pattern);
// The size box's answer: "> 1000", "1000", "= 1000". False for a rest that is not a number.
bool ParseSizeAnswer(const QString &answer, FilterSpec &rule);
// The date box's answer: up to two digits are a number of days back (1 is today), 8 or more characters a date.
// False for anything else; *error holds the reason for a date that cannot be read.
bool ParseDateAnswer(const QString &answer, const QDate &today, FilterSpec &rule, QString *error = nullptr);

// Whether a file line (name only, leading blanks for nesting) passes a name or extension-list test.
bool LinePasses(const FilterSpec &rule, const QString &line);
// Whether the file at path passes a content, date, size or attribute test.
bool FilePasses(const FilterSpec &rule, const QString &path);

// Narrows a list text: directory lines stay, emphasised; a file line stays when keep(line, index) says so.
QString FilterListText(const QString &source, const std::function<bool(const QString &, int)> &keep);
