// Virmont's public class: database commands given as one line of text.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace virmont {

class clsAction : public QObject {
    Q_OBJECT
public:
    explicit clsAction(QObject *parent = nullptr);
    ~clsAction() override;

    Q_INVOKABLE QString SvPsw(QString &sIn);
    Q_INVOKABLE QString C_Trim(QString &sIn);
    Q_INVOKABLE QString C_Pick(QString &sIn);
    Q_INVOKABLE QVariant GetConnection();
    Q_INVOKABLE QString SetConnection(QVariant &conn);
    Q_INVOKABLE QString Command(QString &sCommand);

    static int liveCount();
};

} // namespace virmont
