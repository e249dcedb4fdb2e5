// The explorer's text pane: a procedure's source, a table's, view's, sequence's or trigger's details, objects
// named in the shown text, the hand-over of the shown object to the editor or the grid, and the protocol file.
#include "workbench/explorer/ExplorerDetails.h"
#include "workbench/explorer/ExplorerLists.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/explorer/BusyCursor.h"

#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;

using namespace RURereza;
using namespace explorer;

void ucExplore::wireLists()
{
    // The filter is installed on each list and on the child widgets the list has at this moment.
    for (ucListBox *list : {ucProc, ucTable, ucText}) {
        list->installEventFilter(this);
        for (QWidget *child : list->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    connect(ucProc, &ucListBox::DblClick, this, &ucExplore::ucProc_DblClick);
    connect(ucTable, &ucListBox::DblClick, this, &ucExplore::ucTable_DblClick);
    for (ucListBox *list : {ucProc, ucTable}) {
        // mSkipDblClick makes the next double-click handler return once without acting, then the
        // caption's object is opened.
        connect(list, &ucListBox::CtrlEnter, this, [this] {
            mSkipDblClick = true;
            QCoreApplication::processEvents();
            cmdOpen_Click();
        });
        connect(list, &ucListBox::Search, this, [this](const QString &word) {
            // A leading character with code 0 opens the caption's object; code 2 searches the word
            // after that first character.
            if (AscW(word) == 0 && !word.isEmpty())
                cmdOpen_Click();
            else if (AscW(word) == 2)
                searchWord(Mid(word, 2));
        });
        connect(list, &ucListBox::DBSearch, this, &ucExplore::searchWord);
    }
    // A double click in the text pane toggles between enlarged and normal size.
    connect(ucText, &ucListBox::DblClick, this, [this] {
        chkMax->setChecked(!chkMax->isChecked());
        chkMax_Click();
        QCoreApplication::processEvents();
    });
    connect(ucText, &ucListBox::CtrlEnter, this, [this] {
        QCoreApplication::processEvents();
        cmdOpen_Click();
    });
    // A word with a leading blank opens in the viewer; any other word is looked up as an object.
    connect(ucText, &ucListBox::GoProc, this, [this](const QString &word) {
        if (word.startsWith(QLatin1Char(' '))) {
            PutDBParams();
            openIn(Tool::Viewer, Trim(word));
        } else {
            GoToObject(word);
        }
    });
    connect(ucText, &ucListBox::Search, this, [this](const QString &word) {
        if (!word.isEmpty() && AscW(word) == 0)
            GoToObject(word);
        else if (AscW(word) == 2)
            searchWord(Mid(word, 2));
    });
    connect(ucText, &ucListBox::DBSearch, this, &ucExplore::GoToObject);
}

void ucExplore::showDetailsText(const QString &text)
{
    ucText->Text(text);
    // The pane jumps to mPendingLine only for an object opened through GoToObject with a line of 2
    // or more.
    if (mPendingKind >= 1 && mPendingLine >= 2)
        ucText->SetStrPos(mPendingLine);
}

void ucExplore::ucProc_DblClick()
{
    // The flag set by Ctrl+Enter is consumed here, once.
    if (mSkipDblClick) {
        mSkipDblClick = false;
        return;
    }
    SetTextPaneMode();
    const bool oracle = mKind == QLatin1String("ORACLE");
    QString name;
    bool bare = false;
    if (mPendingKind < 1) {
        name = currentLine(ucProc);
    } else {
        name = mPendingName;
        // An Oracle name without an owner is tried as mDataBase.name first, and as the bare name
        // if that finds no source.
        if (oracle && !name.contains(QLatin1Char('.'))) {
            name = mDataBase + QLatin1Char('.') + name;
            bare = true;
        }
    }
    if (name.isEmpty())
        return;
    BusyCursor busy;
    CatalogResult.clear();
    // A SQL Server name reaches the server quoted; Oracle's list lines (owner, kind marks) are read as listed.
    GetProcText(oracle ? name : SqlName(name, false), mConn);
    if (bare && CatalogResult.isEmpty())
        GetProcText(mPendingName, mConn);
    const QString text = CatalogResult;
    bool added = false;
    AddToHistory(added);
    lblOpen->setText(QStringLiteral("Procedure: ") + FixDots(name));
    LogOpenedObject();
    QCoreApplication::processEvents();
    // A procedure list taller than 3600 twips is shrunk so the text pane shows.
    if (forms::PixelsToTwips(ucProc->height()) > 3600)
        ToggleListHeight();
    ShowPanePicture();
    showDetailsText(text);
}

void ucExplore::ucTable_DblClick()
{
    // mFoundView is read and cleared before the skip check, so it never carries over to a later
    // double click.
    bool isView = mFoundView;
    mFoundView = false;
    if (mSkipDblClick) {
        mSkipDblClick = false;
        return;
    }
    const bool oracle = mKind == QLatin1String("ORACLE");
    QString name;
    enum { None, View, Sequence, Table, Trigger } kind = None;
    if (mPendingKind > 0) {
        name = mPendingName;
        // Pending kind 1 means table, 2 view, and any higher kind trigger, as GoToObject's passes
        // set it.
        kind = mPendingKind == 1 ? Table : mPendingKind == 2 ? View : Trigger;
    } else {
        name = FixDots(currentLine(ucTable));
        // List lines starting with "::" are not objects.
        if (name.isEmpty() || Left(name, 2) == QLatin1String("::"))
            return;
        if (!isView)
            isView = IsViewName(name);
        bool added = false;
        AddToHistory(added);
        // A name found among the views is shown as a view whatever option is checked.
        if (optViews->isChecked() || isView)
            kind = View;
        else if (optSeq->isChecked())
            kind = Sequence;
        else if (optTables->isChecked())
            kind = Table;
        else if (optTriggers->isChecked())
            kind = Trigger;
    }
    BusyCursor busy;
    // The caption shows a name with a blank in double quotes; the SQL gets the name quoted for the server.
    const QString shown = kind == Trigger ? name : QuotedTableName(name);
    const QString sqlName = SqlName(name, oracle);
    // Builds fields, indexes and dependent triggers/procedures into one text in CatalogResult,
    // after head. Fields use the server-quoted name; the other two queries get the name as given.
    auto tableSections = [this, oracle, sqlName](const QString &name, const QString &head) {
        QString fields;
        QString table = sqlName;
        GetFieldList(table, mConn, true);
        fields = CatalogResult;
        QString text = head + fields;
        GetListText(IndexSql(oracle, name), mConn);
        text += vbCrLf + QStringLiteral("=======  Indexes:") + vbCrLf + SectionText(CatalogResult);
        GetListText(DependencySql(oracle, name), mConn);
        CatalogResult = text + vbCrLf + QStringLiteral("=======  Triggers and Procedures:") + vbCrLf +
                        SectionText(CatalogResult);
    };
    switch (kind) {
    case View: {
        SetTextPaneMode();
        lblOpen->setText(QStringLiteral("View: ") + shown);
        LogOpenedObject();
        CatalogResult.clear();
        GetProcText(oracle ? name : sqlName, mConn);
        // A view shows its source first, then the same sections as a table.
        const QString head = CatalogResult + vbCrLf + QStringLiteral("=======  /+\\Fields:/-\\") + vbCrLf;
        tableSections(name, head);
        break;
    }
    case Table:
        // sGrid sets column stops for the pane; the numbers are positions in twips-like units as
        // the other grids use.
        ucText->sGrid(QStringLiteral(",4500,8500"));
        lblOpen->setText(QStringLiteral("Table: ") + shown);
        LogOpenedObject();
        tableSections(name, QString());
        break;
    case Sequence:
        lblOpen->setText(QStringLiteral("Sequence: ") + shown);
        LogOpenedObject();
        GetListText(SequenceSql(name), mConn);
        ucText->sGrid(QStringLiteral(",3500,4500,8000,9000,10000,11000,12000"));
        CatalogResult = SequenceDetails(CatalogResult);
        break;
    case Trigger: {
        // As in OpenObject, only the last word of the trigger line is the trigger name.
        const int blank = InStrRev(name, QStringLiteral(" "));
        if (blank > 0)
            name = Mid(name, blank + 1);
        SetTextPaneMode();
        lblOpen->setText(QStringLiteral("Trigger: ") + name);
        LogOpenedObject();
        CatalogResult.clear();
        if (oracle)
            GetTriggerText(name, mConn);
        else
            GetProcText(SqlName(name, false), mConn);
        break;
    }
    case None: break;
    }
    QCoreApplication::processEvents();
    if (forms::PixelsToTwips(ucProc->height()) > 3600)
        ToggleListHeight();
    ShowPanePicture();
    showDetailsText(NormalizeCRLF(CatalogResult));
}

bool ucExplore::IsViewName(const QString &name) const
{
    return explorer::IsViewName(mTableList, name);
}

void ucExplore::GoToObject(const QString &word)
{
    QString w = word;
    bool toolWindow = false;
    // A leading code-0 character means the object opens in a tool window instead of the text pane.
    if (!w.isEmpty() && AscW(w) == 0) {
        w = Mid(w, 2);
        toolWindow = true;
    }
    const bool oracle = mKind == QLatin1String("ORACLE");
    // SQL Server drops the owner part: "dbo.Orders" becomes "Orders".
    if (!oracle && w.contains(QLatin1Char('.')))
        w = Mid(w, InStr(w, QStringLiteral(".")) + 1);
    if (Len(w) < 2) {
        mPendingKind = 0;
        return;
    }
    auto openGrid = [&] {
        PutDBParams();
        openIn(Tool::Grid, GridQuery(w, oracle));
    };
    // The list is wrapped in line breaks so only whole lines match, case-insensitively. A match at
    // the break before a line gives that line's start in the unwrapped list: in "A\r\nORDERS",
    // "Orders" gives 4.
    auto findLine = [&w](const QString &list) {
        return InStr(vbCrLf + UCase(list) + vbCrLf, vbCrLf + UCase(w) + vbCrLf);
    };
    for (int pass = 1; pass <= 2; ++pass) {
        tableList(pass == 1 ? QStringLiteral("TABLE") : QStringLiteral("VIEW"));
        const QString list = CatalogResult;
        const int p = findLine(list);
        if (p >= 1) {
            if (toolWindow) {
                openGrid();
                return;
            }
            // Mid takes the name as the list spells it.
            mPendingName = Mid(list, p, Len(w));
            bool added = false;
            AddToHistory(added);
            // Pass 1 (tables) and pass 2 (views) are the pending kinds ucTable_DblClick reads. The
            // kind is cleared again right after the call.
            mPendingKind = pass;
            mPendingLine = 1;
            ucTable_DblClick();
            mPendingKind = 0;
            return;
        }
    }
    QString filter = Chr(6);
    LoadProcList(filter);
    const QString procs = StripProcMarks(CatalogResult);
    int p = findLine(procs);
    if (p < 1) {
        // A procedure listed with an owner is found by ".name" at a line end. In "X\r\ndbo.P" the
        // dot of ".P" is at 7, so the name starts at 8.
        const int q = InStr(UCase(procs) + vbCrLf, QLatin1Char('.') + UCase(w) + vbCrLf);
        p = q > 0 ? q + 1 : 0;
    }
    if (p < 1) {
        // An object in neither list is searched for on Oracle only.
        if (oracle)
            FindObject(w);
        mPendingKind = 0;
        return;
    }
    if (toolWindow) {
        PutDBParams();
        openIn(Tool::Editor, w);
        return;
    }
    mPendingName = Mid(procs, p, Len(w));
    bool added = false;
    AddToHistory(added);
    mPendingKind = 1;
    mPendingLine = 1;
    ucProc_DblClick();
    mPendingKind = 0;
}

void ucExplore::cmdOpen_Click()
{
    QString kind;
    QString name;
    // Procedures, views and triggers open in the editor and tables in the grid; any other shown
    // kind opens nothing.
    if (!ParseShownCaption(lblOpen->text(), kind, name))
        return;
    const bool oracle = mKind == QLatin1String("ORACLE");
    if (kind == QLatin1String("Procedure") || kind == QLatin1String("View") || kind == QLatin1String("Trigger")) {
        PutDBParams();
        if (oracle && kind == QLatin1String("View"))
            OpenObjectKind = QStringLiteral("View ") + name + QStringLiteral(" AS ") + vbCrLf;
        else if (oracle && kind == QLatin1String("Trigger"))
            OpenObjectKind = QStringLiteral("Trigger");
        openIn(Tool::Editor, name);
    } else if (kind == QLatin1String("Table")) {
        PutDBParams();
        openIn(Tool::Grid, GridQuery(CaptionName(name), oracle));
    }
}

void ucExplore::lblOpen_DblClick()
{
    // A colon at position 2 or later means an object is shown, and its name is searched for.
    // Otherwise a running search is flagged to stop.
    if (InStr(lblOpen->text(), QStringLiteral(":")) >= 2) {
        QString name = CaptionFindName(lblOpen->text());
        if (!name.isEmpty())
            FindObject(name);
    } else {
        mSearchRunning = false;
    }
}

void ucExplore::chkMax_Click()
{
    // Enlarged, the pane starts at the procedure list's top and is 800 twips shorter than the
    // window: 6000 gives 5200. Restored, it goes back to its saved top and ends 350 twips above
    // cmdOpen's top.
    const double H = forms::PixelsToTwips(height());
    if (chkMax->isChecked()) {
        chkMax->setText(QStringLiteral("MIN"));
        mSavedTextTop = forms::PixelsToTwips(ucText->y());
        ucText->setGeometry(ucProc->x(), ucProc->y(), ucText->width(), forms::TwipsToPixels(H - 800));
    } else {
        chkMax->setText(QStringLiteral("MAX"));
        const double openTop = forms::PixelsToTwips(cmdOpen->y());
        ucText->setGeometry(ucProc->x(), forms::TwipsToPixels(mSavedTextTop), ucText->width(),
                            forms::TwipsToPixels(H - openTop - 350));
    }
    ucText->raise();
}

void ucExplore::LogOpenedObject()
{
    const QString caption = lblOpen->text();
    // "Object" is the caption of an empty pane and is not logged.
    if (caption == QLatin1String("Object"))
        return;
    const QString path = ProtocolPath(mKind == QLatin1String("ORACLE"));
    QString text;
    if (QFileInfo::exists(path))
        GetFileText(path, text);
    PutFileText(path, AddToProtocol(text, caption));
}
