// Orvane's public class: the wizard command language.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace orvane {

class clsAction : public QObject {
    Q_OBJECT
public:
    explicit clsAction(QObject *parent = nullptr);
    ~clsAction() override;

    Q_INVOKABLE QString Connect(QString &sCommand, QVariant &vObj);
    Q_INVOKABLE QString Command(QString &sCommand, QVariant &vCtx);

    static int liveCount();
};

} // namespace orvane
