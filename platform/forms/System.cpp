#include "platform/forms/System.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace forms {

namespace {
// Started when the library loads, which is at process start for everything that links it.
const QElapsedTimer &clock()
{
    static const QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
const bool kClockStarted = (clock(), true);
} // namespace

quint32 GetTickCount()
{
    return quint32(quint64(clock().elapsed()));
}

void DoEvents()
{
    // Deferred deletes stay for the outer loop: a handler running DoEvents must not lose its own object.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace forms
