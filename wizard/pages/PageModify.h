// MODIFY(target, setting): outside a page event it rewrites a KEY= entry of a control line in the stored
// definition of a named page not shown yet ("Page.Control"); inside one it changes the live control of the
// shown page (its name, or "Me" for the page's caption). Failures come back as the error box's message and
// change nothing.
#pragma once
#include <QString>
#include <functional>

namespace orvane::pages {

class frmDlg;

inline const QString kModifySyntax = QStringLiteral("Use Modify(\"MyForm.myTxt\",\"default=string\") syntax");

// Splits the argument text (target, character 2, setting); false when there is no character 2 after the
// first character.
bool SplitModifyArgument(const QString &argument, QString &target, QString &setting);

// The definition path: changes formDictionary only when the whole change succeeds. The message on failure.
bool ModifyStoredPage(QString &formDictionary, const QString &target, QString setting, QString &error);

// The live path on the shown page; picturePath turns a PICTURE= value into a full path.
bool ModifyShownPage(frmDlg &page, const QString &target, const QString &setting,
                     const std::function<QString(const QString &)> &picturePath, QString &error);

} // namespace orvane::pages
