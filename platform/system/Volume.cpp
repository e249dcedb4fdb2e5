/*
 * Derives a 32-bit serial for the installation and reads file-system figures from statvfs and
 * QStorageInfo. VolumeSerial computes its value once per process from the machine id files,
 * falling back to the root file system's id. RootVolumeInfo adds the root mount's label and type
 * to that serial. Volume fills the size figures, id, label and type for the file system holding
 * any path.
 */
#include "platform/system/Volume.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStorageInfo>
#include <QtEndian>

#include <sys/statvfs.h>

namespace sys {

namespace {

// Takes the first four bytes of the SHA-256 digest, read little-endian, so input of any length
// maps to a 32-bit value.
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
    // A function-local static is initialised once, so every call in the process returns the same
    // value, 0 included.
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

VolumeInfo Volume(const QString &path)
{
    VolumeInfo v;
    struct statvfs st {};
    if (path.isEmpty() || ::statvfs(QFile::encodeName(path).constData(), &st) != 0)
        return v;
    // f_frsize is the unit that f_blocks and f_bavail count in; f_bsize is used only when f_frsize
    // is reported as 0.
    v.blockSize = qint64(st.f_frsize ? st.f_frsize : st.f_bsize);
    v.blocksTotal = qint64(st.f_blocks);
    v.blocksFree = qint64(st.f_bavail);
    v.valid = v.blocksTotal > 0;
    if (st.f_fsid != 0)
        v.id = QString::number(qulonglong(st.f_fsid), 16).toUpper();
    const QStorageInfo info(path);
    if (info.isValid()) {
        v.label = info.name();
        v.fileSystem = QString::fromLatin1(info.fileSystemType());
    }
    return v;
}

} // namespace sys
