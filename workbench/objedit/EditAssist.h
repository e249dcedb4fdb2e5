// The object editor pane's typing assistant and its run, debug, help, notes, guide, list-view and find buttons:
// the key table's actions (txtEdit_KeyDown) and the button handlers, working on the pane's editor and list.
#pragma once
#include <QString>

class ucEdit;
class ucDBEdit;

class ucEditor;

namespace objedit {

// F6 in both panes: the current line again below it, the caret at its end.
void DuplicateLine(ucEditor &ed);
// F4 in both panes: a selection of 3 or more characters goes to the clipboard, the text-function wizard runs, and
// its answer of 6 or more characters replaces the selection.
void TextFunction(ucEditor &ed);

struct AnswerInsertion;

class EditAssist {
public:
    explicit EditAssist(ucEdit &pane) : p(pane) {}

    // The editor's key handler: the first matching row of the key table acts; keyCode and shift may change.
    void KeyDown(int &keyCode, int &shift);

    // Buttons.
    void cmdgRun_Click();
    void cmdDebug_Click();
    void cmdHelp_Click();
    void cmdMax1_Click(); // notes and the open texts, with the jump and the compare
    void cmdUc_Click();   // guide
    void cmdView_Click(); // list view
    void ucCode_DblClick();
    void FindAndReplace();
    void RemoveDebugInfo();
    // The chooser's and the snippet menu's answers go in through this one procedure.
    void InsertAnswer(const QString &answer);
    // Ctrl+Space: the code-insertion chooser on the text around the caret; its answer goes in through InsertAnswer.
    void openChooser();

private:
    void textFunction();
    void duplicateLine();
    void objectDialog(int kind); // 1 tables, 2 procedures, 3 views
    void openUnderCaret();
    void declarationWizard(const QString &word);
    void snippets(bool selectOnly);
    void picturePreview(int keyCode, int shift);
    void insertAt(const QString &text, int caretStep);
    void showPicturesFile(const QString &text);
    ucDBEdit *window() const;
    bool oracle() const;

    ucEdit &p;
};

} // namespace objedit
