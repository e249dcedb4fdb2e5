#include "workbench/shell/PopupMenu.h"

#include "platform/forms/System.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/dialogs/frmMenu.h"

#include <QPointer>

using namespace vb;

namespace RURereza {

namespace {

QPointer<frmMenu> &menuInstance()
{
    static QPointer<frmMenu> form;
    return form;
}

// The snippet lines of the loaded profile, as the menu shows them; false when the profile has none.
bool SnippetList(bool selectsOnly, QString &list)
{
    list = GetProfileItem(QStringLiteral("ShiftSpace")) + vbCrLf;
    if (Len(list) < 4)
        return false;
    list = Mid(list, 3);
    if (selectsOnly) {
        // Lines that begin " select" after a line break; the item's first line never counts.
        QString picked;
        const QStringList lines = list.split(vbCrLf);
        for (int i = 1; i < lines.size(); ++i)
            if (lines.at(i).startsWith(QLatin1String(" select"), Qt::CaseInsensitive))
                picked += lines.at(i) + vbCrLf;
        list = picked;
        return true;
    }
    const int q = InStr(NotesText, QStringLiteral("?"));
    if (q > 0) {
        const int end = InStr(q, NotesText, vbCrLf);
        if (end > 0) {
            const int start = InStrRev(NotesText, vbLf, q) + 1;
            list = QLatin1Char(' ') + Mid(NotesText, start, end - start) + vbCrLf + list;
        }
    }
    return true;
}

} // namespace

frmMenu *MenuForm()
{
    if (!menuInstance())
        menuInstance() = new frmMenu();
    return menuInstance();
}

void UnloadMenu(bool release)
{
    frmMenu *form = menuInstance();
    if (!form)
        return;
    form->hide();
    if (release) {
        menuInstance() = nullptr;
        delete form;
    }
}

QString ShowPopupMenu(const QString &items, bool mode)
{
    if (items != QLatin1String(" ")) {
        const QString answer = MenuForm()->Display(items, mode);
        UnloadMenu(true);
        forms::DoEvents();
        return answer;
    }

    QString list;
    if (!SnippetList(mode, list))
        return QString();
    const QString answer = MenuForm()->Display(list, false);
    UnloadMenu(false);
    if (answer.isEmpty())
        return QString();
    bool ok = false;
    const int n = answer.toInt(&ok);
    const QStringList lines = list.split(vbCrLf);
    // The dialog answers a line number of the list; anything else picks nothing.
    if (!ok || n < 1 || n > lines.size()) {
        qCWarning(lcShell) << "menu answer is no line of the list:" << answer;
        return QString();
    }
    return lines.at(n - 1);
}

} // namespace RURereza
