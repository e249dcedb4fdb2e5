// The search and filter patterns of an all-subdirectories scan: wildcard, file count, exact size, date, extension
// list and substring list, chosen by the pattern's first character.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// Wildcard match of an upper-cased name against an upper-cased pattern: "*" any run, "?" one character, "#" one
// digit, "[abc]", "[a-z]" and "[!abc]" one character of (not of) the list. Linear in practice: one backtrack point.
bool WildcardMatch(QStringView name, QStringView pattern);

class ScanPattern {
public:
    enum Kind { All, Wildcard, Count, Size, Date, Extensions, Substrings };

    explicit ScanPattern(const QString &rule = QString());

    Kind kind() const { return m_kind; }
    // Whether the file with this name, length and modification time is listed. Count patterns list nothing.
    bool matches(const QString &name, qint64 size, const QDateTime &modified) const;
    // The number after Chr(2): directories holding more files than this get a count line.
    qint64 countLimit() const { return m_number; }

private:
    Kind m_kind = All;
    QString m_text;
    QStringList m_items;
    qint64 m_number = 0;
    QDateTime m_date;
};

// Reads a date typed by the user: ISO, "yyyy/MM/dd", "dd.MM.yyyy", or the system locale's short form, each with
// an optional time. Invalid when none fits.
QDateTime ReadUserDate(const QString &text);
