// The debugger pane (tool kind 4): an empty pane on the current connection that keeps its window at a usable
// size and answers the shell's tool-window members.
#pragma once
#include <QString>
#include <QWidget>

class ucDebug : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    explicit ucDebug(QWidget *parent = nullptr);

    qint32 gWdtValue() const { return gWdt; }
    Q_INVOKABLE void Start() {}
    Q_INVOKABLE void ofWnd(qint32 &width);

    qint32 gWdt = 0;
    QString mConnect;
    QString mServer;
    QString mDataBase;
    QString mVersion;
    bool mHosted = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
