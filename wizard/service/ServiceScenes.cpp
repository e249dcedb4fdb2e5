// Snapshot scenes of the wizard chooser (the shipped library and wizard folder), the result window in text
// and in list mode, the step debugger in the middle of a traced script, the item options dialog the colour table, and
// the workshop in both modes.
#include "controls/ucListBox.h"
#include "platform/snapshot/Scenes.h"
#include "wizard/service/frmDebug.h"
#include "wizard/service/frmKVOpt.h"
#include "wizard/service/frmLib.h"
#include "wizard/service/frmQuick.h"
#include "wizard/service/frmResult.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

using orvane::frmDebug;
using orvane::frmResult;

// Each Registrar registers a scene at static initialisation, under an id and a description, with a
// function that builds its widget.
const scenes::Registrar chooser(QStringLiteral("wizard-chooser"),
                                QStringLiteral("Wizard chooser: the groups of the shipped library and its wizards"), [] {
                                    auto *w = new frmResult;
                                    w->FillChooser(QStringLiteral("Choose Wizard for executing"), QStringLiteral("Start Wizard"));
                                    return static_cast<QWidget *>(w);
                                });

const scenes::Registrar resultText(
    QStringLiteral("wizard-result-text"), QStringLiteral("Result window in text mode, the end of line 2 selected"), [] {
        auto *w = new frmResult;
        w->NewWidth(false);
        w->PrepareResult(QStringLiteral("SELECT OrderID, CustomerID\r\nFROM dbo.Orders\r\nWHERE ShipCity = N'Москва'\r\n"),
                         QStringLiteral("Result of Execution..."), QStringLiteral("Result of Execution"), 2);
        return static_cast<QWidget *>(w);
    });

const scenes::Registrar resultList(
    QStringLiteral("wizard-result-list"), QStringLiteral("Result window in list mode with link lines"), [] {
        auto *w = new frmResult;
        w->NewWidth(true);
        // Lines of the form "<HREF=target>caption" are link lines, while the last line has no
        // link.
        w->PrepareResult(QStringLiteral("Double-click a link to open it:\r\n<HREF=https://www.sqlite.org/lang.html>SQL as the sample server reads it\r\n"
                                        "<HREF=https://www.sqlite.org/datatype3.html>Data types\r\nNo link on this line"),
                         QStringLiteral("Result of Execution..."), QStringLiteral("Result of Execution"), 0);
        return static_cast<QWidget *>(w);
    });

const scenes::Registrar debugger(QStringLiteral("wizard-debugger"),
                                 QStringLiteral("Step debugger: code from the current statement, watched values"), [] {
                                     // The debugger's widgets are filled directly: three
                                     // statements with row 0 current, the watched values x and y,
                                     // and "x*2" in the edit box.
                                     auto *w = new frmDebug;
                                     w->lstProg->addItems({QStringLiteral("x = x + 10"), QStringLiteral("x = x + 100"),
                                                           QStringLiteral("RESULT = \"x=\" & x & \" y=\" & y")});
                                     w->lstProg->setCurrentRow(0);
                                     w->txtResult->setPlainText(QStringLiteral("x = 1\ny = 3"));
                                     w->txtEdit->setText(QStringLiteral("x*2"));
                                     return static_cast<QWidget *>(w);
                                 });

const scenes::Registrar itemOptions(QStringLiteral("wizard-item-options"),
                                    QStringLiteral("Item options dialog: a name typed, its file name following"), [] {
                                        auto *w = new orvane::frmKVOpt;
                                        // AutoFileName is set before the name is typed, so the
                                        // name's file name follows as the description states.
                                        w->AutoFileName = true;
                                        w->txtName->setText(QStringLiteral("OrdersByCity"));
                                        w->txtCap->setText(QStringLiteral("Orders by city"));
                                        return static_cast<QWidget *>(w);
                                    });

const scenes::Registrar colourTable(QStringLiteral("wizard-colour-table"),
                                    QStringLiteral("Quick Reminder: the sixteen colour numbers in their colours"), [] {
                                        auto *w = new orvane::frmQuick;
                                        // ViewMode is set before PrintTable, which fills the
                                        // window.
                                        w->ViewMode = 1;
                                        w->PrintTable();
                                        return static_cast<QWidget *>(w);
                                    });

// Both workshop scenes start from this window with its library lists filled.
orvane::frmLib *workshopWindow()
{
    auto *w = new orvane::frmLib;
    w->FillLibraryLists();
    return w;
}

// One text field, CITY, and a CODE block that builds a query from it; the editor scene searches it
// for "city".
const QString kSceneScript = QStringLiteral("FORM{\r\nForm ?=Orders by city\r\nText Name=City,?=City:,len=30\r\n}\r\n"
                                            "CODE{\r\n<% DIM n\r\nn = LEN(CITY)\r\nRESULT = \"SELECT * FROM Orders WHERE ShipCity = '\" & CITY & \"'\"\r\n%>\r\n}\r\n");

const scenes::Registrar workshop(QStringLiteral("wizard-workshop"),
                                 QStringLiteral("Workshop in list mode: the shipped library's titles, an item below"), [] {
                                     orvane::frmLib *w = workshopWindow();
                                     w->ucTit->SetStrPos(3);
                                     w->ucCode->Text(kSceneScript);
                                     return static_cast<QWidget *>(w);
                                 });

const scenes::Registrar workshopEditor(
    QStringLiteral("wizard-workshop-editor"), QStringLiteral("Workshop in editor mode with the find list of a search"), [] {
        orvane::frmLib *w = workshopWindow();
        // An empty path puts the script text in editor mode.
        w->EditFile(QString(), kSceneScript, false);
        w->txtSearch->setText(QStringLiteral("city"));
        // sendEvent delivers the Return press synchronously, so the search has run before the
        // widget is returned; no release is sent.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w->txtSearch, &enter);
        return static_cast<QWidget *>(w);
    });

} // namespace
