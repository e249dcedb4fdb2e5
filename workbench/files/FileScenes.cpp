// Snapshot scenes of the file pane: the program folder listed, its panels, the picture sheet and the preview.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/files/FilePanels.h"
#include "controls/ucListBox.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/ucFile.h"
#include "workbench/files/ucFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

namespace {

// Builds a pane listing the program folder with its first row selected; most scenes start from it.
// The static scripted handler is installed before the pane exists so any modal dialog goes to it.
ucFile *listedPane()
{
    static modal::ScriptedModal quiet;
    modal::setHandler(&quiet);
    auto *pane = new ucFile;
    // Every popup menu answers with an empty string.
    pane->popupMenu = [](const QString &, bool) { return QString(); };
    pane->resize(900, 640);
    // Start runs before the first OpenPath.
    pane->Start();
    pane->OpenPath(ProgramFolder::path() + QStringLiteral("/*.*"));
    pane->ucLeft->SetStrPos(1);
    return pane;
}

// The sample pictures laid out two to a row, 2000 x 1500 twips each, as the sheet builder lists them.
QString sampleSheet(QString *folder)
{
    *folder = ProgramFolder::file(QStringLiteral("Pictures/Samples"));
    QString list;
    int i = 0;
    // Only .jpg files, in name order, so the layout follows the folder's contents the same way on
    // each run.
    for (const QString &name : QDir(*folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        list += *folder + QLatin1Char('/') + name
                + QStringLiteral("|%1|%2|2000|1500\r\n").arg(200 + (i % 2) * 2300).arg(200 + (i / 2) * 1800);
        ++i;
    }
    return list;
}

ucFile *picturesPane()
{
    // Starts from the program folder, then reopens the sample pictures folder; sampleSheet is
    // called here only for its folder.
    ucFile *p = listedPane();
    QString folder;
    sampleSheet(&folder);
    p->OpenPath(folder + QStringLiteral("/*.*"));
    p->ucLeft->SetStrPos(1);
    p->show();
    // Lets the events queued by show run before the scene goes on.
    QApplication::processEvents();
    return p;
}

// Each Registrar pairs a scene name and description with a function that builds and returns the
// widget.
const scenes::Registrar sheet(QStringLiteral("files-sheet"),
                              QStringLiteral("The picture sheet over the lists: a framed picture and two cart marks"), [] {
                                  ucFile *p = picturesPane();
                                  QString folder;
                                  // The sheet gets the same list sampleSheet lays out, from the
                                  // folder the pane already shows.
                                  p->ShowSheet(sampleSheet(&folder));
                                  pictsheet::PictActions &a = p->Pict->actions();
                                  // Sets the stored mouse position on the sheet's actions, then
                                  // sends the double click with a code; the three calls run in the
                                  // order given.
                                  auto at = [&a, p](int x, int y, int code) {
                                      a.lMouseX = x;
                                      a.lMouseY = y;
                                      p->Pict_DblClick(code);
                                  };
                                  at(2600, 300, 8);  // corner mark
                                  at(300, 2100, 13); // blue mark
                                  at(300, 300, 4);   // the framed one, its comment in the info line
                                  return static_cast<QWidget *>(p);
                              });

const scenes::Registrar enlargedPreview(QStringLiteral("files-preview"),
                                        QStringLiteral("A sample picture in the enlarged preview"), [] {
                                            ucFile *p = picturesPane();
                                            // Scans rows 1 to ListCount comparing trimmed text;
                                            // with no Dawn.jpg the selection stays on row 1.
                                            for (int i = 1; i <= p->ucLeft->ListCount(); ++i)
                                                if (p->ucLeft->List(i).trimmed() == QLatin1String("Dawn.jpg"))
                                                    p->ucLeft->SetStrPos(i);
                                            // The list double click comes first; pic's tag is
                                            // emptied before pic itself is double clicked.
                                            p->ucLeft_DblClick();
                                            p->pic->setProperty("tag", QString());
                                            p->pic_DblClick();
                                            return static_cast<QWidget *>(p);
                                        });

const scenes::Registrar showPanel(QStringLiteral("files-show-panel"),
                                  QStringLiteral("A file pane with its show panel open, the first item lit"), [] {
                                      ucFile *p = picturesPane();
                                      // The panel is opened first, so ShowPanelRow acts on a shown
                                      // panel.
                                      p->cmdShow_Click();
                                      p->ShowPanelRow(false, 100, 100);
                                      return static_cast<QWidget *>(p);
                                  });

const scenes::Registrar pane(QStringLiteral("files-pane"), QStringLiteral("A file pane listing the program folder"),
                             [] { return static_cast<QWidget *>(listedPane()); });

const scenes::Registrar operations(QStringLiteral("files-operations"),
                                   QStringLiteral("A file pane with its operations panel open, item 11 lit"), [] {
                                       ucFile *p = listedPane();
                                       // Shown first: the lists taking the focus hide the drop-down panels.
                                       p->show();
                                       QApplication::processEvents();
                                       p->LvOper_Click();
                                       // x 2000, y 400 twips is the point OperPanelHitTest maps to
                                       // item 11.
                                       p->OperPanelHit(0, 2000, 400);
                                       return static_cast<QWidget *>(p);
                                   });

const scenes::Registrar copying(QStringLiteral("files-copying"),
                                QStringLiteral("A file pane with its cancel panel of a copy run"), [] {
                                    ucFile *p = listedPane();
                                    p->show();
                                    QApplication::processEvents();
                                    // Shown and processed first, like the operations scene, before
                                    // the progress panel opens.
                                    p->ShowProgress(4);
                                    return static_cast<QWidget *>(p);
                                });

const scenes::Registrar enlarged(QStringLiteral("files-enlarged"),
                                 QStringLiteral("A file pane in its enlarged layout"), [] {
                                     ucFile *p = listedPane();
                                     p->show();
                                     QApplication::processEvents();
                                     // The layout switches only after the pane is shown and its
                                     // events processed.
                                     p->ToggleLayout();
                                     return static_cast<QWidget *>(p);
                                 });

} // namespace

namespace {

// Builds the tabbed files window; with half the first pane also switches to the half layout and
// pane 5 gets the WorkShop folder.
ucFiles *filesWindow(bool half)
{
    // A static handler of its own, separate from listedPane's, installed again on each call.
    static modal::ScriptedModal quiet;
    modal::setHandler(&quiet);
    auto *w = new ucFiles;
    for (int n = 1; n <= 5; ++n)
        w->pane(n)->popupMenu = [](const QString &, bool) { return QString(); };
    w->resize(1100, 700);
    w->Start();
    // Start precedes opening the program folder in the first pane.
    w->ucFile1->OpenPath(ProgramFolder::path() + QStringLiteral("/*.*"));
    if (half) {
        // The SwitchPan signal is emitted before pane 5 opens its folder.
        emit w->ucFile1->SwitchPan();
        w->ucFile5->OpenPath(ProgramFolder::file(QStringLiteral("WorkShop")) + QStringLiteral("/*.*"));
    }
    w->show();
    QApplication::processEvents();
    return w;
}

// The two window scenes differ only in the half flag.
const scenes::Registrar filesTabs(QStringLiteral("files-window"),
                                  QStringLiteral("The files window: four tabbed panes, the first listing the program folder"),
                                  [] { return static_cast<QWidget *>(filesWindow(false)); });
const scenes::Registrar filesHalf(QStringLiteral("files-window-half"),
                                  QStringLiteral("The files window with the half pane beside the first tab's pane"),
                                  [] { return static_cast<QWidget *>(filesWindow(true)); });

} // namespace
