// Snapshot scenes of the main program's shell.
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "controls/ucListBox.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"

#include <QAbstractButton>
#include <QDialog>

namespace {

// A scene must never wait for a dialog: messages of the start-up are answered and logged, and a wizard page (the
// explorer's connection chooser) is left with what it offers, as a user taking the connection in use would.
void answerDialogs()
{
    static modal::ScriptedModal script;
    script.onForm = [](QWidget *form) {
        if (auto *next = form->findChild<QAbstractButton *>(QStringLiteral("cmdNext")))
            next->click();
        auto *dialog = qobject_cast<QDialog *>(form);
        return dialog ? dialog->result() : 0;
    };
    modal::setHandler(&script);
}

const scenes::Registrar talvoMain(
    QStringLiteral("talvo-main"), QStringLiteral("Talvo's main window started on the sample database"), [] {
        answerDialogs();
        RURereza::ResetSharedState();
        auto *w = new frmMDI;
        w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        w->Form_Load();
        return w;
    });

// Every tool kind open on a 1280-pixel screen: the cascade of new windows and the task bands in two rows.
const scenes::Registrar talvoWindows(
    QStringLiteral("talvo-windows"), QStringLiteral("Talvo's main window at 1280 x 800 with all ten tool windows open"),
    [] {
        answerDialogs();
        RURereza::ResetSharedState();
        auto *w = new frmMDI;
        w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        w->resize(1280, 800);
        w->Form_Load();
        for (int kind = 1; kind <= 9; ++kind)
            w->OpenKind(kind);
        return w;
    });

// The list control in HTML mode shows a page through the shell's converter: indented and coloured tags.
const scenes::Registrar talvoHtmlList(
    QStringLiteral("talvo-html-list"), QStringLiteral("A web page in the list control's HTML mode"), [] {
        RURereza::PublishControlSettings();
        auto *list = new ucListBox;
        list->resize(640, 360);
        list->sGrid(QStringLiteral("HTML"));
        list->Text(QStringLiteral("<html><head><title>Orders</title></head>\r\n<body bgcolor=\"white\">\r\n"
                                  "<div class=\"note\"><b>Open orders</b> for <i>Main</i></div>\r\n"
                                  "<table><tr><td>1</td><td>Sales</td></tr></table>\r\n</body></html>\r\n"));
        return list;
    });

} // namespace
