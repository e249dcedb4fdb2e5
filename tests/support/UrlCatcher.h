// Catches the links the desktop would open: while it lives, links of the given schemes come here instead of to
// a browser or mail program.
#pragma once
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <initializer_list>

namespace testsupport {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(std::initializer_list<const char *> schemes)
    {
        for (const char *scheme : schemes) {
            m_schemes << QString::fromLatin1(scheme);
            QDesktopServices::setUrlHandler(m_schemes.last(), this, "open");
        }
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : std::as_const(m_schemes))
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl &u) { urls << u; }

private:
    QStringList m_schemes;
};

} // namespace testsupport
