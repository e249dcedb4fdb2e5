// The explorer's connection: choosing it, recording it in the recent list, opening it when the window shows.
#include "workbench/explorer/ExplorerConnect.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/explorer/BusyCursor.h"

#include "controls/ucListBox.h"
#include "workbench/grid/ConnectionStore.h"
#include "platform/ProgramFolder.h"
#include "platform/data/ConnectionString.h"
#include "platform/system/Clipboard.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

using namespace vb;
using namespace textutils;

using namespace RURereza;
using namespace explorer;

// Takes the new connection parameters from the first source that applies: a text longer than three
// characters; a PendingParam marked with Chr(3), whose rest is used and then cleared; the
// remembered CurServer/CurDatabase on a first connect; or else the wizard's connection chooser.
void ucExplore::ChangeConnection(const QString &text)
{
    // While the chooser runs, mInWizard keeps a second change from starting.
    if (mInWizard)
        return;
    // A server name shorter than two characters means the explorer had no connection yet. This
    // separates a first connect from a reconnect.
    const int oldLen = Len(mServer);
    QString s;
    QString x;
    bool knownRoute = false;
    bool asked = false; // whether the chooser was run, and the library's answer to that run
    QString ran;

    if (Len(text) > 3) {
        s = ParamLines(text);
    } else if (PendingParam.startsWith(Chr(3))) {
        s = ParamLines(Mid(PendingParam, 2));
        PendingParam.clear();
    } else if (!CurServer.isEmpty() && !CurDatabase.isEmpty() && oldLen < 2) {
        mServer = CurServer;
        mDataBase = CurDatabase;
        knownRoute = true;
        // With a start profile, the remembered route is used without asking.
        if (Len(StartProfile) <= 1) {
            wizard(QStringLiteral("PutParams:ChangeBase:") + CurServer + QLatin1Char(',') + CurDatabase);
            asked = true;
            ran = wizard(QStringLiteral("RUN:abc{POPUPINI}!"));
            s = wizard(QStringLiteral("GetParams:"));
        }
    } else {
        mInWizard = true;
        wizard(QStringLiteral("PutParams:ChangeBase"));
        asked = true;
        ran = wizard(QStringLiteral("RUN:abc{POPUPINI}!"));
        s = wizard(QStringLiteral("GetParams:"));
    }
    // An error text of the wizard library is no choice, and neither is an empty answer to the run: the library
    // answers "" when its script library has no chooser, and then the parameters are only what we put.
    const bool chooserFailed = IsErrorAnswer(s) || (asked && (ran.isEmpty() || IsErrorAnswer(ran)));
    if (chooserFailed)
        s.clear();

    // A remembered route with a start profile, or with a failed chooser, keeps
    // CurServer/CurDatabase and goes straight to building the connect string.
    bool skipToConnectString = knownRoute && (Len(StartProfile) > 1 || chooserFailed);
    QString server;
    QString database;
    if (!skipToConnectString) {
        const QString provider = ProviderLine(s);
        if (!provider.isEmpty()) {
            // The wizard hands the line over as the store keeps it, with its password scrambled.
            x = connstore::Shifr(provider);
            s = ProviderParams(provider);
        }
        mInWizard = false;
        // Only the first parameters seen are kept in ConnectString.
        if (ConnectString.isEmpty())
            ConnectString = s;
        // Two characters or fewer mean nothing was chosen, and the current connection stays as it
        // is.
        if (Len(s) <= 2) {
            ErrStage.clear();
            return;
        }
        SetConnectParams(s, server, database);
        // Parameters without a server leave an existing connection untouched; on a first connect
        // an empty server is still taken.
        if (server.isEmpty() && oldLen > 1) {
            ErrStage.clear();
            return;
        }
        mServer = server;
        mDataBase = database;
    }
    mInWizard = false;

    // A reconnect needs both a former server and new parameters.
    const bool reconnect = Len(s) > 2 && oldLen > 1;
    if (skipToConnectString || (!mServer.isEmpty() && !mDataBase.isEmpty())) {
        if (!skipToConnectString && Len(x) < 2)
            SaveRecentConnection();
        const bool oracle = ProfileKind == QLatin1String("ORACLE");
        mConnect = BuildConnectString(GetProfileItem(QStringLiteral("Connect")), oracle, mServer, mDataBase);
        if (Len(x) > 1)
            mConnect = x;
        CurServer = mServer;
        CurDatabase = mDataBase;
        mKind = ProfileKind;
        // The snapshots belong to the old connection, so they are reset and the previous/back
        // buttons are disabled.
        m_snaps.Reset();
        cmdPrev->setEnabled(false);
        cmdBack->setEnabled(false);
    }
    // On a reconnect the old connections are closed, the history, caption, text pane and every
    // cached list are emptied, and only then is ConnectOnShow run with the new connect string.
    if (reconnect) {
        if (mConn.State() == 1)
            mConn.Close();
        mConn = ado::Connection();
        if (DataEnv::ConOra.State() == 1)
            DataEnv::ConOra.Close();
        m_history.Clear();
        lblOpen->setText(QStringLiteral("Object"));
        ucText->Text(QString());
        mProcList.clear();
        ProcListCache.clear();
        mTableList.clear();
        RecentChoices.clear();
        ConnectOnShow();
        CheckClipboardProject(QString());
    }
    ErrStage.clear();
}

