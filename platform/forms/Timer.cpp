/*
 * Wraps a precise QTimer that this object owns. Every change of Enabled or Interval goes through
 * arm(), and each timeout comes out as the Timer signal by way of Tick.
 */
#include "platform/forms/Timer.h"

#include <QTimer>

namespace forms {

FormTimer::FormTimer(QObject *parent, int interval)
    : QObject(parent), m_timer(new QTimer(this)), m_interval(interval < 0 ? 0 : interval)
{
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &FormTimer::Tick);
}

FormTimer::~FormTimer() = default;

void FormTimer::setEnabled(bool on)
{
    m_enabled = on;
    arm();
}

void FormTimer::setInterval(int ms)
{
    m_interval = ms < 0 ? 0 : ms;
    arm();
}

void FormTimer::arm()
{
    // Stopping first makes a repeated setEnabled(true), or a new interval, begin a full wait anew.
    m_timer->stop();
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);
}

void FormTimer::Tick()
{
    emit Timer();
}

bool FormTimer::Waiting() const
{
    return m_timer->isActive();
}

} // namespace forms
