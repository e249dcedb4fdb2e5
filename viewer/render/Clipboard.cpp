/*
 * Clears the clipboard, sets the text, then shows a non-empty note in an OK box titled with the
 * application's display name.
 */
#include "viewer/render/Clipboard.h"

#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"

#include <QGuiApplication>

namespace viewer::render {

void CopyToClipboard(const QString &text, const QString &note)
{
    sys::ClearClipboard();
    sys::SetClipboardText(text);
    if (!note.isEmpty())
        modal::MsgBox(note, modal::vbOKOnly, QGuiApplication::applicationDisplayName());
}

} // namespace viewer::render
