// The two single-byte code pages of the system's files: the ANSI page (Windows-1251) and the OEM page (CP866),
// one character per byte.
#pragma once
#include <QByteArrayView>
#include <QString>

namespace textfiles {

QString FromCp1251(QByteArrayView bytes);
QString FromCp866(QByteArrayView bytes);
// One byte as a character of the ANSI page, or of the OEM page when oem is set.
QChar ByteChar(unsigned char byte, bool oem);

} // namespace textfiles
