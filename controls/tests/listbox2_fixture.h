// A real list control under the offscreen platform for the tests of its keys, mouse and menus: the pop-up menu,
// the look-up dialog and program starts go through hooks that record them, dialogs through a scripted seam.
#pragma once
#include "controls/listbox/Interaction.h"
#include "controls/listbox/LineStore.h"
#include "controls/ucListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace listbox2test {

inline QString Numbered(int n, const QString &prefix = QStringLiteral("line "))
{
    QString s;
    for (int i = 1; i <= n; ++i)
        s += prefix + QString::number(i) + QStringLiteral("\r\n");
    return s;
}

// Every line, the last one included, ends with CRLF, the same as Numbered's output. An empty list
// still yields one bare CRLF.
inline QString Lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Every test gets a new ucListBox sized 420 by 300, with the service hooks swapped for recorders.
// script is the scripted modal seam and lives as long as the test.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole service table is saved before any hook is replaced, so TearDown can put every
        // entry back. The lambdas below capture this and rely on that restore.
        m_saved = listbox::Services();
        // The menu is never really shown. The hook records it, lets onMenu inspect it, then
        // triggers the item named by choose. A failed ASSERT inside the lambda only returns from
        // the lambda, so the test is marked failed and nothing is triggered.
        listbox::Services().popupMenu = [this](QMenu *menu, const QPoint &) {
            shownMenu = menu;
            ++menusShown;
            if (onMenu)
                onMenu(menu);
            if (!choose.isEmpty()) {
                QAction *a = list->menuItem(choose);
                ASSERT_NE(a, nullptr) << choose.toStdString();
                ASSERT_TRUE(a->isEnabled()) << choose.toStdString();
                a->trigger();
            }
        };
        listbox::Services().showDetail = [this](const QString &text) { details << text; };
        listbox::Services().startProgram = [this](const QString &cmd, int style) {
            started << cmd;
            startStyles << style;
        };
        list = std::make_unique<ucListBox>();
        list->resize(420, 300);
    }

    void TearDown() override
    {
        // The control is destroyed while the recording hooks, which point at this fixture, are
        // still installed. The saved table comes back only afterwards.
        list.reset();
        listbox::Services() = m_saved;
    }

    // Focus goes to the drawing surface, not to the control itself. bHasFocus proves the control
    // saw it.
    void showFocused()
    {
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
        pic()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(list->state().bHasFocus);
    }

    // Shows the control exactly `rows` rows high.
    void setRows(int rows)
    {
        // The height is the row height in pixels times rows: a 15-pixel row and 12 rows give 180.
        // The ASSERT catches a row count that the control derives differently.
        list->resize(420, forms::TwipsToPixels(list->state().RowHeight) * rows);
        ASSERT_EQ(list->state().nRows, rows);
    }

    forms::PictureBox *pic() const { return list->surface(); }
    listbox::Interaction &ui() const { return list->interaction(); }
    QListWidget *lbx() const { return list->findChild<QListWidget *>(QStringLiteral("lbx")); }
    QListWidget *lst() const { return list->findChild<QListWidget *>(QStringLiteral("lst")); }
    QLineEdit *txtEdit() const { return list->findChild<QLineEdit *>(QStringLiteral("txtEdit")); }
    QAction *item(const char *name) const { return list->menuItem(QString::fromLatin1(name)); }

    // Rows are 1-based. With a RowHeight of 240 twips, row 3 has its middle at 240 * 2.5 = 600.
    double rowMid(int row) const { return list->state().RowHeight * (row - 0.5); }
    // x (twips) in the middle of character k of a plain line, measured as the word and click-level rules do.
    double charX(const QString &text, int k) const
    {
        // k is 1-based. For k = 1 the left width is that of the empty string, so the point lies
        // halfway across the first character.
        const double a = pic()->TextWidth(text.left(k - 1));
        const double b = pic()->TextWidth(text.left(k));
        return list->state().TextLeft + (a + b) / 2;
    }
    // 300 twips right of where the text starts, inside a row's text rather than in its margin.
    double textX() const { return list->state().TextLeft + 300; }
    QPoint at(double xTwips, double yTwips) const
    {
        return {forms::TwipsToPixels(xTwips), forms::TwipsToPixels(yTwips)};
    }
    QPoint rowPoint(int row, double xTwips = -1) const { return at(xTwips < 0 ? textX() : xTwips, rowMid(row)); }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(pic(), k, mods); }
    void click(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(pic(), b, mods, p);
    }
    // A right click: the pop-up menu goes through the hook, which picks `choose` (when set).
    void rightClick(QPoint p, const QString &chosen = QString())
    {
        // choose applies only to this click. It is cleared afterwards so that a menu shown later
        // is not answered by it.
        choose = chosen;
        QTest::mouseClick(pic(), Qt::RightButton, {}, p);
        choose.clear();
    }
    bool selected(int line) const { return list->state().lines.word(line) & listbox::SelectedFlag; }
    QList<int> selectedLines() const
    {
        QList<int> out;
        for (int i = 1; i <= list->ListCount(); ++i)
            if (selected(i))
                out << i;
        return out;
    }
    // Line numbers of the current search list, in the list's own order.
    QList<int> listedLines() const
    {
        QList<int> out;
        for (const listbox::SearchItem &it : ui().searchItems())
            out << it.line;
        return out;
    }

    // Scripted answers for modal boxes. inputAnswers are used in order, and records and count()
    // show what was asked.
    modal::ScopedScript script;
    std::unique_ptr<ucListBox> list;
    QMenu *shownMenu = nullptr;
    int menusShown = 0;
    QString choose;
    std::function<void(QMenu *)> onMenu;
    QStringList details;
    QStringList started;
    QList<int> startStyles;

private:
    listbox::ListServices m_saved;
};

} // namespace listbox2test
