// The line list: the editor's list box of lines of its own text (quick-search hits, bookmarks, marked lines), each
// entry carrying its line number. It lies over the lower half of the text while shown; choosing an entry moves the
// caret there, Esc goes back to where the user was.
#pragma once
#include <QListWidget>
#include <QString>

class ucEditor;

namespace editor {

class LineList : public QListWidget {
    Q_OBJECT
public:
    explicit LineList(ucEditor &ed);
    ~LineList() override;

    void clear();
    void add(const QString &text, int line);
    int lineAt(int row) const;
    bool isShown() const;

    // "Quick View": places the list over the lower half of the surface and gives it the focus; nothing when it is
    // empty unless evenEmpty (the quick search shows an empty result too).
    void Show(bool evenEmpty = false);
    void Hide();
    // "Show selected lines": the marked lines, trimmed, with their numbers.
    void ShowSelectedLines();
    // "Select from SearchList": marks the line of every entry.
    void SelectFromSearchList();

    // The list's own events.
    void ClickEntry(int row);
    void DoubleClickEntry();
    void GotFocus();
    void LostFocus();
    // Esc (27) and Enter (13); false for other keys, which the list handles itself.
    bool KeyPress(int key);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ucEditor &ed;
    bool filling = false; // the current row changes without a choice of the user
    int clickedRow = -1; // the row the click step ran for since the last press
};

} // namespace editor
