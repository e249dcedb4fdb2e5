// Keeps a panel's show-state field in step with the panel: whoever shows or hides the widget, the field follows;
// a field the show logic cleared hides the widget at the window's next sync.
#pragma once
#include <QObject>

class QWidget;

namespace viewer {

struct ItemState;

class PanelMirror : public QObject {
public:
    // Owned by the panel; the field must outlive it.
    PanelMirror(QWidget &panel, ItemState &field);
    // Hides the panel when the show logic cleared the field.
    void Apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_panel;
    ItemState &m_field;
};

} // namespace viewer
