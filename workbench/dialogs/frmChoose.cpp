/*
 * Runs the modal code-insertion chooser: Display loads the caller's text, caret position and
 * catalogue lists into the shared Fields record m, fills the category list (lst) and then hands
 * control to the modal loop. A category change (lst_Click) fills the item list lst1. A resting
 * selection there starts tmr, and tmr_Timer loads that item's details into ucDet. Double clicks
 * pass the record, the check boxes and the alias rules to the chooser helpers, which decide what
 * goes into m and whether the window closes. Catalogue access goes through closures over the
 * borrowed connection mConn, which read their answers from the shared CatalogResult. Window size
 * and state are kept in shared Chooser* values between runs.
 */
#include "workbench/dialogs/frmChoose.h"
#include "workbench/dialogs/frmColor.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextUtils.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/shell/clFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>

#include <optional>

Q_LOGGING_CATEGORY(lcChoose, "talvo.dialogs.choose")

using namespace RURereza;
using namespace chooser;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Layout numbers throughout are twips; Px and Tw convert them to and from pixels.
int Px(double twips) { return forms::TwipsToPixels(twips); }
int Tw(int pixels) { return int(forms::PixelsToTwips(pixels)); }

// Returns an empty string when the file under the program folder does not exist, so callers treat
// a missing template like an empty one.
QString readProgramFile(const QString &relative)
{
    const QString path = ProgramFolder::file(relative);
    if (!QFileInfo(path).isFile())
        return QString();
    QString text;
    textfiles::GetFileText(path, text);
    return text;
}

// The combo box whose drop-down opens the actions frame instead of a list.
class ActionsCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called in place of the normal drop-down, so opening the combo shows the actions frame
    // instead of a list.
    std::function<void()> onOpen;
    void showPopup() override
    {
        if (onOpen)
            onOpen();
    }
};

QString withoutTrailingBreak(QString s)
{
    // Removes every trailing CRLF pair, not just one: "a\r\n\r\n" becomes "a".
    while (s.endsWith(CrLf))
        s.chop(2);
    return s;
}

} // namespace

