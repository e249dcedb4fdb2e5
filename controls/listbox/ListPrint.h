// Printing a list: lines indented by level, keywords in bold, long lines wrapped, a new page when the page is
// full. The layout writes to a PrintPage: the system printer, or a recorder in tests.
#pragma once
#include "controls/listbox/LineStore.h"

#include <QString>

namespace sys {
class Printer;
}

namespace listbox {

// The page the layout prints on, in twips. print() writes text at the current position and ends the text line
// (the position goes to the left edge, one line lower).
class PrintPage {
public:
    virtual ~PrintPage() = default;
    virtual double fontSize() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    // Width of text in the current font (bold when bold is on).
    virtual double textWidth(const QString &text) const = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void print(const QString &text) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
};

// The system printer (a PDF file when none is installed) as a PrintPage.
class PrinterPage : public PrintPage {
public:
    explicit PrinterPage(sys::Printer &printer);
    double fontSize() const override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    double textWidth(const QString &text) const override;
    double x() const override;
    double y() const override;
    void moveTo(double x, double y) override;
    void print(const QString &text) override;
    void newPage() override;
    void endDoc() override;
    // Path of the PDF written by endDoc; empty when it went to a printer.
    QString pdfPath() const { return m_pdf; }

private:
    sys::Printer &m_printer;
    QString m_pdf;
};

// How a build lays out its printed lines.
enum class PrintLayout {
    Workbench, // indents of 3 a level, bold keywords, wraps between 90 and 70
    DtsTool,   // as the workbench, wraps between 93 and 80, keywords at their plain widths
    TwoPass,   // indents of 4 a level, plain pass then the bold runs printed again 10 twips right
};

constexpr double PrintLeft = 400;
constexpr double PrintPageEnd = 15400;

// The list's text without its mark-up as printing measures it: level marks and characters 2, 3 and 6 removed.
QString StripMarkup(const QString &text);

// Prints the shown lines (only the selected ones when any is selected); nothing for fewer than 2 lines.
// listMode prints plain texts without indentation (the workbench layout only).
void PrintLines(const LineStore &lines, PrintLayout layout, bool listMode, PrintPage &page);

} // namespace listbox
