// The picture sheet's map without a window: which files are pictures or movies, the picture lines of a show
// script, and the layout of the thumbnails row by row as "path|x|y|width|height" records (twips, CR LF each) that
// the sheet's handlers read.
#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

namespace sheetmap {

enum class Kind { None, Picture, Movie };
// By the name's extension (from its last "."), found ignoring case anywhere in ".PIC.ICO.BMP.JPG.GIF.CUR.JPEG" or,
// as a movie, in ".MOV.AVI.PPS.PPT.SWF.IFO.MP4".
Kind KindOf(const QString &path);

// The path lines of a show script: the "$KAR{" block removed, "$" commands and ":" lines skipped, "$Path:" setting
// the folder that lines beginning with a single "\" (or "/" after it) are relative to; other lines as they stand.
QStringList ScriptPaths(const QString &scriptText);

// Thumbnail height for the size menu's answer: 750 for "2", 375 for "3", else 1500.
int SizeOf(const QString &answer);

// A number as the map writes it: the decimal text of a single-precision value.
QString Number(double value);

// Lays the thumbnails out on a sheet of the given width: from (200, 50), 100 twips apart, a new row when the next
// left would pass width − (size + 300).
class Layout {
public:
    Layout(int size, double sheetWidth) : m_size(size), m_width(sheetWidth) {}
    // The record of the next thumbnail of the width-to-height ratio, CR LF ended.
    QString Add(const QString &path, double ratio);
    double x() const { return m_x; }
    double y() const { return m_y; }
    // Bottom of the last row.
    double bottom() const { return m_y + m_size; }

private:
    int m_size;
    double m_width;
    double m_x = 200, m_y = 50;
};

// The width-to-height ratio of a picture from its header (nothing decoded); a movie takes the placeholder's.
// 0 when it cannot be read.
double Ratio(const QString &path, const QString &moviePlaceholder);

// The picture (a movie: its placeholder) decoded at size pixels, turned by its own orientation; null when it
// cannot be read or a side passes 4096.
QImage Decode(const QString &path, QSize size, const QString &moviePlaceholder);

// The preview box's size in pixels: 750 twips high, as wide as the ratio makes it.
QSize PreviewSize(double ratio);

// The scroll bar's maximum: the rows below the visible part, (sheet bottom − (detTop + size + 100)) / (size + 100)
// + 0.9, rounded.
int BarMax(double sheetTop, double sheetHeight, double detTop, int size);

} // namespace sheetmap
