// The two-pane compare's work, apart from its window: the column compare (rows matched by a key column, a
// compare column tested with a numeric tolerance), the text compare (both texts walked from their carets,
// blanks and optionally delimiters skipped), the settings prompt and its reading, and a file's text for a pane.
#pragma once
#include <QString>
#include <QStringList>

namespace virmont::sravn {

struct Settings {
    QString sKeyCol1;          // empty until the prompt is confirmed: the text compare until then
    QString sCmpCol1 = QStringLiteral("2");
    QString sKeyCol2 = QStringLiteral("1");
    QString sCmpCol2 = QStringLiteral("2");
    QString sCompress = QStringLiteral("'\"");
    double dTolerance = 0.001;
    QString sFullReport = QStringLiteral("N");
    QString sPrefix = QStringLiteral("For");
};

// The report stops growing once it holds more than this many characters.
constexpr int kReportLimit = 1500;

// Column n (from 1; below 1 the first) of a tab- or comma-separated line, trimmed, without `compress` characters.
QString GetColumn(const QString &line, int n, const QString &compress);

enum class Choice { Text, Column, Quiet };
// Which compare a press runs; Quiet when a column setting is no whole number (the press then does nothing).
// cols receives key 1, compare 1, key 2, compare 2 for the column compare.
Choice ChooseCompare(const Settings &s, int cols[4]);

struct ColumnResult {
    int upperLine = 0; // lines (from 1) the panes are set to
    int lowerLine = 0;
    bool stoppedAtDifference = false; // a first difference without a full report
    QString report;
};
// Upper rows from fromLine (from 1) on; each matched to the first lower row of at least 2 characters with the
// same key (the lower rows are indexed once, so the walk is linear).
ColumnResult ColumnCompare(const QStringList &upper, int fromLine, const QStringList &lower, const Settings &s);

struct TextResult {
    int caret1 = 0; // carets (from 0) before the characters where the walk stopped
    int caret2 = 0;
};
TextResult TextCompare(const QString &upper, const QString &lower, int caret1, int caret2, bool upperCase,
                       bool withDelimiters);

// The parameter prompt's item text for the settings, and the settings read back from its answer.
QString SettingsPrompt(const Settings &s);
void ReadSettings(const QString &answer, Settings &s);

// A file's bytes as a pane shows them: decoded as the system reads text files, line ends made CR LF (empty lines
// kept), control codes 0-8 and 14-19 shown as "?".
QString PaneTextFromFile(const QByteArray &bytes);

} // namespace virmont::sravn