frmChoose::frmChoose(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChoose"));
    setWindowTitle(QStringLiteral("Select item dialog"));
    setModal(true);

    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setGeometry(Px(120), Px(120), Px(1900), Px(4800));
    lst1 = new ucListBox(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setGeometry(Px(2100), Px(120), Px(3000), Px(5000));
    ucDet = new ucListBox(this);
    ucDet->setObjectName(QStringLiteral("ucDet"));
    ucDet->setGeometry(Px(5200), Px(120), Px(4400), Px(4800));
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(500);
    // tmr repeats, but tmr_Timer stops it first, so each start gives one detail load 500 ms after
    // the last click.
    tmr->setSingleShot(false);

    auto *combo = new ActionsCombo(this);
    combo->onOpen = [this] { ShowActions(); };
    cmbAct = combo;
    cmbAct->setObjectName(QStringLiteral("cmbAct"));
    cmbAct->addItem(QStringLiteral("Actions..."));
    cmbAct->setGeometry(Px(6000), Px(5100), Px(2000), Px(315));

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::Box);
    Frame->setGeometry(Px(5200), Px(3400), Px(4400), Px(1700));
    Frame->hide();
    cmdShow = new QPushButton(QStringLiteral("Show table Data"), Frame);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdShow->setGeometry(Px(120), Px(120), Px(1900), Px(345));
    cmdClearNotes = new QPushButton(QStringLiteral(" Show All tables"), Frame);
    cmdClearNotes->setObjectName(QStringLiteral("cmdClearNotes"));
    cmdClearNotes->setGeometry(Px(2150), Px(120), Px(1900), Px(345));
    // The two check boxes share their positions with lblFiltr and txtFiltr below; openSql shows
    // one pair or the other depending on Oracle mode.
    chkName = new QCheckBox(QStringLiteral("  Use @Var= with Name"), Frame);
    chkName->setObjectName(QStringLiteral("chkName"));
    chkName->setGeometry(Px(120), Px(600), Px(4000), Px(300));
    chkAlias = new QCheckBox(QStringLiteral("  Use aliases or =@Var"), Frame);
    chkAlias->setObjectName(QStringLiteral("chkAlias"));
    chkAlias->setGeometry(Px(120), Px(1000), Px(4000), Px(300));
    for (QCheckBox *c : {chkName, chkAlias})
        c->setToolTip(QStringLiteral("Use Ctrl-Enter to get Aliases without setting CheckBox"));
    lblFiltr = new QLabel(QStringLiteral("Input schema name:"), Frame);
    lblFiltr->setObjectName(QStringLiteral("lblFiltr"));
    lblFiltr->setGeometry(chkName->geometry());
    lblFiltr->hide();
    txtFiltr = new QLineEdit(Frame);
    txtFiltr->setObjectName(QStringLiteral("txtFiltr"));
    txtFiltr->setGeometry(chkAlias->geometry());
    txtFiltr->hide();
    // Without auto-default these buttons would take the Enter key meant for the lists.
    for (QPushButton *b : {cmdShow, cmdClearNotes})
        b->setAutoDefault(false);

    connect(lst, &QListWidget::currentRowChanged, this, [this] { lst_Click(); });
    connect(lst1, &ucListBox::Click, this, &frmChoose::lst1_Click);
    connect(lst1, &ucListBox::DblClick, this, &frmChoose::lst1_DblClick);
    connect(ucDet, &ucListBox::Click, this, &frmChoose::ucDet_Click);
    connect(ucDet, &ucListBox::DblClick, this, &frmChoose::ucDet_DblClick);
    connect(tmr, &QTimer::timeout, this, &frmChoose::tmr_Timer);
    connect(cmdShow, &QPushButton::clicked, this, &frmChoose::cmdShow_Click);
    connect(cmdClearNotes, &QPushButton::clicked, this, &frmChoose::cmdClearNotes_Click);
    connect(lst1, &ucListBox::CtrlEnter, this, [this] { chkAlias->setChecked(true); });
    connect(ucDet, &ucListBox::CtrlEnter, this, [this] { chkAlias->setChecked(true); });
    connect(lst1, &ucListBox::Search, this, [this](const QString &w) {
        // Only a search word that starts with a NUL character acts here, as a pick from the main
        // list.
        if (w.startsWith(QChar(0)))
            editCodeline(false);
    });
    connect(ucDet, &ucListBox::Search, this, [this](const QString &w) {
        if (w.startsWith(QChar(0)))
            editCodeline(true);
    });
    connect(txtFiltr, &QLineEdit::returnPressed, this, [this] {
        // The schema must be read before HideActions, because HideActions clears txtFiltr;
        // lst_Click then reloads the list filtered by mSchema.
        m.mSchema = txtFiltr->text();
        HideActions();
        lst_Click();
    });
    // The window sees the keys of its lists first.
    for (QWidget *w : {static_cast<QWidget *>(lst), static_cast<QWidget *>(lst1), static_cast<QWidget *>(ucDet)})
        w->installEventFilter(this);
    // The inner surfaces get the filter too, since key presses reach them and not the list widgets
    // themselves; a list without a surface is skipped.
    for (ucListBox *l : {lst1, ucDet})
        if (QWidget *s = l->surface())
            s->installEventFilter(this);
    resize(Px(9800), Px(5880));
}

