// The timer control of a form: Tag, Interval and Enabled as the run time has them, firing its Timer signal
// on the thread's event loop. Intervals are milliseconds up to 2^31 - 1 (no 65,535 ms limit); an interval of 0
// never fires, even while enabled. Tick() fires it at once, as code that calls the handler directly does, and
// lets tests drive a timer without waiting for time to pass.
#pragma once
#include <QObject>
#include <QString>

class QTimer;

namespace forms {

class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(QObject *parent = nullptr, int interval = 0);
    ~FormTimer() override;

    bool Enabled() const { return m_enabled; }
    // Enabling (again) starts the interval anew, as the run time does.
    void setEnabled(bool on);
    int Interval() const { return m_interval; }
    // A negative interval is taken as 0. Changing it while enabled restarts the wait with the new interval.
    void setInterval(int ms);
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // Fires the Timer signal now, whether enabled or not; the running wait is left as it is.
    void Tick();
    // True while a wait is running (enabled and an interval above 0).
    bool Waiting() const;

signals:
    void Timer();

private:
    void arm();

    QTimer *m_timer;
    bool m_enabled = false;
    int m_interval = 0;
    QString m_tag;
};

} // namespace forms
