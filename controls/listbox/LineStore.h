// The list control's line store: 1-based line texts with their list mark-up and a word of flags per line.
// Element 0 exists and is never a line; every read outside 0..count gives "" or 0 instead of failing.
#pragma once
#include <QList>
#include <QString>

namespace listbox {

// Word of flags of a line.
constexpr int LevelMask = 0x2FF;      // level code: bits 0-7 and 9 (bit 8 is not part of the level)
constexpr int HiddenFlag = 0x400;     // hidden (folded away, or a tree item added hidden)
constexpr int FoldFlag = 0x40000;     // stays shown although the hidden rules would hide it
constexpr int HeadFlag = 0x80000;     // first line of a folded block (drawn as a dot in the margin)
constexpr int SelectedFlag = 0x100000;
constexpr int KeepBelowSelected = 0xFFFFF; // ClearSelection keeps bits 0-19
constexpr int TopLevel = 33;
constexpr int WalkHiddenFrom = 597;   // the visible-line walk skips words from here ...
constexpr int TopSkipFrom = 767;      // ... the page redraw moves a top line with a word from here ...
                                      // ... up to FoldFlag (exclusive)

// The word an appended line is stored with: NewLineWord whole, a negative level v as 200 - v (a level of 256
// or more also sets bit 8, which is not part of the level code).
int StoredWord(int newLineWord);
// Levels reached by nesting are held where their stored word stays below the walk's hidden range (597) and
// clear of the flag bits, so that deep nesting can neither hide lines nor mark them.
constexpr int MinLevel = 200 - (WalkHiddenFrom - 1);
constexpr int MaxLevel = WalkHiddenFrom - 1;
int ClampLevel(int level);
// Word skipped by NextVisibleLine / PrevVisibleLine.
inline bool IsWalkHidden(int word) { return word >= WalkHiddenFrom && word < FoldFlag; }
// Word of a line whose text the painter leaves out.
inline bool IsDrawHidden(int word) { return word >= HiddenFlag && word < FoldFlag; }

// The list mark-up a line carries: "/+\" opens and "/-\" closes a level.
inline const QString OpenMark = QStringLiteral("/+\\");
inline const QString CloseMark = QStringLiteral("/-\\");

class LineStore {
public:
    LineStore();

    int count() const { return int(m_text.size()) - 1; }
    bool isEmpty() const { return count() == 0; }
    bool contains(int i) const { return i >= 1 && i <= count(); }

    // The stored text with mark-up; "" outside 1..count.
    QString line(int i) const;
    // The word of flags; 0 outside 0..count.
    int word(int i) const;
    void setLine(int i, const QString &text);
    void setWord(int i, int word);

    void append(const QString &text, int word);
    // Later lines move one place up.
    void removeAt(int i);
    // Back to the single unused element 0.
    void clear();
    void reserve(int lines);

    // Level code of line i (word AND 0x2FF).
    int lineCode(int i) const { return word(i) & LevelMask; }
    // Line i without mark-up: level marks and characters 2, 3 and 6 removed, expanded tabs made tabs again.
    QString plainText(int i) const;
    // i + 1 onwards (i < 0 counts as count), skipping walk-hidden lines; count + 1 when none is left.
    int nextVisible(int i) const;
    // i - 1 downwards, skipping walk-hidden lines; 0 when none is left; 1 when i - 1 lies past the store.
    int prevVisible(int i) const;

    // Every line's plain text followed by CR LF; "" when empty.
    QString text() const;
    // Get_Color: the level code, plus 1 when the line (after blanks, tabs and character 2) opens a level;
    // index 0 gives "0"; any other index outside the store gives "" (a missing value).
    QString colorValue(int index) const;
    // getValue: each selected line (its plain text, or its number with bNum) followed by CR LF; with nothing
    // selected, the current line's plain text.
    QString selectedValue(bool bNum, int currentLine) const;
    bool anySelected() const;
    void clearSelection();
    // Shifts the level code of lines from..count by delta, keeping their flags (ReplaceItem's re-levelling).
    void relevel(int from, int delta);

private:
    QList<QString> m_text;
    QList<int> m_word;
};

// Plain text of a stored line (see LineStore::plainText).
QString PlainText(const QString &stored);

// The level reached at the end of a line that starts at level: one up for every "/+\", one down for every "/-\".
int EndLevel(const QString &stored, int level);

} // namespace listbox