QString frmChoose::Display(const QString &strIn, qint64 iPs, const QString &sTbl, const QString &sPrc,
                           ado::Connection *cnSQ1, const QString &ssServ, const QString &ssdb, const QString &s_Ver)
{
    ErrStage = QStringLiteral("frmChoose.Display");
    // WrapInsert is reset on every run; a detail double click can clear it for this run only.
    WrapInsert = true;
    // Resetting m drops all state from an earlier run of the same dialog object.
    m = Fields();
    m.mText = strIn;
    m.mCaret = iPs;
    mServer = ssServ;
    mDatabase = ssdb;
    m.mOracle = s_Ver == QLatin1String("ORACLE");
    mConn = cnSQ1;
    mActivated = false;
    lst1->noColor = true;
    ucDet->noColor = true;

    // The editor hands an HTML text over as "HTML", Chr(1) and the page's folder.
    if (s_Ver.startsWith(QLatin1String("HTML")))
        openHtml();
    else
        openSql(sTbl, sPrc);

    placeWindow();
    // When the character before the caret is '(', the prefix is dropped, so the inserted text does
    // not have to replace the word before it.
    if (mParenBefore)
        m.mPrefix.clear();
    modal::ShowModal(this);
    // Stopping the timer once the modal run returns keeps a pending detail load from firing after
    // the window has closed.
    tmr->stop();
    // The answer is built from m, not from the dialog's exit code, which finish always sets to 0.
    return FinalResult(m);
}

void frmChoose::openHtml()
{
    LoadHtmlTemplate(m, readProgramFile(QStringLiteral("Wizards/TemplateHTML.nlg")));
    m.mHtml = true;
    fillCategoryList(HtmlCategories());
    m.mPrefix = GetWordBeforeCaret(m, m.mText, m.mCaret);
    // The leading CRLF matches the SQL layout of mProcs, whose first two characters lst_Click
    // strips with mid(2).
    m.mProcs = CrLf + m.mProcs;
    lst->setCurrentRow(0);
    ScanHtmlTag(m);
    m.mProcName.clear();
    lst_Click();
}

void frmChoose::openSql(const QString &sTbl, const QString &sPrc)
{
    // Wrapping the lists in CRLF lets every name be found as a whole line, as in the ".  name\r\n"
    // search in tmr_Timer.
    m.mTables = CrLf + sTbl + CrLf;
    m.mProcs = CrLf + sPrc + CrLf;
    m.mProcName = GetProcName(m.mText);
    // The check needs caret > 1 and a caret within the text; the character just before it is at
    // mCaret - 1. With "f(" and caret 2 that character is '(', so the flag is set.
    mParenBefore = m.mCaret > 1 && m.mCaret <= m.mText.size() && m.mText.at(m.mCaret - 1) == u'(';

    ScanContext ctx;
    ctx.functions = TsqlFunctions;
    ctx.inlineItem = GetProfileItem(QStringLiteral("InLine"));
    const ChooserCatalogue cat = catalogue();
    if (cat.fieldList)
        ctx.fieldList = [cat](const QString &table, QString &fields) { return cat.fieldList(table, false, fields); };
    ScanSqlText(m, ctx);

    fillCategoryList(SqlCategories(m));
    chkName->setVisible(!m.mOracle);
    chkAlias->setVisible(!m.mOracle);
    lblFiltr->setVisible(m.mOracle);
    txtFiltr->setVisible(m.mOracle);
    if (m.mOracle)
        txtFiltr->setGeometry(chkAlias->x(), chkAlias->y(), Frame->width() - Px(170) - chkAlias->x(), chkAlias->height());
    lst->setCurrentRow(0);

    OpenSqlLists(m, cat, ProcListCache);
    lst_Click();
    // Only when the first category is still selected is the item list passed through
    // PromotePrefixMatches, and it is replaced only if the text changed.
    if (lst->currentRow() == 0) {
        const QString shown = PromotePrefixMatches(m, lst1->Text(), ProcListCache);
        if (shown != lst1->Text())
            lst1->Text(shown);
    }
}

void frmChoose::fillCategoryList(const QStringList &categories)
{
    // Blocking signals keeps the refill from calling lst_Click through currentRowChanged; the
    // callers call it themselves once the record is ready.
    const QSignalBlocker block(lst);
    lst->clear();
    lst->addItems(categories);
}

QString frmChoose::category() const
{
    const QListWidgetItem *item = lst->currentItem();
    return item ? item->text() : QString();
}

