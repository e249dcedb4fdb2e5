// Printing, the other builds' Format, Comment and Uncomment commands, and the DTS tool's element view.
#include "controls/listbox/Interaction.h"
#include "controls/listbox/LineFormat.h"
#include "controls/listbox/MenuMatrix.h"

#include "controls/ucListBox.h"
#include "platform/system/Printer.h"

#include <QAction>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>

Q_LOGGING_CATEGORY(lcListPrint, "talvo.controls.listbox.print")

namespace listbox {

namespace {

// The screen's pointer is the hourglass for the life of the guard.
class Hourglass {
public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

} // namespace

void Interaction::PrintText()
{
    const ListState &st = m_list.state();
    if (st.lines.count() < 2)
        return;
    const Hourglass wait;
    const bool listMode = item(QStringLiteral("mnuCopy"))->text() == QStringLiteral("Copy Selection...");
    PrinterPage page(sys::DefaultPrinter());
    PrintLines(st.lines, BuildPrintLayout(m_list.build()), listMode, page);
    if (!page.pdfPath().isEmpty())
        qCInfo(lcListPrint) << "printed to" << page.pdfPath();
}

void Interaction::FormatLines()
{
    ListState &st = m_list.state();
    const int n = st.lines.count();
    if (n < 2)
        return;
    const QPointer<ucListBox> alive(&m_list);
    {
        st.bFormatRun = true;
        const auto done = qScopeGuard([&st, &alive] {
            if (alive)
                st.bFormatRun = false;
        });
        const Hourglass wait;
        const FormatMode mode = FormatModeOf(iMenuState);
        const int width = FormatIndentWidth(st.iCodeStyle);
        // The count taken at the start; a host that removes lines meanwhile ends the run.
        for (int i = 1; i <= n && alive && i <= st.lines.count(); ++i) {
            if (const auto proposal = ProposeLine(st.lines, i, mode, width))
                emit m_list.UpdateString(i, *proposal);
        }
    }
    if (alive)
        m_list.RedrawPage();
}

void Interaction::ShowElementAttributes()
{
    const ListState &st = m_list.state();
    const QString out = ElementAttributes(st.lines, st.iCurLine);
    if (!out.isEmpty() && Services().showInfo)
        Services().showInfo(out);
}

} // namespace listbox
