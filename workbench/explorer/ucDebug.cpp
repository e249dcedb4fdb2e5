/*
 * Registers the debugger pane as a default tool control, and copies the shell's current connection
 * into it only when both the server and the connect string are set. On each resize it grows its
 * host window to at least 7000 by 5000 twips. Once ofWnd has marked it hosted, it also stretches
 * itself 200 twips wider than its parent, then publishes its own width in twips as gWdt.
 */
#include "workbench/explorer/ucDebug.h"

#include "platform/forms/Twips.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

namespace {
[[maybe_unused]] const bool registered =
    (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucDebug"), [] { return new ucDebug; }), true);

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}
} // namespace

ucDebug::ucDebug(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucDebug"));
    using namespace RURereza;
    // If either is empty, all four connection fields stay empty.
    if (!CurServer.isEmpty() && !ConnectString.isEmpty()) {
        mConnect = ConnectString;
        mServer = CurServer;
        mDataBase = CurDatabase;
        mVersion = ServerVersion;
    }
}

// Narrows the pane to the host's width less 200 twips; the next resize widens it again to 200
// twips past the parent.
void ucDebug::ofWnd(qint32 &)
{
    mHosted = true;
    if (QWidget *host = parentWidget())
        resize(std::max(1, host->width() - px(200)), height());
}

void ucDebug::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QObject *hostObject = toolwin::HostOf(this)) {
        QWidget *window = qobject_cast<QWidget *>(hostObject);
        if (window && (window->width() < px(7000) || window->height() < px(5000)))
            window->resize(std::max(window->width(), px(7000)), std::max(window->height(), px(5000)));
        if (mHosted && parentWidget())
            resize(parentWidget()->width() + px(200), parentWidget()->height());
    }
    gWdt = qint32(forms::PixelsToTwips(width()));
}