void frmChoose::placeWindow()
{
    // The main window's width, in twips, comes from the parent's top-level window, or else from
    // the active window when that is not this dialog.
    int mainWidth = 0;
    if (QWidget *p = parentWidget())
        mainWidth = Tw(p->window()->width());
    else if (QWidget *a = QApplication::activeWindow(); a && a != this)
        mainWidth = Tw(a->width());
    // State 3 maximizes the window and still goes on to the width cap. State 1 with a saved size
    // restores that size and skips the cap. Otherwise a main window at least 13000 twips wide
    // narrows the chooser to 12000 twips.
    if (ChooserState == 3) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (ChooserState == 1 && ChooserWidth > 0 && ChooserHeight > 0) {
        resize(Px(ChooserWidth), Px(ChooserHeight));
        return;
    }
    if (mainWidth >= 13000)
        resize(Px(12000), height());
}

void frmChoose::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // mActivated makes the setup below run once per Display, even if the window is shown again.
    if (mActivated)
        return;
    mActivated = true;
    lst1->HScroll(false);
    ucDet->HScroll(false);
    cmbAct->setCurrentIndex(0);
    lst1->OnOffMenu(QStringLiteral("List"), false);
    ucDet->OnOffMenu(QStringLiteral("Text"), false);
    // A context from the scan preselects that category only when it is between 1 and 99 and is a
    // real row; it is then recorded as mPreset and cleared.
    if (m.mContext > 0 && m.mContext < 100 && m.mContext < lst->count()) {
        lst->setCurrentRow(m.mContext);
        m.mPreset = m.mContext;
    }
    m.mContext = 0;
    lst1->setFocus();
    // Called directly, because moving the focus does not raise a click.
    lst1_Click();
}

void frmChoose::lst_Click()
{
    HideActions();
    lst1->Clear();
    // cmdShow is hidden by default and shown again per category, with a caption that cmdShow_Click
    // uses to choose between copying and showing data.
    cmdShow->hide();
    const QString cat = category();
    const bool sqlOwn = !m.mHtml;
    if (cat == category::Variables) {
        lst1->Text(VariablesMain(m.mVarList));
        ucDet->sGrid(m.mHtml ? QStringLiteral("TEXT") : (m.mOracle ? QStringLiteral("ORA") : QStringLiteral("SQL")));
        ucDet->noColor = true;
        ucDet->Text(VariablesDetails(m.mVarList));
        m.mDetailOverride.clear();
        cmdShow->setText(QStringLiteral("Show Data"));
        cmdShow->show();
    } else if (cat == category::Tables || cat == category::DeclareFields) {
        lst1->Text(m.mTables.mid(2));
        cmdShow->setText(QStringLiteral("Show Data"));
        cmdShow->show();
    } else if (cat == category::Procedures || cat == category::DeclareParameters || cat == category::Tags) {
        QString list = m.mProcs.mid(2);
        // For SQL with a schema typed and a connection, the shared OwnerFilter is swapped for the
        // upper-cased schema only during GetProcList and restored after it. A failed query leaves
        // the list empty.
        if (sqlOwn && !m.mSchema.isEmpty() && mConn) {
            const QString kept = OwnerFilter;
            OwnerFilter = m.mSchema.toUpper();
            QString error;
            list = GetProcList(*mConn, &error) ? CatalogResult : QString();
            OwnerFilter = kept;
        }
        lst1->Text(list);
        cmdShow->setText(QStringLiteral("Copy text"));
        cmdShow->show();
    } else if (cat == category::Parameters) {
        QString call;
        // Parameters need a first procedure name of at least two characters; its header text is
        // parsed into the call shown.
        if (m.mFirstProc.size() >= 2) {
            const ChooserCatalogue cat = catalogue();
            QString text;
            if (cat.procText && cat.procText(m.mFirstProc, text))
                call = ParseProcHeader(text, true);
        }
        lst1->Text(call);
    } else if (cat == category::Debug) {
        lst1->Text(m.mVarCopy + QStringLiteral("@@RowCount Value\r\n@@Identity Value\r\n@@TranCount Value\r\n@@Error Value"));
    } else if (cat == category::Packages) {
        QString list;
        // The cached package list is used only when no schema is set. Rows are cached only from an
        // unfiltered query, so a schema-filtered answer never replaces the cache.
        if (!ProcListCache.isEmpty() && m.mSchema.isEmpty()) {
            list = ProcListCache;
        } else {
            const ChooserCatalogue cat = catalogue();
            QString rows;
            if (cat.queryToList && cat.queryToList(PackageQuery(m.mSchema), rows)) {
                list = rows;
                if (m.mSchema.isEmpty())
                    ProcListCache = rows;
            }
        }
        lst1->Text(m.mPackItems + list);
        cmdShow->setText(QStringLiteral("Copy text"));
        cmdShow->show();
    } else if (cat == category::Others) {
        if (m.mHtml)
            lst1->Text(QStringLiteral("/+\\Color/-\\ Dialog...\r\n/+\\Wizards/-\\..."));
        else
            lst1->Text(QStringLiteral("Create SQL statements...") + CrLf + RecentChoices);
    } else if (cat == category::References) {
        // GetHTMLFiles writes its list into the shared ChooserListText, which is cleared before
        // and after so no earlier list shows or lingers.
        ChooserListText.clear();
        clFunc().GetHTMLFiles(m.mText, true, QString());
        ucDet->Text(ChooserListText);
        ChooserListText.clear();
    }
}

