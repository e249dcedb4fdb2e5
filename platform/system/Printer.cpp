/*
 * Implements Printer on a QPrinter and a QPainter. The constructor takes the default printer, or a
 * high-resolution QPrinter writing PDF when none is installed. Every position is in twips and is
 * converted to device pixels at the printer's resolution. Font, colour and orientation are kept in
 * Impl and pushed to the painter only while a job is open. Impl::begin opens the job lazily on the
 * first output, and EndDoc or KillDoc closes it. A failed open is remembered, so later output is
 * dropped until EndDoc reports the failure.
 */
#include "platform/system/Printer.h"

#include <QDateTime>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPrinter, "talvo.printer")

namespace sys {

namespace {

// Shared by all Printer objects; while empty, PdfFolder falls back to the documents folder.
QString &pdfFolderOverride()
{
    static QString f;
    return f;
}

// Turns the document name into part of a file name: the listed characters and control characters
// become '_', then the result is trimmed and cut to 80 characters, so "Bill: May/June" becomes
// "Bill_ May_June"; a blank result gives "Talvo".
QString safeName(QString s)
{
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : s)
        if (bad.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    s = s.trimmed();
    return s.isEmpty() ? QStringLiteral("Talvo") : s.left(80);
}

} // namespace

struct Printer::Impl {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    QFont font;
    QColor fore = Qt::black;
    int orientation = Portrait;
    // Set when the orientation changes while a job is open; it is applied at the next NewPage, so
    // the page being drawn keeps its layout.
    bool orientationPending = false;
    QString documentName;
    QString pdfPath;
    // Chosen once in the constructor and not changed afterwards.
    bool toPdf = false;
    // Set when the painter cannot begin; begin then returns nullptr without trying again until
    // EndDoc or KillDoc clears it, so output in between is dropped.
    bool failed = false;

    Impl()
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        } else {
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            toPdf = true;
        }
        printer->setFullPage(false);
        font = QFont(QStringLiteral("DejaVu Sans"), 10);
    }

    // Falls back to 1200 when the resolution is not positive, so the twip conversions never divide
    // by zero.
    double dpi() const { return printer->resolution() > 0 ? printer->resolution() : 1200; }
    // 1440 twips make an inch: at 1200 dpi, 1440 twips are 1200 pixels and 720 twips are 600.
    double px(double twips) const { return twips * dpi() / 1440.0; }
    double tw(double pixels) const { return pixels * 1440.0 / dpi(); }

    // Builds "folder/name stamp.pdf"; when that file exists, " (2)", " (3)" and so on are tried
    // until a free name is found, as for a second job started in the same second.
    QString newPdfPath() const
    {
        QString dir = Printer::PdfFolder();
        QDir().mkpath(dir);
        const QString base = dir + QLatin1Char('/') + safeName(documentName) + QLatin1Char(' ')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString path = base + QStringLiteral(".pdf");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = base + QStringLiteral(" (%1).pdf").arg(n);
        return path;
    }

    void applyOrientation()
    {
        printer->setPageOrientation(orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        orientationPending = false;
    }

    // Returns the open painter, or opens the job: the document name, PDF path and orientation must
    // be set on the printer before QPainter::begin, because they belong to the job being opened.
    QPainter *begin()
    {
        if (painter)
            return painter.get();
        if (failed)
            return nullptr;
        if (!documentName.isEmpty())
            printer->setDocName(documentName);
        if (toPdf) {
            pdfPath = newPdfPath();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath);
        }
        applyOrientation();
        auto p = std::make_unique<QPainter>();
        if (!p->begin(printer.get())) {
            qCWarning(lcPrinter) << "cannot open the printer" << printer->printerName() << pdfPath;
            failed = true;
            return nullptr;
        }
        painter = std::move(p);
        // The setters called before the job only changed Impl, so the new painter takes the
        // current font and colour here.
        painter->setFont(font);
        painter->setPen(fore);
        return painter.get();
    }

    // Measured against the printer device, so widths and heights match the printer's resolution
    // rather than the screen's.
    QFontMetricsF metrics() const { return QFontMetricsF(font, printer.get()); }
};

