// Building one page of control lines and showing it in the page window, for the tests of the control kinds.
#pragma once
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/frmDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <memory>

namespace pagekinds {

namespace p = orvane::pages;

// Labels measure 100 twips a character, so caption widths are easy to follow.
inline p::BuiltPage Build(p::PageRunState &run, const QStringList &lines)
{
    p::PageBuilder b(run);
    b.setTextWidth([](const QString &t) { return t.size() * 100.0; });
    return b.build(lines + QStringList{QStringLiteral("}")});
}

inline p::BuiltPage Build(const QStringList &lines)
{
    p::PageRunState run;
    return Build(run, lines);
}

inline const p::PageControl *Find(const p::BuiltPage &page, const QString &name)
{
    for (const auto &c : page.controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Types a text as one key event that carries it, so letters beyond ASCII and emoji arrive whole.
inline void TypeText(QWidget *w, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// A page shown in its window (not modally).
struct Window {
    p::PageRunState run;
    p::BuiltPage page;
    std::unique_ptr<p::frmDlg> dlg;

    explicit Window(const QStringList &lines)
    {
        page = Build(run, lines);
        dlg = std::make_unique<p::frmDlg>(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
        dlg->show();
    }
    template <typename T>
    T *control(const QString &name) const
    {
        return qobject_cast<T *>(dlg->control(name));
    }
};

} // namespace pagekinds
