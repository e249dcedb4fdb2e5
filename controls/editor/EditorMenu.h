// The editor's pop-up menu: its entries in order, their captions and enabled states as the right click sets them,
// and the command each entry runs.
#pragma once
#include <QHash>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QAction;
class ucEditor;

namespace editor {

class EditorMenu {
public:
    explicit EditorMenu(ucEditor &ed);
    ~EditorMenu();

    QMenu *mnuPopUp() const { return menu; }
    // The entry of that name ("mnuCopy", "mnuSearch", ...); a submenu is named by its own entry. Null for an
    // unknown name.
    QAction *item(const QString &name) const;

    // The right-click step at X of the line MenuLine: enabled states, the word under the pointer (or the
    // one-line selection), captions and FindText; then the menu, and "Show selected item" once it has closed.
    // Button -1 is the shake gesture's use: it only puts the word into the gesture timer's tag.
    void RightClickStep(int Button, double X, double Y);
    // The word of the line at X (twips of the drawing surface), as the right click finds it; "" when none.
    QString WordAt(int line, double X);

    // Shows the menu at a screen point and returns when it has closed (the chosen entry's command has run
    // by then). Replaceable so that tests can choose an entry without a modal loop.
    std::function<void(QMenu *menu, const QPoint &globalPos)> ShowPopup;

    double MenuX = 0;
    QString WordEnd; // the separator that ended the word found under the pointer

private:
    void build();
    QAction *add(QMenu *into, const char *name, const QString &caption, std::function<void()> command);
    QMenu *addSubmenu(const char *name, const QString &caption);
    void setEnabled(const char *name, bool on);
    void setCaption(const char *name, const QString &caption);
    // The enabled states a right click sets before the word decides the rest (the clipboard is asked here).
    void prepareStates();
    void searchAll();
    void showSelectedItem();

    ucEditor &ed;
    QMenu *menu = nullptr;
    QHash<QString, QAction *> entries;
};

} // namespace editor
