// The printer: the system's default printer, or a PDF file when no printer is installed. Drawing is in twips
// (1440 an inch) from the top left of the printable area, at a current print position, the way the system's
// print routines lay out their pages. The job starts with the first output and ends with EndDoc.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>

class QImage;
class QPainter;
class QPrinter;

namespace sys {

class Printer {
public:
    enum Orientation { Portrait = 1, Landscape = 2 };

    Printer();
    ~Printer(); // an unfinished job is ended (printed)
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // Whether a printer is installed; without one the output goes to a PDF file.
    static bool HasPrinter();
    // The folder for PDF output (default: the user's documents folder).
    static QString PdfFolder();
    static void SetPdfFolder(const QString &folder);

    bool ToPdf() const;
    QString DeviceName() const;
    void SetDocumentName(const QString &name);

    QString FontName() const;
    void SetFontName(const QString &name);
    double FontSize() const;
    void SetFontSize(double points);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontItalic() const;
    void SetFontItalic(bool on);
    bool FontUnderline() const;
    void SetFontUnderline(bool on);
    QColor ForeColor() const;
    void SetForeColor(const QColor &c);

    // Takes effect for the next page (or the job when nothing is printed yet).
    int GetOrientation() const;
    void SetOrientation(int orientation);

    double CurrentX = 0;
    double CurrentY = 0;
    // The printable area in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text = QStringLiteral("X")) const;

    // Prints text at the current position. With newLine the position goes to the left edge of the next line,
    // else it stays after the text. Line breaks inside text start new lines.
    void Print(const QString &text, bool newLine = true);
    // A line, or with box an outlined (filled with fill) rectangle; the position moves to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, const QColor &colour = QColor(), bool box = false,
              bool fill = false);
    void PaintPicture(const QImage &picture, double x, double y, double width, double height);
    void NewPage();
    // Ends the job: the document goes to the printer, or is written to the PDF file whose path comes back in
    // *pdfPath. A job with no output prints nothing and returns true. False, with the reason, when it failed.
    bool EndDoc(QString *pdfPath = nullptr, QString *error = nullptr);
    // Drops the job without printing.
    void KillDoc();
    // True between the first output and EndDoc/KillDoc.
    bool JobOpen() const;

    // The painter of the open job (starting it), for output this class does not cover; coordinates in pixels of
    // the printer's resolution. nullptr when the printer cannot be opened.
    QPainter *Painter();
    double Dpi() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The process's shared printer, as the system's code uses one printer object throughout.
Printer &DefaultPrinter();

} // namespace sys
