/*
 * Builds the Chr(2)-joined context strings the explorer hands to its wizard scripts and reads the
 * scripts' answers back into flags or a FavouriteChoice. Only the runner context depends on the
 * connection kind: for ORACLE it names ExplorerOra.txt and passes the procedure and table values
 * through RURereza::FixDots, which the favourites and save contexts always do.
 */
#include "workbench/explorer/ExplorerWizard.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/Catalogue.h"

#include <QStringList>

using namespace vb;

namespace explorer {

namespace {
QString joined(const QStringList &fields)
{
    return fields.join(Chr(2));
}
bool oracle(const HookContext &c)
{
    return c.kind == QLatin1String("ORACLE");
}
} // namespace

QString RunnerContext(const HookContext &c, const QString &extra)
{
    const QString home = ProgramFolder::path();
    if (oracle(c))
        return joined({home + QStringLiteral("/Wizards/ExplorerOra.txt"), c.server, c.database,
                       RURereza::FixDots(c.procValue), RURereza::FixDots(c.tableValue), c.textValue, c.kind, extra});
    return joined({home + QStringLiteral("/Wizards/Explorer.txt"), c.server, c.database, c.procValue, c.tableValue,
                   c.textValue, c.kind, extra});
}

QString FavouritesContext(const HookContext &c)
{
    return joined({ProgramFolder::path() + QStringLiteral("/Wizards/"), c.server, c.database,
                   RURereza::FixDots(c.procValue), RURereza::FixDots(c.tableValue), c.textValue, c.kind});
}

QString SaveProcContext(const HookContext &c)
{
    return joined({c.server, c.database, RURereza::FixDots(c.procValue)});
}

bool IsRunnerSaveRequest(const QString &answer)
{
    return Mid(answer, 2, 7) == QLatin1String("DBSave:");
}

// Answers of five characters or fewer ask for a clipboard check; otherwise the first and last
// characters are dropped and a colon at position 3 or later is needed, else the choice stays None.
// Example: "xFind: Orders Run(abc)x" leaves "Orders Run(abc)" after the colon and gives OpenGrid
// with "abc".
FavouriteChoice ReadFavouritesAnswer(const QString &answer)
{
    FavouriteChoice out;
    if (Len(answer) <= 5) {
        out.kind = FavouriteChoice::ClipboardCheck;
        return out;
    }
    QString inner = Mid(answer, 2, Len(answer) - 2);
    const int p = InStr(inner, QStringLiteral(":"));
    if (p < 3)
        return out;
    inner = Trim(Mid(inner, p + 1));
    const int run = InStr(inner, QStringLiteral(" Run("));
    if (run > 0) {
        QString arg = Mid(inner, run + 5);
        const QString before = Trim(Left(inner, run - 1));
        const int close = InStrRev(arg, QStringLiteral(")"));
        if (close > 0) {
            out.kind = FavouriteChoice::OpenGrid;
            out.text = Left(arg, close - 1);
            return out;
        }
        // A " Run(" without a closing parenthesis falls back to finding the object named by the
        // text before it.
        inner = before;
    }
    out.kind = FavouriteChoice::FindObject;
    out.text = inner;
    return out;
}

bool IsNewClipboardProject(const QString &clipboard, const QString &previous)
{
    if (Len(clipboard) <= 20)
        return false;
    // Only the first 1000 characters are compared, so copying the same project text again does not
    // count as new.
    const QString head = Left(clipboard, 1000);
    return head != Left(previous, 1000) && InStr(head, QStringLiteral("Use Project settings"), vbTextCompare) > 0;
}

} // namespace explorer
