// ucDBEdit: the editor tool window (tool kinds 2 and 6). Three object editor panes and a grid tab on a four-tab
// strip; it answers the shell's tool-window protocol, loads object texts (or files) into the first free pane,
// routes what the panes ask to run to the grid tab or the query analyzer, keeps the connection that was current
// when it was created, and starts a batch save request two seconds after it arrives.
#pragma once
#include "platform/data/Ado.h"

#include <QString>
#include <QWidget>

#include <functional>

class QTabWidget;
class QTimer;
class ucEdit;
class ucGrid;

class ucDBEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt MEMBER gWdt)

public:
    explicit ucDBEdit(QWidget *parent = nullptr);

    qint32 gWdt = 0;

    // ---- the tool-window protocol and the members the panes and the shell call
    Q_INVOKABLE void Start();
    Q_INVOKABLE QString Get_Text(qint32 n);
    Q_INVOKABLE void Set_Tab(qint32 n);
    Q_INVOKABLE void Set_Focus();
    Q_INVOKABLE QString ofText(qint32 id);
    Q_INVOKABLE void OpenText(const QString &t);
    Q_INVOKABLE void ofWnd(qint32 x);
    Q_INVOKABLE void SetCaption(const QString &server, const QString &database);
    Q_INVOKABLE void ofMenu(qint32 n);
    // Before the window closes: each pane with unsaved changes is shown and asked about (save, discard,
    // cancel). False when the window is to stay.
    Q_INVOKABLE bool QueryUnload();
    // Fetches an object's text (or hands a file request through) into CatalogResult.
    void GetPrcOra(const QString &name, ado::Connection &cn);

    // ---- what the window keeps
    QString sConn, sServer, sDB, sVer, sStart, sSaveCmd;
    qint32 iCurPane = 0;
    qint32 iExcess = 0;

    ucEdit *Pane(int k) const; // 1 to 3
    ucGrid *GridPane() const { return m_grid; }
    QTabWidget *ucTab() const { return m_tab; }
    QTimer *Tmr1() const { return m_tmr1; }
    QTimer *tmr2() const { return m_tmr2; }
    QTimer *tmr() const { return m_tmr; }

    // The timers' work (the timers call these; tests call them instead of waiting).
    void Tmr1_Timer();
    void tmr_Timer();
    void tmr2_Timer();
    // Where a pane's text runs: the query analyzer, or the grid tab.
    void ExecProc(ucEdit *pane, const QString &text);
    // The first display (done once, on the first show).
    void Form_Show();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fetchInto(const QString &t, QString &caption);
    void tabChanged(int index);
    void setTabCaption(const QString &t);
    QString gridText() const;

    QTabWidget *m_tab = nullptr;
    ucEdit *m_edit[3] = {nullptr, nullptr, nullptr};
    ucGrid *m_grid = nullptr;
    QTimer *m_tmr1 = nullptr;
    QTimer *m_tmr2 = nullptr;
    QTimer *m_tmr = nullptr;
    bool m_shown = false;
};