// The recent file is read if it exists, and the current route line is put first; an empty path
// saves nothing.
void ucExplore::SaveRecentConnection()
{
    const QString path = RecentFilePath();
    if (path.isEmpty())
        return;
    QString old;
    if (QFileInfo::exists(path))
        GetFileText(path, old);
    PutFileText(path, PutRecentFirst(old, RecentLine(mServer, mDataBase, ProfileKind)));
}

void ucExplore::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing connects: a window restored from minimized, or a tab shown again, shows its
    // children once more, and that must not drop the lists and the text pane.
    if (event->spontaneous() || m_showSeen)
        return;
    m_showSeen = true;
    // Inside a parent form that has not started yet, the connect is only marked by m_showPending.
    if (m_started || !ParentForm())
        ConnectOnShow();
    else
        m_showPending = true;
}

void ucExplore::ConnectOnShow()
{
    if (m_unloaded)
        return;
    SetButtonColors();
    // The list height is toggled only before the first successful connect; mShown is set further
    // down.
    if (mShown == 0)
        ToggleListHeight();
    ShowPanePicture();
    ucText->Text(QStringLiteral("   "));
    // A connect string under three characters cannot be opened, so the parent window is unloaded.
    if (Len(mConnect) < 3) {
        UnloadParent();
        return;
    }
    setToolEnabled(QStringLiteral("Left"), false);
    setToolEnabled(QStringLiteral("Right"), false);
    setToolEnabled(QStringLiteral("History"), false);
    ucTable->noColor = true;
    ucProc->noColor = true;
    BusyCursor busy;

    mBusy = true;
    optProc->setChecked(true);
    mBusy = false;
    mOwnerList.clear();
    OwnerFilter.clear();

    // A failed open clears StartProfile so no start object is searched, shows the error, closes
    // and resets mConn, and unloads the window.
    auto fail = [this](const QString &description) {
        StartProfile.clear();
        ShowError(description);
        ErrStage.clear();
        if (mConn.State() == 1)
            mConn.Close();
        mConn = ado::Connection();
        UnloadParent();
    };

    const bool oracle = mKind == QLatin1String("ORACLE");
    // SQL Server hides the Oracle-only controls (frm, the sequence option and button, the "Shema"
    // tool).
    if (!oracle) {
        frm->hide();
        optSeq->hide();
        cmdSeq->hide();
        setToolEnabled(QStringLiteral("Shema"), false);
        mConn = ado::Connection();
        mConn.setConnectionString(mConnect);
        mConn.setCommandTimeout(160);
        ErrStage = QStringLiteral("Open connection:");
        if (!mConn.Open()) {
            fail(mConn.Errors());
            return;
        }
        // When mServer is "aa", the server and database are read back from the opened connection.
        if (mServer == QLatin1String("aa")) {
            const ado::Property source = mConn.Properties().Item(QStringLiteral("Data Source"));
            mServer = source.Value().toString();
            mDataBase = mConn.DefaultDatabase();
        }
        // mVersion is set only when the version query returns a row; DropName and DropStatement
        // use it.
        ado::Recordset rs = mConn.Execute(QStringLiteral("select @@version"));
        if (rs.State() == 1) {
            if (!rs.EOF_())
                mVersion = VersionClass(rs.Fields(0).Value().toString());
            rs.Close();
        }
    } else {
        if (DataEnv::ConOra.State() == 1)
            DataEnv::ConOra.Close();
        // A saved password of one character or less is replaced by the password script's answer.
        QString password = SavedPassword(SavedLogins, mDataBase, mServer);
        if (Len(password) <= 1) {
            const QString kept = sys::ClipboardText();
            password = wizard(QStringLiteral("RUNSCRIPT:") + PasswordScript(mDataBase, mServer));
            // The script's answer comes over the clipboard: what was there goes back, a password never stays.
            if (Len(kept) > 5)
                CopyToClipboard(kept, QString());
            else
                sys::ClearClipboard();
        }
        // An error answer clears ConnPassword and leaves mConnect without a password.
        if (IsErrorAnswer(password)) {
            ConnPassword.clear();
        } else {
            mConnect = WithPassword(mConnect, password);
            ConnPassword = password;
        }
        // frm is placed 20 twips above lblProc at 3600 by 270 twips.
        frm->move(lblProc->x(), lblProc->y() - forms::TwipsToPixels(20));
        frm->resize(forms::TwipsToPixels(3600), forms::TwipsToPixels(270));
        frm->show();
        frm->raise();
        optSeq->show();
        cmdSeq->show();
        setToolEnabled(QStringLiteral("Shema"), true);
        DataEnv::ConOra.setConnectionString(mConnect);
        DataEnv::ConOra.setCommandTimeout(160);
        ErrStage = QStringLiteral("Open connection:");
        if (!DataEnv::ConOra.Open()) {
            // A dead Oracle connection is reported and closes the window like a SQL Server one.
            fail(DataEnv::ConOra.Errors());
            return;
        }
        // After it opens, mConn is assigned ConOra, the connection the explorer's statements run
        // on from here on.
        mConn = DataEnv::ConOra;
        TsqlFunctions = LoadTemplateFunctions(QStringLiteral("TemplateOra.nlg"));
    }

    ErrStage.clear();
    PutDBParams();
    QString server = mServer;
    QString database = mDataBase;
    SetCaption(server, database);
    ExplorerServer = mServer;
    ExplorerDatabase = mDataBase;

    // A batch-save profile opens its request in the editor with BatchSaveMode 1, and neither list
    // is loaded.
    if (IsBatchSaveProfile(StartProfile)) {
        const QString r = BatchSaveRequest(StartProfile);
        if (!r.isEmpty()) {
            BatchSaveMode = 1;
            PutDBParams();
            openIn(Tool::Editor, r);
        }
    } else {
        LoadConnectionIcon();
        LoadBothLists();
        // The timer starts only on the first connect.
        if (mShown == 0) {
            mShown = 1;
            tmr->start();
        }
        if (Len(StartProfile) > 1) {
            // Taken before it is used: a Chr(3) name reconnects, and the new connection must not find it again.
            QString name = StartProfile;
            StartProfile.clear();
            FindObject(name);
        }
    }
    // StartProfile is cleared after both branches, so a later reconnect does not repeat the start
    // action.
    StartProfile.clear();
}

void ucExplore::LoadConnectionIcon()
{
    // Icons.sav maps the explorer's server and database to an icon file. A name under three
    // characters, or a missing file, leaves the main window's icon unchanged.
    const QString path = ProgramFolder::file(QStringLiteral("\\Icons\\Icons.sav"));
    if (!QFileInfo::exists(path))
        return;
    QString text;
    GetFileText(path, text);
    const QString name = IconFileFor(text, ExplorerServer, ExplorerDatabase);
    if (Len(name) < 3)
        return;
    const QString icon = ProgramFolder::file(QStringLiteral("\\Icons\\") + name);
    if (!QFileInfo::exists(icon))
        return;
    if (frmMDI *main = frmMDI::Instance())
        main->setWindowIcon(QIcon(icon));
}