void frmChoose::lst1_Click()
{
    HideActions();
    tmr->stop();
    const int idx = lst1->ListIndex();
    // Indices below 1 are treated as no selection.
    if (idx < 1)
        return;
    const QString cat = category();
    // For the first two package rows, the member name goes to the clipboard with any trailing '('
    // removed, for example "Get(" becomes "Get".
    if (cat == category::Packages && idx <= 2 && !m.mMember.isEmpty()) {
        QString member = m.mMember;
        if (member.endsWith(u'('))
            member.chop(1);
        textutils::CopyToClipboard(member);
    }
    static const QStringList timed = {category::Tables, category::Tags, category::Procedures, category::Packages,
                                      category::DeclareFields, category::DeclareParameters};
    // Only these categories, and Others from its second row on, load details. Restarting the timer
    // on each click delays the load until the selection rests.
    if (timed.contains(cat) || (cat == category::Others && idx >= 2))
        tmr->start();
}

QString frmChoose::selectedItem() const
{
    return withoutTrailingBreak(lst1->getValue()).trimmed();
}

void frmChoose::tmr_Timer()
{
    tmr->stop();
    if (lst1->ListIndex() < 1)
        return;
    m.mDetailOverride.clear();
    const QString cat = category();
    const QString item = selectedItem();
    const ChooserCatalogue catl = catalogue();
    if (cat == category::Tables || cat == category::DeclareFields) {
        // Names shorter than two characters are not looked up.
        if (item.size() < 2)
            return;
        m.mDetailItem = item;
        QString fields;
        bool ok = catl.fieldList && catl.fieldList(item, true, fields);
        // When an Oracle name without an owner gets no fields, the whole line "OWNER.  NAME" is
        // taken from mTables and tried instead. With mTables "\r\nHR.  EMP\r\n" and item "EMP", at
        // is 4, start is 0 and mid(2, 8) gives "HR.  EMP", capped at 100 characters.
        if (!ok && m.mOracle && !item.contains(u'.') && catl.fieldList) {
            const qsizetype at = m.mTables.indexOf(QStringLiteral(".  ") + item + CrLf);
            if (at >= 0) {
                const qsizetype start = m.mTables.lastIndexOf(CrLf, at);
                const QString whole = m.mTables.mid(start + 2, at + 3 + item.size() - start - 2).left(100);
                ok = catl.fieldList(whole, true, fields);
            }
        }
        ucDet->noColor = true;
        ucDet->sGrid(QStringLiteral(",3200,4200"));
        ucDet->Text(ok ? fields : QString());
    } else if (cat == category::Packages || cat == category::Procedures || cat == category::DeclareParameters
               || cat == category::Others) {
        m.mDetailItem = item;
        QString text;
        const bool ok = catl.procText && catl.procText(item, text);
        ucDet->sGrid(m.mOracle ? QStringLiteral("ORA") : QStringLiteral("SQL"));
        // Colouring is turned off when the text is an error answer from procText.
        ucDet->noColor = !ok;
        ucDet->Text(text); // an error answer shows as what it is
    } else if (cat == category::Tags) {
        // Tag names shorter than three characters are not looked up.
        if (item.size() < 3)
            return;
        ucDet->Text(TagDetails(m.mTables, item, readProgramFile(QStringLiteral("VirmontHTML.txt"))));
    }
}

