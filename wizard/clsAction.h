// Orvane's public class: the wizard command language. Command runs one "WORD:argument" line; Connect lends
// the host's connection (SET:) or takes it back (RESET:).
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

    Q_INVOKABLE QString Command(QString &cmdLine, QVariant &VBI);
    Q_INVOKABLE QString Connect(QString &cmdLine, QVariant &cnSQ1);

    static int liveCount();

private:
    // false (and the syntax error in AnswerText) when the line has no ":" at position 2 or later.
    bool splitLine(const QString &cmdLine, QString &word, QString &argument);
    void RunWizard(const QString &text);
    void OpenWorkshop();

    QString ErrorText;
    QString AnswerText;
    QString AppFolder;
    QVariant HostIde;
    QVariant HostConnection;
};

} // namespace orvane
