// Tag and bracket assistance around the caret: the text between the enclosing parentheses, the HTML tag or element
// around the caret, the closing tag of the tag before the caret, and the tag dialog for the tag at the caret.
#pragma once
#include <QString>
#include <functional>

class ucEditor;

namespace editor {

// The tag as the tag dialog takes it: normalised, cut into the name (with its "<"), one attribute per part and
// the closing ">" or "/>", each part followed by CR LF. name receives the tag name with its "<".
QString TagParts(const QString &tag, QString *name = nullptr);
// The HTML template ("Wizards/TemplateHTML.nlg") as both its readers take it: a CR LF in front, every "{" line
// followed by a "<" line joined into "{<", no blanks before a line break.
QString NormaliseTemplate(const QString &templateText);
// The description of a tag (name with its "<") in the HTML template text: from the entry's "<" to the next ">".
QString TemplateDescription(const QString &templateText, const QString &name);

// The workbench's tag dialog (frmTag.Display): shown modally with the parts, the description and a folder.
// Process-wide; the default is a small read-only dialog through the modal seam.
using TagDialog = std::function<void(QString &sParm, QString &sDef, QString &sDir)>;
TagDialog &TagDialogService();

class TagAssist {
public:
    explicit TagAssist(ucEditor &ed);

    // 1 parentheses, 2 HTML tag or element, 3 close the HTML tag before the caret.
    void SelectBetweenBrackets(int mode);
    void EditTag();

private:
    ucEditor &ed;
};

} // namespace editor
