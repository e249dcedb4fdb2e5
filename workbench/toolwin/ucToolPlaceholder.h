// Stand-in tool control for a kind whose own control is not in this build. It answers the tool-window protocol
// like the real control would (a kind that takes its request in Start takes it, the rest leave it) and shows its
// kind, that the tool is missing, and the requests it was handed.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class ucToolPlaceholder : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdt)

public:
    explicit ucToolPlaceholder(const QString &progId, QWidget *parent = nullptr);

    Q_INVOKABLE void Start();
    Q_INVOKABLE void Set_Focus();
    Q_INVOKABLE void ofWnd(qint32 &width);
    Q_INVOKABLE void ofMenu(qint32 &index);
    Q_INVOKABLE void Set_Tab(qint32 index);
    Q_INVOKABLE QString ofText(qint32 &kind);
    Q_INVOKABLE void FindObject(QString &text);
    Q_INVOKABLE void OpenGrid(QString &text);
    Q_INVOKABLE void OpenText(QString &text);
    Q_INVOKABLE void FindWord(QString &text);
    Q_INVOKABLE void OpenDir(QString &text);

    qint32 gWdt() const { return m_gWdt; }
    QString progId() const { return m_progId; }
    // What the control was handed, newest last ("OpenGrid: select 1").
    QStringList calls() const { return m_calls; }
    QString lastRequest() const { return m_lastRequest; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void note(const QString &member, const QString &text = QString());

    QString m_progId;
    qint32 m_gWdt;
    qint32 m_hosted = 0;
    QStringList m_calls;
    QString m_lastRequest;
};