void frmChoose::ucDet_Click()
{
    HideActions();
    const QString cat = category();
    if (cat != category::Packages && cat != category::DeclareParameters && cat != category::Procedures)
        return;
    // Picking a detail line records the main list's current line in RecentChoices, which the SQL
    // Others category lists after its first row.
    const QString line = lst1->List(lst1->ListIndex());
    if (line.size() > 1)
        RecentChoices = PushHistory(RecentChoices, line);
}

void frmChoose::lst1_DblClick()
{
    const QString cat = category();
    if (cat == category::Others) {
        const int idx = lst1->ListIndex();
        if (!m.mHtml) {
            // In SQL mode, rows from 2 on are recent choices: their code is copied and the window
            // closes. Row 1 runs the declaration script through the language object with server
            // and database.
            if (idx >= 2) {
                cmdShow_Click();
                finish();
            } else if (idx == 1 && LangObj) {
                LangCommand(QStringLiteral("PutParams:") + mServer + QChar(2) + mDatabase);
                if (m.mOracle) {
                    // The loan object lives through the RUN command, so the script runs with the
                    // Oracle connection.
                    ConnectionLoan loan(DataEnv::ConOra);
                    LangCommand(QStringLiteral("RUN:abc{DBDeclarOra}!"));
                } else {
                    LangCommand(QStringLiteral("RUN:abc{DBDeclar}!"));
                }
            }
            return;
        }
        // In HTML mode row 2 opens the wizards file; any other row opens the colour dialog, whose
        // non-empty answer becomes the result.
        if (idx == 2) {
            StartHelpViewer({ProgramFolder::file(QStringLiteral("Wizards/WebWizards.nlg"))});
            return;
        }
        frmColor colours(this);
        const QString answer = colours.Display();
        if (!answer.isEmpty()) {
            m.mResult = answer;
            finish();
        }
        return;
    }
    // The helper gets the check box states by reference, and any change it makes is written back
    // to the boxes.
    Checks c = checks();
    const PickOutcome out = PickMainItem(m, cat, lst1->getValue(), c, aliasRules());
    setChecks(c);
    if (!out.clipboard.isEmpty())
        textutils::CopyToClipboard(out.clipboard, QStringLiteral("Debug Info placed into ClipBoard"));
    if (out.hide)
        finish();
}

