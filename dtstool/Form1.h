// Brindlet's main window: the package list `ucMast`, the detail list `ucDet`, the log list `ucDet1` and the
// row of picture buttons. The job (package browser, storage-file view or a viewer) is fixed at start-up from
// the command line; every operation on a package runs through ucMast_DblClick.
#pragma once
#include "dtstool/StartUp.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class LvButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class ucListBox;

namespace dts {
class PackageSQLServer;
}

namespace brindlet {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const QString &commandLine, QWidget *parent = nullptr);
    ~Form1() override;

    // ---- module and window state ----
    QString ServerName, LoginName, LoginPassword;
    int ActivatedOnce = 0;
    QString HistoryPath, HistoryText, RenamePrompt;
    int ServerFlags = 256;
    int DateOrder = 0;
    int ActionMode = 0;
    int DblClickMode = 0;
    int FindRunning = 0;
    QString NameFilter, EscapeList;
    int DetailFocused = 0;
    QString SaveFolder, PackageText, PendingItem;
    std::shared_ptr<dts::PackageSQLServer> PackageServer;

    // ---- controls ----
    ucListBox *ucMast, *ucDet, *ucDet1;
    QCheckBox *chkAll;
    QLineEdit *txtSearch;
    QLabel *lbl;
    QWidget *Frame;
    LvButton *button(const QString &name) const { return m_buttons.value(name); }

    // ---- start-up and closing ----
    void Form_Activate();
    // The closing save of the history.
    void SaveOnClose();
    // True once the start-up asked the program to end (cancelled login, export written, missing file).
    bool endRequested() const { return m_end; }

    // ---- package list ----
    void ListPackages(bool sortByDate = false);
    void chkAll_Click();
    void ActOnSelectedRows();
    void SaveAsCurrent();
    void FocusPackageList();
    void ucMast_Search(const QString &word);

    // ---- package actions and storage files ----
    // False when the call ended without acting (no row, an error shown).
    bool ucMast_DblClick();
    void cmdSave_Click();
    void OpenStorageFiles(int mode, QString path);

    // ---- layout, help, keys ----
    void Form_Resize();
    void cmdMax_Click();
    void cmdHelp_Click();
    void Form_KeyUp(int keyCode, int shift);
    void lbl_DblClick();

    // ---- log view, filter, sort, history, find ----
    // Writes the log of a package version into ucDet1 and returns its text ("" after a server error).
    QString ShowPackageLog(const QString &versionId);
    void LvLog_Click();
    void ucDet1_DblClick();
    void FilterPackages(int run);
    void SortPackages(int run, int order);
    void ShowHistory();
    void cmdFind_Click();
    void txtSearch_DblClick();

    // ---- task list, compare, detail-list commands, launcher, query ----
    QString WindowList;
    void ShowTaskList();
    void ListWindows();
    void LvKill_Click();
    void ComparePackages(int run);
    void RunCompare(const QString &path1, const QString &path2);
    void ucDet_DblClick();
    void SelectLoadedPackage(const QString &text, bool &found);
    void lvPack_Click();
    void RunItemCommand(QString &text);
    void LvQuery_Click();

    // ---- action panel and buttons ----
    void LvAct_Click();
    void LvClipBoard_Click();
    void LvNameClp_Click();
    void LvViewTxt_Click();
    void LvSaveTxt_Click();
    void LvNotePad_Click();
    void ucDet_GoProc(const QString &word);
    void ucDet1_GoProc(const QString &word);
    void ucDet1_Search(const QString &text);

    // The scan file of a server: the name made safe, in the program folder.
    static QString ScanFilePath(const QString &serverName);

    // How the window starts a second copy of the program (tests replace it).
    std::function<void(const QStringList &arguments)> startSelf;
    // How it starts another program by argument vector and opens a file or link (tests replace them); both
    // return "" or the reason of a failure.
    std::function<QString(const QStringList &argv, int windowStyle)> startProgram;
    std::function<QString(const QString &target)> shellOpen;
    // The file of the last description handed to a second window.
    QString lastHandOver() const { return m_lastHandOver; }

signals:
    void endProgram();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LvButton *addButton(const QString &name, const QString &caption, int left, int width);
    void StartUp();
    void ViewerFinish(const QString &displayName, bool keepCaption);
    void CommonFinish(const QString &displayName, const QString &exportPath, bool viewerMode, const QString &text);
    void ShowListMode(const StartRequest &r);
    void ShowTextView(const QString &file);
    void RequestEnd();
    void HandOver(const QString &description);
    bool packageBrowser() const;
    void setMousePointer(int pointer);
    bool OpenPackageServer();
    QStringList PackageRows() const;
    void SetPackageRows(const QStringList &rows);
    void ErrorReport(const QString &rows);
    void LoadStorageFiles(const QString &lines);
    void ShowFileMode(const StartRequest &r);
    void CreatePanel();

    QMap<QString, LvButton *> m_buttons;
    QString m_commandLine;
    QString m_lastHandOver;
    bool m_end = false;
    int m_pointer = 0;
};

} // namespace brindlet