Printer::Printer() : d(std::make_unique<Impl>()) {}

// An open job is finished with EndDoc, so its output is printed or written rather than discarded.
Printer::~Printer()
{
    if (d->painter)
        EndDoc();
}

bool Printer::HasPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

QString Printer::PdfFolder()
{
    if (!pdfFolderOverride().isEmpty())
        return pdfFolderOverride();
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

void Printer::SetPdfFolder(const QString &folder)
{
    pdfFolderOverride() = folder;
}

bool Printer::ToPdf() const { return d->toPdf; }
QString Printer::DeviceName() const { return d->toPdf ? QStringLiteral("PDF") : d->printer->printerName(); }
void Printer::SetDocumentName(const QString &name) { d->documentName = name; }

QString Printer::FontName() const { return d->font.family(); }
double Printer::FontSize() const { return d->font.pointSizeF(); }
bool Printer::FontBold() const { return d->font.bold(); }
bool Printer::FontItalic() const { return d->font.italic(); }
bool Printer::FontUnderline() const { return d->font.underline(); }
QColor Printer::ForeColor() const { return d->fore; }

namespace {
template <typename F>
void changeFont(QFont &font, QPainter *painter, F &&f)
{
    f(font);
    if (painter)
        painter->setFont(font);
}
} // namespace

void Printer::SetFontName(const QString &name) { changeFont(d->font, d->painter.get(), [&](QFont &f) { f.setFamily(name); }); }
void Printer::SetFontSize(double points)
{
    if (points > 0)
        changeFont(d->font, d->painter.get(), [&](QFont &f) { f.setPointSizeF(points); });
}
void Printer::SetFontBold(bool on) { changeFont(d->font, d->painter.get(), [&](QFont &f) { f.setBold(on); }); }
void Printer::SetFontItalic(bool on) { changeFont(d->font, d->painter.get(), [&](QFont &f) { f.setItalic(on); }); }
void Printer::SetFontUnderline(bool on) { changeFont(d->font, d->painter.get(), [&](QFont &f) { f.setUnderline(on); }); }

void Printer::SetForeColor(const QColor &c)
{
    // An invalid colour resets the colour to black.
    d->fore = c.isValid() ? c : QColor(Qt::black);
    if (d->painter)
        d->painter->setPen(d->fore);
}

int Printer::GetOrientation() const { return d->orientation; }

void Printer::SetOrientation(int orientation)
{
    // Any value other than Landscape counts as Portrait, for example 0 or 3.
    d->orientation = orientation == Landscape ? Landscape : Portrait;
    if (d->painter)
        d->orientationPending = true;
    else
        d->applyOrientation();
}

double Printer::ScaleWidth() const
{
    // The printable area in device pixels, converted back to twips; for example, 9600 pixels at
    // 1200 dpi are 8 inches, or 11520 twips.
    return d->tw(d->printer->pageLayout().paintRectPixels(int(d->dpi())).width());
}

double Printer::ScaleHeight() const
{
    return d->tw(d->printer->pageLayout().paintRectPixels(int(d->dpi())).height());
}

double Printer::TextWidth(const QString &text) const
{
    double widest = 0;
    const QFontMetricsF fm = d->metrics();
    for (const QString &line : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return d->tw(widest);
}

double Printer::TextHeight(const QString &text) const
{
    // The count is the number of line breaks plus one, so empty text measures one line.
    const qsizetype lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).count(QLatin1Char('\n')) + 1;
    return d->tw(d->metrics().height()) * double(lines);
}

void Printer::Print(const QString &text, bool newLine)
{
    // begin may return nullptr when the job cannot open; the position still advances, so the
    // layout stays the same.
    QPainter *p = d->begin();
    const QFontMetricsF fm = d->metrics();
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (p && !line.isEmpty())
            p->drawText(QPointF(d->px(CurrentX), d->px(CurrentY) + fm.ascent()), line);
        const bool last = i == lines.size() - 1;
        // For Print("A\nB", false): after "A", X goes to 0 and Y grows by one line height; after
        // "B", X moves right by the width of "B".
        if (last && !newLine) {
            CurrentX += d->tw(fm.horizontalAdvance(line));
        } else {
            CurrentX = 0;
            CurrentY += d->tw(fm.height());
        }
    }
}