void frmChoose::ucDet_DblClick()
{
    DetailPick pick;
    for (int i = 1; i <= ucDet->ListCount(); ++i)
        pick.detailLines << ucDet->List(i);
    // pick.clicked is zero-based and never negative, while ucDet's indices start at 1.
    pick.clicked = std::max(0, ucDet->ListIndex() - 1);
    const QString numbered = ucDet->getValue(true);
    if (lst1->ListIndex() >= 1)
        pick.mainLine = lst1->List(lst1->ListIndex()).trimmed();
    // Marked lines count only when the value holds more than one CRLF. Each numbered line's
    // leading number becomes a zero-based index: "3 x\r\n5 y" gives 2 and 4.
    if (!numbered.isEmpty() && ucDet->getValue().count(CrLf) > 1) {
        for (const QString &line : numbered.split(CrLf, Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = line.section(u' ', 0, 0).toInt(&ok);
            if (ok && n >= 1)
                pick.marked << n - 1;
        }
    }
    pick.detailValue = withoutTrailingBreak(ucDet->getValue());
    Checks c = checks();
    const PickOutcome out = PickDetails(m, category(), pick, c, aliasRules(),
                                        [](const QString &text, bool exec) { return ParseProcHeader(text, exec); });
    setChecks(c);
    // The helper can only clear WrapInsert here, never set it back.
    if (!out.wrapInsert)
        WrapInsert = false;
    if (out.hide)
        finish();
}

void frmChoose::cmdShow_Click()
{
    HideActions();
    QString item = lst1->List(lst1->ListIndex()).trimmed();
    // Lines of one character or less are ignored.
    if (item.size() <= 1)
        return;
    if (cmdShow->text() == QLatin1String("Copy text") || (category() == category::Others && lst1->ListIndex() >= 2)) {
        // A detail override set by editCodeline replaces the list line as the name whose code is
        // copied. Nothing is copied when procText fails.
        if (m.mDetailOverride.size() > 1)
            item = m.mDetailOverride;
        const ChooserCatalogue cat = catalogue();
        QString text;
        if (cat.procText && cat.procText(item, text))
            textutils::CopyToClipboard(text, QStringLiteral("Code placed into into ClipBoard"));
        return;
    }
    showData(item);
}

void frmChoose::showData(const QString &item)
{
    // Data is shown only with both the language object and a connection. The parameters are joined
    // by Chr(2), and the grid script runs while the connection is loaned.
    if (!LangObj || !mConn)
        return;
    const QString kind = m.mOracle ? QStringLiteral("ORACLE") : QStringLiteral("MSSQL");
    LangCommand(QStringLiteral("PutParams:") + mServer + QChar(2) + mDatabase + QChar(2) + item + QChar(2) + kind);
    ConnectionLoan loan(*mConn);
    LangCommand(QStringLiteral("RUN:") + ProgramFolder::file(QStringLiteral("Settings/ShowGrid.kvz")));
}

void frmChoose::cmdClearNotes_Click()
{
    HideActions();
    ucDet->Text(TablesNamedIn(m.mText, m.mTables));
}

void frmChoose::editCodeline(bool inDetails)
{
    // A pick from the main list copies that item's code and closes. From the details, only Oracle
    // items starting "p() " are handled: they are shown and copied under the "pb() " form of the
    // name.
    if (!inDetails) {
        cmdShow_Click();
        finish();
        return;
    }
    const QString item = lst1->List(lst1->ListIndex()).trimmed();
    if (!m.mOracle || !item.startsWith(QStringLiteral("p() ")))
        return;
    m.mDetailOverride = QStringLiteral("pb() ") + item.mid(4);
    const ChooserCatalogue cat = catalogue();
    QString text;
    if (cat.procText && cat.procText(m.mDetailOverride, text))
        ucDet->Text(text);
}

void frmChoose::ShowActions()
{
    cmbAct->hide();
    // The frame takes the combo's place, opening upward just above it and clamped to the top of
    // the window.
    Frame->move(cmbAct->x(), std::max(0, cmbAct->y() - Px(20) - Frame->height()));
    Frame->show();
    Frame->raise();
}

void frmChoose::HideActions()
{
    Frame->hide();
    cmbAct->show();
    txtFiltr->clear();
}

void frmChoose::finish()
{
    // The window is saved before hiding, so its size and state are recorded while it is still
    // shown.
    SaveWnd();
    hide();
    done(0);
}

void frmChoose::SaveWnd()
{
    // A minimized window saves nothing, and a maximized one keeps the last normal size for the
    // next restore.
    if (isMinimized())
        return;
    ChooserState = isMaximized() ? 3 : 1;
    if (!isMaximized()) {
        ChooserWidth = Tw(width());
        ChooserHeight = Tw(height());
    }
}

Checks frmChoose::checks() const
{
    Checks c;
    c.name = chkName->isChecked();
    c.alias = chkAlias->isChecked();
    return c;
}

void frmChoose::setChecks(const Checks &c)
{
    chkName->setChecked(c.name);
    chkAlias->setChecked(c.alias);
}

ChooserCatalogue frmChoose::catalogue()
{
    // Without a connection every closure stays empty, and callers test each one before calling it.
    ChooserCatalogue c;
    if (!mConn)
        return c;
    ado::Connection *conn = mConn;
    // The closures hold a copy of the connection pointer, so the connection must outlive any use
    // of them. Answers are read from the shared CatalogResult right after each call.
    c.fieldList = [conn](const QString &table, bool types, QString &fields) {
        QString t = table;
        QString error;
        if (!GetFieldList(t, *conn, types, &error))
            return false;
        fields = CatalogResult;
        // A catalogue error answer is shown as an error, never picked, copied or parsed.
        return !fields.startsWith(QStringLiteral("Error:"));
    };
    c.procText = [conn](const QString &name, QString &text) {
        QString error;
        if (!GetProcText(name, *conn, QString(), &error)) {
            // A failed lookup still returns readable text, which tmr_Timer shows uncoloured.
            text = QStringLiteral("Error: ") + error;
            return false;
        }
        text = CatalogResult;
        return !text.startsWith(QStringLiteral("Error:"));
    };
    c.queryToList = [conn](const QString &sql, QString &rows) {
        QString error;
        if (!QueryToList(sql, *conn, QStringLiteral(","), &error))
            return false;
        rows = CatalogResult;
        return true;
    };
    return c;
}

AliasRules frmChoose::aliasRules() const
{
    const QString db = mDatabase;
    // The database name is copied into the closure, so later changes to mDatabase do not affect
    // rules already handed out.
    return [db] { return AliasRulesFor(db); };
}

void frmChoose::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // While either list has its own drop-down open, Escape is left to that list instead of
        // closing the window.
        if (ucDet->isLstOn() || lst1->isLstOn())
            return;
        finish();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmChoose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The check walks up the parent chain, so a key on an inner surface counts as a key on its
    // list.
    auto isIn = [watched](QWidget *w) {
        for (QObject *o = watched; o; o = o->parent())
            if (o == w)
                return true;
        return false;
    };
    if (key->key() == Qt::Key_Escape) {
        // Escape from any watched list goes through keyPressEvent and is consumed here.
        keyPressEvent(key);
        return true;
    }
    // Navigation between the three panes needs Ctrl or Alt; Shift+Down also works, but only in the
    // category list.
    bool held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (isIn(lst) && key->key() == Qt::Key_Down && (key->modifiers() & Qt::ShiftModifier))
        held = true;
    if (!held)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Down:
        if (isIn(lst) && lst1->ListCount() > 0) {
            lst1->setFocus();
            // Moving into the item list also runs its click, so a detail load is scheduled.
            lst1_Click();
            return true;
        }
        break;
    case Qt::Key_Up:
        if (isIn(lst1)) {
            lst->setFocus();
            return true;
        }
        break;
    case Qt::Key_Right:
        if (ucDet->ListCount() > 0) {
            ucDet->setFocus();
            return true;
        }
        break;
    case Qt::Key_Left:
        if (isIn(ucDet)) {
            // Leaving the details goes back to the item list, or to the categories when the item
            // list is empty or Variables is shown.
            if (lst1->ListCount() == 0 || category() == category::Variables)
                lst->setFocus();
            else
                lst1->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmChoose::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    // The window is kept at least 8200 by 5880 twips. Enlarging it raises a new resize event,
    // which does the layout, so this pass returns.
    const int w = std::max(width(), Px(8200));
    const int h = std::max(height(), Px(5880));
    if (w != width() || h != height()) {
        resize(w, h);
        return;
    }
    // The details pane fills the space to the right and bottom margins, at least 300 twips each
    // way. The lists take the height, and the actions combo is centred under the details pane.
    ucDet->resize(std::max(Px(300), w - ucDet->x() - Px(240)), std::max(Px(300), h - ucDet->y() - Px(800)));
    lst1->resize(lst1->width(), std::max(Px(300), h - lst1->y() - Px(500)));
    lst->resize(lst->width(), std::max(Px(300), h - lst->y() - Px(500)));
    cmbAct->move(ucDet->x() + (ucDet->width() - cmbAct->width()) / 2, h - Px(710));
}
