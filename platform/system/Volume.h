// Volume information: of the system drive (the root file system) its serial number, label and file-system name;
// of the file system holding any path also its size and free space.
#pragma once
#include <QString>

namespace sys {

struct VolumeInfo {
    QString label;          // "" when the volume has none
    quint32 serial = 0;
    QString fileSystem;     // "ext4", "overlay" …
    // Filled by Volume(path):
    bool valid = false;     // the file system answered and has at least one block
    qint64 blockSize = 0;   // bytes per block
    qint64 blocksTotal = 0;
    qint64 blocksFree = 0;  // free blocks an unprivileged user may take
    QString id;             // the file system's id in hex ("" when it reports none)
};

// The serial stays the same for the installation: derived from the machine id, else from the root file
// system's id (statvfs f_fsid); 0 only when neither can be had.
quint32 VolumeSerial();
VolumeInfo RootVolumeInfo();
// The file system that holds path (a file or folder): statvfs figures, its mount's label and type, and its id.
VolumeInfo Volume(const QString &path);

} // namespace sys
