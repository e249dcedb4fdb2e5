// Volume information of the system drive (the root file system): its serial number, label and file-system name.
#pragma once
#include <QString>

namespace sys {

struct VolumeInfo {
    QString label;          // "" when the volume has none
    quint32 serial = 0;
    QString fileSystem;     // "ext4", "overlay" …
};

// The serial stays the same for the installation: derived from the machine id, else from the root file
// system's id (statvfs f_fsid); 0 only when neither can be had.
quint32 VolumeSerial();
VolumeInfo RootVolumeInfo();

} // namespace sys
