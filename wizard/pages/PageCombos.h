// Combo boxes ("Combo" lines). A plain combo is added to the page window by name. A combo that raises page
// events (WITHEVENTS=T) or is numbered (TYPE=N) takes the next element of the window's combo array, whose
// number runs on over the pages of a run, and registers as "(" name "&" element ")"; its tag "(" + name
// makes a choice raise the page event of the name. A numbered combo's items are written value=text (or
// value,text); its value is the chosen item's number.
#pragma once
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageValues.h"

#include <QComboBox>

namespace orvane::pages {

// A combo box's height in twips at the window's font; lines do not change it.
inline constexpr double kComboHeight = 315;

void BuildComboBox(PageLine &line);

// A combo box of a page, read through its port as a stock combo box reads, except that its list index is -1
// once the user typed a text of their own. A numbered combo carries the tool tip " ".
class PageCombo : public QComboBox, public PageControlPort {
    Q_OBJECT
public:
    explicit PageCombo(const PageControl &control, QWidget *parent = nullptr);

    // A locked combo keeps its look but the user can neither type nor choose.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    void showPopup() override;

    bool Text(QString &text) const override { return m_port.Text(text); }
    bool SetText(const QString &text) override { return m_port.SetText(text); }
    bool ListIndex(int &index) const override;
    bool SetListIndex(int index) override;
    bool ItemData(int index, qint64 &data) const override { return m_port.ItemData(index, data); }
    QString ToolTipText() const override { return m_port.ToolTipText(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    WidgetPort m_port{this};
    bool m_locked = false;
    bool m_typed = false;
};

} // namespace orvane::pages