void Printer::Line(double x1, double y1, double x2, double y2, const QColor &colour, bool box, bool fill)
{
    QPainter *p = d->begin();
    // The position moves even when the job could not be opened.
    CurrentX = x2;
    CurrentY = y2;
    if (!p)
        return;
    const QColor c = colour.isValid() ? colour : d->fore;
    p->save();
    // A pen width of 0 draws a cosmetic line, one device pixel wide at any resolution.
    p->setPen(QPen(c, 0));
    const QPointF a(d->px(x1), d->px(y1)), b(d->px(x2), d->px(y2));
    if (box) {
        // Normalized, so a box given from its lower right to its upper left still gets a positive
        // size.
        const QRectF r = QRectF(a, b).normalized();
        if (fill)
            p->fillRect(r, c);
        else
            p->drawRect(r);
    } else {
        p->drawLine(a, b);
    }
    p->restore();
}

void Printer::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    QPainter *p = d->begin();
    if (!p || picture.isNull())
        return;
    p->drawImage(QRectF(d->px(x), d->px(y), d->px(width), d->px(height)), picture);
}

void Printer::NewPage()
{
    // QPrinter::newPage needs an active painter, so a job is opened first when none is open.
    if (!d->begin())
        return;
    // A pending orientation is applied before the break, so the new page gets it.
    if (d->orientationPending)
        d->applyOrientation();
    d->printer->newPage();
    CurrentX = 0;
    CurrentY = 0;
}

bool Printer::EndDoc(QString *pdfPath, QString *error)
{
    // Read before the reset below, which clears the painter and the failure flag.
    const bool hadJob = d->painter != nullptr;
    const bool failed = d->failed;
    bool ok = true;
    if (d->painter)
        ok = d->painter->end();
    d->painter.reset();
    // Cleared, so the next output tries to open the printer again.
    d->failed = false;
    CurrentX = CurrentY = 0;
    // A path comes back only when a job was actually opened and went to PDF.
    if (pdfPath)
        *pdfPath = hadJob && d->toPdf ? d->pdfPath : QString();
    // This also covers a job that never opened: there is no painter, but the failure flag was set.
    if (failed || !ok) {
        if (error)
            *error = QStringLiteral("The printer %1 cannot print").arg(DeviceName());
        return false;
    }
    return true;
}

void Printer::KillDoc()
{
    if (d->painter) {
        // The job is aborted before the painter ends, so nothing is printed; any PDF already
        // started is then deleted.
        d->printer->abort();
        d->painter->end();
        d->painter.reset();
        if (d->toPdf && !d->pdfPath.isEmpty())
            QFile::remove(d->pdfPath);
    }
    d->failed = false;
    CurrentX = CurrentY = 0;
}

bool Printer::JobOpen() const { return d->painter != nullptr; }

QPainter *Printer::Painter() { return d->begin(); }

double Printer::Dpi() const { return d->dpi(); }

Printer &DefaultPrinter()
{
    // Ended and released with the application, while the printing system is still there.
    static Printer *p = [] {
        auto *printer = new Printer;
        // The post routine runs while the QCoreApplication is destroyed; the delete goes through
        // ~Printer, which ends any open job.
        qAddPostRoutine([] { delete &DefaultPrinter(); });
        return printer;
    }();
    return *p;
}

} // namespace sys
