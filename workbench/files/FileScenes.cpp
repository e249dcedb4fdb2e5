// Snapshot scenes of the file pane: the program folder listed, and the operations panel open over it.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/files/FilePanels.h"
#include "controls/ucListBox.h"
#include "workbench/files/ucFile.h"

#include <QApplication>

namespace {

ucFile *listedPane()
{
    static modal::ScriptedModal quiet;
    modal::setHandler(&quiet);
    auto *pane = new ucFile;
    pane->popupMenu = [](const QString &, bool) { return QString(); };
    pane->resize(900, 640);
    pane->Start();
    pane->OpenPath(ProgramFolder::path() + QStringLiteral("/*.*"));
    pane->ucLeft->SetStrPos(1);
    return pane;
}

const scenes::Registrar pane(QStringLiteral("files-pane"), QStringLiteral("A file pane listing the program folder"),
                             [] { return static_cast<QWidget *>(listedPane()); });

const scenes::Registrar operations(QStringLiteral("files-operations"),
                                   QStringLiteral("A file pane with its operations panel open, item 11 lit"), [] {
                                       ucFile *p = listedPane();
                                       // Shown first: the lists taking the focus hide the drop-down panels.
                                       p->show();
                                       QApplication::processEvents();
                                       p->LvOper_Click();
                                       p->OperPanelHit(0, 2000, 400);
                                       return static_cast<QWidget *>(p);
                                   });

const scenes::Registrar copying(QStringLiteral("files-copying"),
                                QStringLiteral("A file pane with its cancel panel of a copy run"), [] {
                                    ucFile *p = listedPane();
                                    p->show();
                                    QApplication::processEvents();
                                    p->ShowProgress(4);
                                    return static_cast<QWidget *>(p);
                                });

const scenes::Registrar enlarged(QStringLiteral("files-enlarged"),
                                 QStringLiteral("A file pane in its enlarged layout"), [] {
                                     ucFile *p = listedPane();
                                     p->show();
                                     QApplication::processEvents();
                                     p->ToggleLayout();
                                     return static_cast<QWidget *>(p);
                                 });

} // namespace
