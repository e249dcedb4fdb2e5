// Schema-map drafts as text: the body lines a map is saved as, the reader that turns a draft back into the
// records a map is rebuilt from, and the stores (map file of titled drafts, automatic save file). All on texts
// and files, without a window.
#pragma once
#include <QList>
#include <QString>

namespace virmont::drafts {

struct DraftTable {
    QString name;
    double left = 0;
    double top = 0;
    QString selected; // selected rows, each followed by "|"
};

struct DraftLink {
    double dx = 0;
    bool selected = false;
    QString start;
    QString end;
};

struct DraftParam {
    QString from; // the start endpoint of the box's link
    double left = 0;
    double top = 0;
    bool selected = false; // its link is selected
    QString text;
};

struct DraftBody {
    QList<DraftTable> tables;
    QList<DraftLink> links; // links to parameter boxes are left out by the writer
    QList<DraftParam> params;
};

// One draft line as read: the kind and its values as texts (positions are checked where they are used).
struct DraftLine {
    enum Kind { Table, Link, Param } kind = Table;
    QString name;
    QString left;
    QString top;
    QString selected;
    QString from;
    QString start;
    QString end;
    QString text;
};

// The value of an upper-case key ("NAME=") in a line: after the key's first place, up to the next comma,
// trimmed; "" when the key is absent.
QString DraftValue(const QString &line, const QString &key);
// A position as whole twips, halves to the even neighbour; false for a text that is no finite number.
bool WholeTwips(const QString &value, int *twips);

QString DraftHeader(bool procMode);
// The body lines, each ended by CR LF. A parameter text line that would read as a title line gets two leading
// blanks, so that every "::" at a line's start stays a draft's title.
QString WriteBody(const DraftBody &body);
// The lines of a draft (titled, bare body, or anything between) that rebuild a map, in text order. Other lines
// are skipped, and so is text after the last CR LF.
QList<DraftLine> ReadDraft(const QString &text);

// A line is a draft's title line when its first "::" stands at its first or second character (as the look-up
// window lists drafts).
bool IsTitleLine(const QString &text, qsizetype lineStart, qsizetype lineEnd);
// Start of the k-th (from 1) title line of a map file's text, or -1.
qsizetype TitleLineStart(const QString &text, int k);

// "::" title CR LF header CR LF body "}" CR LF. Line breaks in a title become blanks.
QString TitledDraft(const QString &title, const QString &header, const QString &body);

// Appends a titled draft to the map file (created when missing); false with the reason when nothing was
// written, the old file then intact.
bool AppendDraft(const QString &mapFile, const QString &draft, QString *error);

enum class ReplaceResult { Replaced, NoDraft, Failed };
// Puts `text` in place of the body of draft k: everything after its title line up to the next title line.
// `title` gets the draft's title, `error` the reason of a failure (the old file then intact).
ReplaceResult ReplaceDraft(const QString &mapFile, int k, const QString &text, QString *title, QString *error);

// The automatic save file in the library's folder.
QString AutoSavePath();
// Writes the automatic save (owner-only; the old one replaced whole or kept).
bool WriteAutoSave(const QString &path, const QString &draft, QString *error);

} // namespace virmont::drafts
