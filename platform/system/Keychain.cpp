/*
 * Stores secrets in the desktop keyring through QtKeychain under one fixed service name, turning
 * its signal-driven jobs into blocking calls. Each write, read or remove builds a job and passes
 * it to run, which spins a local event loop until the job finishes or a timeout passes. Once the
 * keyring is missing, silent or failing, the store is marked absent for the rest of the process,
 * and later calls return Unavailable at once. ActiveKeychain prefers a keychain set through
 * SetKeychain, returns none when the environment selects the file store, and otherwise gives one
 * shared desktop instance.
 */
#include "platform/system/Keychain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <atomic>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "talvo.keychain")

namespace secrets {

namespace {

const QString kService = QStringLiteral("Talvo");
// A keyring that has not answered by then is taken as absent.
constexpr int kAnswerMs = 20000;

// A refusal by the user or the system becomes Refused; any other failure, such as no backend,
// becomes Unavailable.
Keychain::Status statusOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return Keychain::Status::Ok;
    case QKeychain::EntryNotFound:
        return Keychain::Status::NotFound;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return Keychain::Status::Refused;
    default:
        return Keychain::Status::Unavailable;
    }
}

// QtKeychain answers through signals; the callers here need the answer before they go on.
class DesktopKeychain final : public Keychain {
public:
    Status write(const QString &key, const QByteArray &secret, QString *error) override
    {
        QKeychain::WritePasswordJob job(kService);
        job.setKey(key);
        job.setBinaryData(secret);
        return run(job, error);
    }
    Status read(const QString &key, QByteArray &secret, QString *error) override
    {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(key);
        const Status s = run(job, error);
        // The caller's buffer is only written on success.
        if (s == Status::Ok)
            secret = job.binaryData();
        return s;
    }
    Status remove(const QString &key) override
    {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(key);
        // Removal reports no error text.
        return run(job, nullptr);
    }

private:
    Status run(QKeychain::Job &job, QString *error)
    {
        // Without an application object no event loop can run, so the keyring is not asked.
        if (m_absent || !QCoreApplication::instance())
            return Status::Unavailable;
        // The job lives on this stack frame, so it must not delete itself after it finishes.
        job.setAutoDelete(false);
        job.setInsecureFallback(false); // never the plain-text settings file
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        // The timer is tied to the loop, so it is dropped when run returns and cannot quit a later
        // loop.
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        job.start();
        // A job that finished inside start() skips exec, which would otherwise wait until the
        // timeout.
        if (!finished)
            loop.exec();
        const Status s = finished ? statusOf(job) : Status::Unavailable;
        // Unavailable sets m_absent, and nothing here clears it, so one timeout disables the
        // keyring for the whole process.
        if (s == Status::Unavailable) {
            qCInfo(lcKeychain) << "no keyring:" << (finished ? job.errorString() : QStringLiteral("no answer"));
            m_absent = true;
        } else if (s == Status::Refused && error) {
            *error = job.errorString();
        }
        return s;
    }
    std::atomic<bool> m_absent{false};
};

// Not owned here; the caller of SetKeychain keeps the object alive.
std::atomic<Keychain *> g_override{nullptr};

} // namespace

Keychain *ActiveKeychain()
{
    if (Keychain *k = g_override.load())
        return k;
    // The value "file", in any letter case, yields no keychain.
    if (qEnvironmentVariable("TALVO_SECRET_STORE").compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return nullptr;
    // Constructed once, on first use.
    static DesktopKeychain desktop;
    return &desktop;
}

void SetKeychain(Keychain *keychain)
{
    g_override.store(keychain);
}

} // namespace secrets
