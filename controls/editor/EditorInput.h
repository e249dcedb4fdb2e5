// Text that an input method commits on the drawing surface, and the answers the input method asks the surface for
// (caret rectangle, surrounding text). Committed text is typed character by character, as keys type it.
#pragma once
#include <QObject>
#include <QVariant>

class ucEditor;
class QInputMethodEvent;

namespace editor {

class EditorInput : public QObject {
public:
    // Enables input methods on the editor's drawing surface and watches its events.
    explicit EditorInput(ucEditor &ed);

    // Types the commit string of an input-method event.
    void Commit(const QInputMethodEvent &event);
    // The surface's answer to one input-method query.
    QVariant Query(Qt::InputMethodQuery query) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ucEditor &ed;
};

} // namespace editor
