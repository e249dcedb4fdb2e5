#include "platform/system/Volume.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStorageInfo>
#include <QtEndian>

#include <sys/statvfs.h>

namespace sys {

namespace {

quint32 fold(const QByteArray &bytes)
{
    const QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return qFromLittleEndian<quint32>(h.constData());
}

QByteArray machineId()
{
    for (const char *p : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(p));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray id = f.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return QByteArray();
}

} // namespace

quint32 VolumeSerial()
{
    static const quint32 serial = [] {
        const QByteArray id = machineId();
        if (!id.isEmpty())
            return fold(id);
        struct statvfs st {};
        if (::statvfs("/", &st) == 0 && st.f_fsid != 0)
            return fold(QByteArray::number(qulonglong(st.f_fsid)));
        return quint32(0);
    }();
    return serial;
}

VolumeInfo RootVolumeInfo()
{
    VolumeInfo v;
    v.serial = VolumeSerial();
    const QStorageInfo root = QStorageInfo::root();
    v.fileSystem = QString::fromLatin1(root.fileSystemType());
    v.label = root.name();
    return v;
}

} // namespace sys
