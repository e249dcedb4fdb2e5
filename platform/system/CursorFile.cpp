/*
 * Loads a cursor file as a list of QCursor frames, each with a delay. LoadCursorFile tries a RIFF
 * ACON animation first, then a .cur/.ico directory, then any image format Qt can read; a still
 * cursor gives one frame with delay 0. The animation parser walks RIFF chunks recursively and
 * collects the header, the rate and sequence tables and the icon frames. Each icon frame is
 * decoded by the same .cur/.ico reader, and the shown frames are then laid out by the sequence.
 */
#include "platform/system/CursorFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPixmap>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcCursor, "talvo.cursor")

namespace sys {

namespace {

// Little-endian read that yields 0 rather than reading past the end, so truncated headers parse as
// zero fields.
quint32 u32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

// One .cur/.ico image (the first of its directory) with the hot spot a cursor directory gives.
bool cursorFromIco(const QByteArray &data, QCursor &out)
{
    // Needs a 6-byte header and one 16-byte directory entry (22 bytes), a reserved word of 0, type
    // 1 (icon) or 2 (cursor), and at least one image.
    if (data.size() < 22 || u16(data, 0) != 0)
        return false;
    const quint16 type = u16(data, 2);
    if ((type != 1 && type != 2) || u16(data, 4) < 1)
        return false;
    QByteArray copy = data;
    int hotX = -1, hotY = -1;
    if (type == 2) {
        // In a cursor's directory entry, the planes and bit-count fields hold the hot spot.
        hotX = u16(data, 10);
        hotY = u16(data, 12);
        // The image reader knows icon directories; a cursor's differs only in these fields.
        copy[2] = 1;
        copy[10] = 1;
        copy[11] = 0;
        copy[12] = 0;
        copy[13] = 0;
    }
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "ico");
    const QImage img = reader.read();
    if (img.isNull())
        return false;
    // An icon, or a hot spot outside the image, keeps -1, which QCursor takes as the image centre.
    if (hotX >= img.width() || hotY >= img.height())
        hotX = hotY = -1;
    out = QCursor(QPixmap::fromImage(img), hotX, hotY);
    return true;
}

CursorFrames fromAni(const QByteArray &b)
{
    CursorFrames result;
    QList<QCursor> icons;
    QList<quint32> rates, seq;
    // Without an anih chunk, each frame lasts 6 jiffies, i.e. 6 * 1000 / 60 = 100 ms.
    quint32 steps = 0, defaultRate = 6;
    // Skips the RIFF id, the size and the ACON form type.
    qsizetype pos = 12;
    // Recursive generic lambda that receives itself as self. A chunk whose declared size runs past
    // the range ends that walk.
    const auto walk = [&](auto &&self, qsizetype from, qsizetype to) -> void {
        qsizetype p = from;
        while (p + 8 <= to) {
            const QByteArray id = b.mid(p, 4);
            const quint32 size = u32(b, p + 4);
            const qsizetype data = p + 8;
            if (data + qsizetype(size) > to)
                break;
            // anih holds the step count at offset 8 and the default rate at offset 28; a shorter
            // header is ignored.
            if (id == "anih" && size >= 36) {
                steps = u32(b, data + 8);
                defaultRate = u32(b, data + 28);
            } else if (id == "rate") {
                for (quint32 i = 0; i + 4 <= size; i += 4)
                    rates << u32(b, data + i);
            } else if (id == "seq ") {
                for (quint32 i = 0; i + 4 <= size; i += 4)
                    seq << u32(b, data + i);
            } else if (id == "LIST" && size >= 4 && b.mid(data, 4) == "fram") {
                // Only LIST chunks of form "fram" are entered, and only up to their own end.
                self(self, data + 4, data + size);
            } else if (id == "icon") {
                QCursor c;
                if (cursorFromIco(b.mid(data, size), c))
                    icons << c;
            }
            // RIFF pads odd-sized chunks: a 5-byte chunk at 12 puts the next at 12 + 8 + 5 + 1 =
            // 26.
            p = data + size + (size & 1);
        }
    };
    walk(walk, pos, b.size());
    if (icons.isEmpty())
        return result;
    // Without a step count, the sequence length is used, or the icon count when there is no
    // sequence.
    if (steps == 0)
        steps = quint32(seq.isEmpty() ? icons.size() : seq.size());
    for (quint32 i = 0; i < steps; ++i) {
        const quint32 f = i < quint32(seq.size()) ? seq.at(i) : i;
        // Sequence entries naming a missing icon are dropped, so there can be fewer frames than
        // steps.
        if (f >= quint32(icons.size()))
            continue;
        const quint32 jiffies = i < quint32(rates.size()) ? rates.at(i) : defaultRate;
        result.frames << icons.at(f);
        // Rates are in 1/60 s: 10 gives 166 ms, and 0 is raised to 1, giving 16 ms.
        result.delaysMs << int(std::max<quint32>(jiffies, 1) * 1000 / 60);
    }
    return result;
}

} // namespace

CursorFrames LoadCursorFile(const QString &path)
{
    CursorFrames result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qCDebug(lcCursor) << "no cursor file" << path;
        return result;
    }
    const QByteArray b = f.readAll();
    // A RIFF header whose form type at offset 8 is ACON.
    if (b.startsWith("RIFF") && b.mid(8, 4) == "ACON")
        return fromAni(b);
    QCursor c;
    if (cursorFromIco(b, c)) {
        result.frames << c;
        result.delaysMs << 0;
        return result;
    }
    QImage img;
    // Last resort: any readable image, with the hot spot at its centre.
    if (img.loadFromData(b) && !img.isNull()) {
        result.frames << QCursor(QPixmap::fromImage(img));
        result.delaysMs << 0;
    }
    return result;
}

} // namespace sys
