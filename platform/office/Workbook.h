// A workbook as an .xlsx file: a new one or one read from a template, its first worksheet to fill, and an
// atomic save. Parts this layer does not edit (other sheets, drawings, themes …) are written back as read;
// formulas are recalculated by the program that opens the file.
#pragma once
#include "platform/office/Styles.h"
#include "platform/office/Worksheet.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace office {

class Workbook {
public:
    // A new workbook with one empty sheet.
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Reads an .xlsx file; false, with the reason, when it is none (another format, a cut file, broken parts).
    bool open(const QString &path, QString *error);
    // Writes the workbook: into a new file beside path, renamed over it when complete, so a failure leaves no file.
    bool save(const QString &path, QString *error);

    Worksheet &sheet() { return *first; }
    const Worksheet &sheet() const { return *first; }

private:
    bool load(QMap<QString, QByteArray> parts, QString *error);
    QByteArray part(const QString &name) const { return files.value(name); }
    void dropCalcChain();

    QMap<QString, QByteArray> files;
    QStringList order;
    QString workbookPath, sheetPath, stylesPath;
    XmlNode sheetXml;
    Styles styles;
    std::unique_ptr<Worksheet> first;
};

} // namespace office
