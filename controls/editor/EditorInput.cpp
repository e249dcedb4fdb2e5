/*
 * Lets input methods type into the editor's drawing surface. The constructor turns on input-method
 * events for the surface and installs an event filter on it. The filter passes commit events to
 * Commit, which types each committed character as a key would. It answers query events through
 * Query, using the editor's caret state.
 */
#include "controls/editor/EditorInput.h"

#include "controls/ucEditor.h"
#include "platform/forms/PictureBox.h"
#include "platform/text/TextHelpers.h"

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>

namespace editor {

using namespace vb;

EditorInput::EditorInput(ucEditor &e)
    : QObject(&e)
    , ed(e)
{
    ed.Surface()->setAttribute(Qt::WA_InputMethodEnabled);
    ed.Surface()->installEventFilter(this);
}

bool EditorInput::eventFilter(QObject *watched, QEvent *event)
{
    // Only the surface's events are handled; events of any other watched object pass on unchanged.
    if (watched != ed.Surface())
        return false;
    if (event->type() == QEvent::InputMethod) {
        Commit(*static_cast<QInputMethodEvent *>(event));
        event->accept();
        return true;
    }
    if (event->type() == QEvent::InputMethodQuery) {
        auto *q = static_cast<QInputMethodQueryEvent *>(event);
        // One query event can ask for several things at once, so each of the 32 bits is tested and
        // answered on its own. A mask holding ImCursorRectangle and ImFont gets two values.
        for (int bit = 0; bit < 32; ++bit) {
            const auto query = Qt::InputMethodQuery(1u << bit);
            if (q->queries() & query)
                q->setValue(query, Query(query));
        }
        q->accept();
        return true;
    }
    return false;
}

void EditorInput::Commit(const QInputMethodEvent &event)
{
    const QString text = event.commitString();
    // A commit is no key of its own: a key-press swallow left by an earlier command key must not eat it.
    ed.State().SkipKeyPress = false;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair becomes one code point, so U+1F600 reaches SurfaceCharTyped as one code
        // and i moves on by 2. A lone surrogate goes through as its own 16-bit value.
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : char32_t(text.at(i).unicode());
        i += c > 0xFFFF ? 2 : 1;
        int code = int(c);
        ed.SurfaceCharTyped(code);
    }
}

QVariant EditorInput::Query(Qt::InputMethodQuery query) const
{
    const EditorState &st = ed.State();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        const int h = std::max(1, ed.Surface()->fontMetrics().height());
        return QRect(st.CaretX, st.CaretY, 1, h);
    }
    case Qt::ImFont:
        return ed.Surface()->font();
    case Qt::ImSurroundingText:
        return ed.GetLineText(st.CurLine, false);
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        // CaretCol counts from 1 and the input method counts from 0, so column 1 answers 0. Giving
        // the anchor the same value means no selection.
        return std::max(0, st.CaretCol - 1);
    case Qt::ImHints:
        return int(Qt::ImhMultiLine | Qt::ImhNoAutoUppercase);
    default:
        return QVariant();
    }
}

} // namespace editor
