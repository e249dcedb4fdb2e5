// The files tool window (tool kind 9): in this build it hosts one file pane on one tab.
#pragma once
#include <QString>
#include <QWidget>

class QTabBar;
class ucFile;

// Folders every pane shows in its details list at start instead of the drive list.
QString &StartDirsTextRef();

class ucFiles : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    explicit ucFiles(QWidget *parent = nullptr);

    qint32 gWdtValue() const { return m_gWdt; }
    Q_INVOKABLE void Start();
    Q_INVOKABLE void OpenDir(QString &text);
    Q_INVOKABLE void ofCaption();
    Q_INVOKABLE void ofWnd(qint32 &excess);
    Q_INVOKABLE void ucExit();
    Q_INVOKABLE QString GetTabDirs();

    ucFile *ucFile1 = nullptr;
    QTabBar *ucTab = nullptr;
    QString PaneDir;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    qint32 m_gWdt = 0;
    qint32 m_excess = 0;
};
