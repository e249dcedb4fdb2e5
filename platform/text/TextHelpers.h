// 1-based string helpers with the semantics the system's texts are written in.
// Positions count UTF-16 code units; 0 means "not found".
#pragma once
#include <QString>
#include <QStringList>

namespace vb {

inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbCr = QStringLiteral("\r");
inline const QString vbLf = QStringLiteral("\n");
inline const QString vbTab = QStringLiteral("\t");

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

inline int Len(const QString &s) { return int(s.size()); }

// Mid(s, start[, length]): start is 1-based; a start past the end gives "".
QString Mid(const QString &s, int start, int length = -1);
// Mid statement: replaces characters of s from start with those of r (never grows s).
void MidAssign(QString &s, int start, const QString &r, int length = -1);
QString Left(const QString &s, int n);
QString Right(const QString &s, int n);

// InStr([start,] s, find): 1-based position or 0. An empty find gives start (when start <= Len+1).
int InStr(int start, const QString &s, const QString &find, CompareMethod cmp = vbBinaryCompare);
inline int InStr(const QString &s, const QString &find, CompareMethod cmp = vbBinaryCompare)
{
    return InStr(1, s, find, cmp);
}
// InStrRev(s, find[, start]): last occurrence that starts at or before start (-1 = end).
int InStrRev(const QString &s, const QString &find, int start = -1, CompareMethod cmp = vbBinaryCompare);

// Replace(s, find, with[, start[, count]]): like VB, the result begins at start.
QString Replace(const QString &s, const QString &find, const QString &with, int start = 1, int count = -1,
                CompareMethod cmp = vbBinaryCompare);

// Split keeps empty items; an empty text gives an empty list (as VB's Split gives UBound -1).
QStringList Split(const QString &s, const QString &delim = QStringLiteral(" "), int limit = -1);
QString Join(const QStringList &parts, const QString &delim = QStringLiteral(" "));
// The lines of a list text that end with CR LF; what follows the last CR LF is no line.
QStringList CompleteLines(const QString &text);

// VB Trim family removes blanks (spaces) only, never tabs or line breaks.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

inline QString UCase(const QString &s) { return s.toUpper(); }
inline QString LCase(const QString &s) { return s.toLower(); }
inline QString Chr(int code) { return QString(QChar(char16_t(code))); }
// Code of the first character; 0 for an empty string.
inline int AscW(const QString &s) { return s.isEmpty() ? 0 : s.at(0).unicode(); }
// Windows-1251 code for Cyrillic, Latin-1 otherwise, as the system's ANSI code page gives it.
int Asc(const QString &s);
inline QString Space(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
inline QString String(int n, QChar c) { return n > 0 ? QString(n, c) : QString(); }

// Val: the leading number of a text ("." decimal point, blanks skipped, &H/&O prefixes), 0 when none.
double Val(const QString &s);
// A number as the system writes it into texts: whole numbers without a point, "." otherwise.
QString NumStr(double v);

// Columns that step by whole characters: a column is 1-based (1 = before the first code unit) and never lands
// between the two halves of a surrogate pair.
// True when column col falls between the halves of a pair.
bool SplitsPair(const QString &s, int col);
// The column one character right of col (two code units over a pair; from inside a pair, the column after it).
int NextCol(const QString &s, int col);
// The column one character left of col, never below 1 (from inside a pair, the column before it).
int PrevCol(const QString &s, int col);
// col, or the column before the pair it splits.
int SnapCol(const QString &s, int col);
// Code units of the character at column col: 2 for a pair, 1 otherwise (also past the end).
int CharUnitsAt(const QString &s, int col);
// A character code as text: one unit, or a pair above U+FFFF; empty for a code that is no character.
QString ChrW(int code);

// Like the VB Like operator: ? * # [a-z] [!a-z].
bool Like(const QString &s, const QString &pattern);

} // namespace vb
