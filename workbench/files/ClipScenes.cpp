// Snapshot scenes of the pane's own builders: a picture sheet built from the sample pictures, the file cart in the
// details list and a report of equal files.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/files/ucFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds a started, shown pane on folder whose popup menus are answered from answers in order. The
// static ScriptedModal is installed as the handler for modal questions and is shared by every
// scene.
ucFile *paneOn(const QString &folder, QStringList answers)
{
    static modal::ScriptedModal quiet;
    modal::setHandler(&quiet);
    auto *pane = new ucFile;
    // The lambda is mutable so that takeFirst consumes its own copy of answers: the first menu
    // gets the first answer, and once the answers run out each menu gets an empty string.
    pane->popupMenu = [answers](const QString &, bool) mutable { return answers.isEmpty() ? QString() : answers.takeFirst(); };
    pane->resize(900, 640);
    pane->Start();
    pane->OpenPath(folder + QStringLiteral("/*.*"));
    pane->ucLeft->SetStrPos(1);
    pane->show();
    // Processing pending events lets the pane lay out and paint before the scene's widget is
    // returned.
    QApplication::processEvents();
    return pane;
}

// Selects every file line of the pane's list.
void selectAll(ucFile *p)
{
    // List lines are numbered from 1 to ListCount inclusive.
    for (int i = 1; i <= p->ucLeft->ListCount(); ++i)
        p->ucLeft->SetPocket(i, true);
}

const scenes::Registrar builtSheet(QStringLiteral("files-built-sheet"),
                                   QStringLiteral("The sample pictures chosen and shown as a sheet of middle-sized thumbnails"),
                                   [] {
                                       ucFile *p = paneOn(ProgramFolder::file(QStringLiteral("Pictures/Samples")),
                                                          {QStringLiteral("2")});
                                       selectAll(p);
                                       p->ShowPictureSheet(0, QString());
                                       return static_cast<QWidget *>(p);
                                   });

const scenes::Registrar cart(QStringLiteral("files-cart"),
                             QStringLiteral("The file cart with the sample pictures, shown in the details list"), [] {
                                 // The cart is cleared first so the scene shows only what this run
                                 // puts into it.
                                 ucFile::FileCart().clear();
                                 ucFile *p = paneOn(ProgramFolder::file(QStringLiteral("Pictures/Samples")),
                                                    {QStringLiteral("1")});
                                 selectAll(p);
                                 // Called with 1 and then with 0, after the selection is made; the
                                 // scene relies on this order to end with the selected samples in
                                 // the details list.
                                 p->CartOperations(1);
                                 p->CartOperations(0);
                                 return static_cast<QWidget *>(p);
                             });

const scenes::Registrar equal(QStringLiteral("files-equal"),
                              QStringLiteral("Equal files of a folder with copies reported in the details list"), [] {
                                  // The folder is static so that it and the copied files outlive
                                  // the lambda while the pane shows them.
                                  static QTemporaryDir dir;
                                  const QString samples = ProgramFolder::file(QStringLiteral("Pictures/Samples/"));
                                  QStringList names;
                                  for (const QString &n : QDir(samples).entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
                                      QFile::copy(samples + n, dir.path() + QLatin1Char('/') + n);
                                      names << n;
                                  }
                                  // Two extra copies of the first sample give the folder three
                                  // files with equal content under different names.
                                  QFile::copy(samples + names.value(0), dir.path() + QStringLiteral("/copy of ") + names.value(0));
                                  QFile::copy(samples + names.value(0), dir.path() + QStringLiteral("/second copy.jpg"));
                                  names << QStringLiteral("copy of ") + names.value(0) << QStringLiteral("second copy.jpg");
                                  ucFile *p = paneOn(dir.path(), {QStringLiteral("1")});
                                  // The names go into the details list as CRLF-joined lines ending
                                  // in CRLF. Each line from 1 to n is then marked before
                                  // CompareFiles gets the folder path with a trailing '/'.
                                  p->SetDetails(names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
                                  for (int i = 1; i <= names.size(); ++i)
                                      p->ucDet->SetPocket(i, true);
                                  p->CompareFiles(dir.path() + QLatin1Char('/'));
                                  return static_cast<QWidget *>(p);
                              });

} // namespace
