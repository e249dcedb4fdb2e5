// Cuts a file into numbered parts of a fixed size; the number of parts is known before anything is written.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace vazi {

inline constexpr int kMaxParts = 100;

// The part file names: "<source>NN", or "<source>.NN" when the source path holds no "." at all.
QString PartName(const QString &source, int number);

struct SplitResult {
    QStringList parts;  // written, in order
    QString error;      // set when nothing (or not all) was written
};

// Splits source into parts of partSize bytes named by partName. A source whose length is a multiple of the
// part size gets one more, empty, part. A source that needs more than 100 parts is refused before any part
// is written. The source is only read.
SplitResult SplitFile(const QString &source, qint64 partSize, const std::function<QString(int)> &partName,
                      const std::function<void(const QString &)> &progress = {});

} // namespace vazi
