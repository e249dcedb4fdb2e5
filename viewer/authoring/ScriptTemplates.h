// Command templates of the show-script editor: the side panel's drop-down list, the chooser of further
// templates and Ctrl+Space completion, as edits of the current line.
#pragma once
#include <QString>
#include <QStringList>

namespace viewer {

// The chooser's 21 templates in list order.
const QStringList &ChooserTemplates();
// The list handed to the popup: each template with CRLF; for a filter of 2 or more characters beginning with
// "$", the matching templates (without case) first, then an empty line, then all.
QString TemplateChooserList(const QString &filter);
// The template chosen in a popup answer ("line|text"), every "#" turned into CRLF; empty when none was chosen.
QString TemplateFromAnswer(const QString &answer);

struct EditorEdit {
    enum Kind { None, Search, ReplaceLine, Insert } kind = None;
    QString text; // the search words, the new line, or the text to insert at the caret
};
// Items of the side panel's list ("Title", "Menu", "Labels", separator, three templates, "Others...").
const QStringList &TemplateListItems();
// What choosing item index does on the current line; chosen is the chooser's result for items 3 and 7.
EditorEdit TemplateListEdit(int index, const QString &currentLine, const QString &chosen);
// Ctrl+Space: the chooser's filter from the editor's value, and what the chosen template does to the line.
QString CompletionFilter(const QString &editorValue);
EditorEdit CompletionEdit(const QString &currentLine, const QString &chosen);

} // namespace viewer
