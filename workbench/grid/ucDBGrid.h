// The grid tool window (kinds 1 "DB Grid" and 7 "More Grid"): three grid panes on a tab strip. It keeps the
// connection its panes are given, hands each request to the first free pane, asks the shell for a further grid
// window when the main one is full, relays the panes' events and lays them out. The focus and overflow timers are
// QTimers whose ticks are public members, so that a test fires them without waiting.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QTabBar;
class QTimer;
class ucGrid;

class ucDBGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    explicit ucDBGrid(QWidget *parent = nullptr);
    ~ucDBGrid() override;

    // Makes the class the one that serves kinds 1 and 7.
    static void Register();

    qint32 gWdt = 0;
    qint32 gWdtValue() const { return gWdt; }

    // Tool-window protocol.
    Q_INVOKABLE void Start();
    Q_INVOKABLE void Set_Focus();
    Q_INVOKABLE void OpenGrid(QString &sWrd);
    Q_INVOKABLE void ofWnd(qint32 &jw);
    Q_INVOKABLE void SetCaption(QString &sServ, QString &ssdb);
    Q_INVOKABLE void ofMenu(qint32 &indx);

    // Ticks of the focus and overflow timers.
    void tmr_Timer();
    void tmr2_Timer();

    ucGrid *Pane(int n) const; // 1 to 3
    QTabBar *sTab() const { return m_tab; }
    QTimer *tmr() const { return m_tmr; }
    QTimer *tmr2() const { return m_tmr2; }
    QString Connection() const { return sConn; }
    QString Caption() const;
    qint32 Excess() const { return iExcess; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tabSwitch(int tab);
    void layoutWindow();
    void firstShow();
    bool hasShellConnection() const;

    QString sConn;
    QString sServer;
    QString sDB;
    QString sStart;
    qint32 iExcess = 0;
    bool m_shown = false;
    bool m_inLayout = false;
    QPointer<QWidget> m_watchedParent; // the container's surface, whose size the control follows

    QTabBar *m_tab = nullptr;
    ucGrid *m_panes[3] = {nullptr, nullptr, nullptr};
    QTimer *m_tmr = nullptr;
    QTimer *m_tmr2 = nullptr;
    QString m_overflow; // a query waiting for the further grid window
};
