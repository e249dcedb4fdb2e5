// The library's common-dialog wrapper: the platform's open-file, save-file and font dialogs from a one-line
// request ("OPEN,FILTER=…,FILTERINDEX=2,FILENAME=…,INITDIR=…", "FONT,FONTNAME=…,FONTSIZE=…", else save).
#pragma once
#include <QString>

namespace virmont {

// A setting's value: after KEY "=" (any case) up to the next comma, trimmed; "" when absent.
QString CdlgSetting(const QString &request, const QString &key);
// The folder a dialog starts in: a missing folder that ends with "/" is cut back to its nearest existing parent
// (never past the first two characters); anything else is passed on as it is.
QString CdlgInitDir(const QString &folder);

class frmCDLG {
public:
    // The chosen file's full path, the font's name "," size, or "" when cancelled.
    QString Display(const QString &request);
};

} // namespace virmont
