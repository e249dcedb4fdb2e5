// Snapshot scenes of Brindlet: the package list of the sample server with a package described, the login, the log
// window, the hex dump, the HTML view and the task list.
#include "dtstool/Form1.h"
#include "dtstool/frmParams.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryFile>

namespace {

const scenes::Registrar list(QStringLiteral("brindlet"), QStringLiteral("DTS package tool: the sample server's packages, one described"), [] {
    modal::ScriptedModal script;
    script.onForm = [](QWidget *form) {
        if (auto *login = qobject_cast<brindlet::frmParams *>(form))
            login->cmdOk_Click();
        // Every form gets 1. Only the login form has its OK pressed first, so the login in StartUp
        // needs no input.
        return 1;
    };
    modal::setHandler(&script);
    auto *w = new brindlet::Form1(QStringLiteral("SAMPLE"));
    w->resize(w->width(), 760);
    w->Form_Activate();
    int line = 2;
    w->ucMast->SetStrPos(line);
    w->ucMast_DblClick();
    modal::setHandler(nullptr);
    return w;
});

// Builds a window for a viewer command line with no scripted answers, so start-up goes straight to
// the mode that the command line chooses.
brindlet::Form1 *viewer(const QString &commandLine)
{
    modal::ScriptedModal script;
    modal::setHandler(&script);
    auto *w = new brindlet::Form1(commandLine);
    w->resize(1100, 700);
    w->Form_Activate();
    modal::setHandler(nullptr);
    return w;
}

// For the log scene, after the packages are listed, each row whose first cell is "Legacy Import"
// has its log shown, and the text after the row's last cell separator is passed as the version.
const scenes::Registrar log(QStringLiteral("brindlet-log"), QStringLiteral("DTS package tool: the log window of a package with an error"), [] {
    modal::ScriptedModal script;
    script.onForm = [](QWidget *form) {
        if (auto *login = qobject_cast<brindlet::frmParams *>(form))
            login->cmdOk_Click();
        return 1;
    };
    modal::setHandler(&script);
    auto *w = new brindlet::Form1(QStringLiteral("SAMPLE"));
    w->resize(1300, 760);
    w->Form_Activate();
    // Package rows run from 2 up to and including ListCount, as in Form1's own loops.
    for (int i = 2; i <= w->ucMast->ListCount(); ++i) {
        const QString row = w->ucMast->List(i);
        if (row.startsWith(QStringLiteral("Legacy Import") + QChar(1)))
            w->ShowPackageLog(row.mid(row.lastIndexOf(QChar(1)) + 1));
    }
    modal::setHandler(nullptr);
    return w;
});

const scenes::Registrar dump(QStringLiteral("brindlet-dump"), QStringLiteral("DTS package tool: the hex dump of a text file"), [] {
    return viewer(ProgramFolder::path() + QStringLiteral("/Settings/Settings.txt /B"));
});

const scenes::Registrar html(QStringLiteral("brindlet-html"), QStringLiteral("DTS package tool: an HTML page as an outline"), [] {
    // The page is written with CRLF breaks and closed, so the viewer can read it by name. The
    // temporary file object removes it when the lambda returns, after viewer has loaded it.
    QTemporaryFile page(QStringLiteral("/tmp/brindlet-scene-XXXXXX.htm"));
    page.open();
    page.write("<html><head><title>Orders</title></head>\r\n<body><p>Daily totals</p>\r\n<table border=\"1\">"
               "<tr><td>Region</td><td>Amount</td></tr>\r\n<tr><td>North</td><td>1200.50</td></tr>\r\n</table>"
               "<br>Generated (nightly)</body></html>\r\n");
    page.close();
    return viewer(page.fileName() + QStringLiteral(" /S_HTML /Name=Orders page"));
});

const scenes::Registrar tasks(QStringLiteral("brindlet-tasks"), QStringLiteral("DTS package tool: the task list"), [] {
    return viewer(QStringLiteral("System /SYS"));
});

// Shows the login dialog on its own, with the server field filled in and UpdateOk run afterwards.
const scenes::Registrar login(QStringLiteral("brindlet-login"), QStringLiteral("DTS package tool: the login dialog"), [] {
    auto *dlg = new brindlet::frmParams;
    dlg->txtServer->setText(QStringLiteral("SAMPLE"));
    dlg->UpdateOk();
    return dlg;
});

} // namespace
