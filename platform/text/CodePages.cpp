/*
 * Decodes CP866 bytes to UTF-16 one character per byte, and maps a single byte through either code
 * page. Bytes below 0x80 pass through, the two Cyrillic letter ranges are offsets from U+0410 and
 * U+0440, and the other two ranges come from fixed tables. ByteChar's ANSI page is built once by
 * decoding all 256 bytes with FromCp1251.
 */
#include "platform/text/CodePages.h"

#include <QByteArray>

namespace textfiles {

namespace {

// CP866, 0xB0 to 0xDF (box drawing) and 0xF0 to 0xFF; 0x80 to 0xAF are U+0410 to U+043F, 0xE0 to 0xEF U+0440 to
// U+044F.
constexpr char16_t kCp866Box[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C,
    0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
};
constexpr char16_t kCp866Top[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// E.g. 0x85 gives U+0415 and 0xE5 gives U+0445; 0xB0 and 0xF0 take the first entries of their
// tables.
QChar oemChar(unsigned char b)
{
    if (b < 0x80)
        return QChar(char16_t(b));
    if (b < 0xB0)
        return QChar(char16_t(0x0410 + (b - 0x80)));
    if (b < 0xE0)
        return QChar(kCp866Box[b - 0xB0]);
    if (b < 0xF0)
        return QChar(char16_t(0x0440 + (b - 0xE0)));
    return QChar(kCp866Top[b - 0xF0]);
}

} // namespace

QString FromCp866(QByteArrayView bytes)
{
    // Sized up front and written by index, since each byte gives exactly one UTF-16 unit.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = oemChar(static_cast<unsigned char>(bytes[i]));
    return out;
}

QChar ByteChar(unsigned char byte, bool oem)
{
    if (oem)
        return oemChar(byte);
    // Built once, on first use, from the bytes 0 to 255; indexing it by byte relies on FromCp1251
    // giving one character per byte.
    static const QString ansi = [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        return FromCp1251(all);
    }();
    return ansi.at(byte);
}

} // namespace textfiles
