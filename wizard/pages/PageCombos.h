// Combo boxes ("Combo" lines). A plain combo is added to the page window by name. A combo that raises page
// events (WITHEVENTS=T) or is numbered (TYPE=N) takes the next element of the window's combo array, whose
// number runs on over the pages of a run, and registers as "(" name "&" element ")"; its tag "(" + name
// makes a choice raise the page event of the name. A numbered combo's items are written value=text (or
// value,text); its value is the chosen item's number.
#pragma once
#include "wizard/pages/PageBuilder.h"

#include <QComboBox>

namespace orvane::pages {

// A combo box's height in twips at the window's font; lines do not change it.
inline constexpr double kComboHeight = 315;

void BuildComboBox(PageLine &line);

class PageCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PageCombo(const PageControl &control, QWidget *parent = nullptr);

    // The text shown, or on a numbered combo the chosen item's number (empty when none is chosen).
    QString value() const;
    // The chosen item from 0; -1 when none is, also after the user typed a text of their own.
    int listIndex() const;
    void setListIndex(int index);
    // A locked combo keeps its look but the user can neither type nor choose.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    void showPopup() override;

signals:
    void pageEvent(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_numbered = false;
    bool m_locked = false;
    bool m_typed = false;
};

} // namespace orvane::pages
