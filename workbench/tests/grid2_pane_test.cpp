// The statement makers and the compare of a real pane on a fresh sample server: INSERT statements of marked rows
// give the same rows back in an empty copy, UPDATE statements bring a table to the grid's values, the dialogs
// are answered through the modal seam, and the grid window pairs its grids for the compare.
#include "workbench/tests/grid_fixture.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSearch.h"
#include "workbench/tests/list_clicks.h"
#include "platform/system/Clipboard.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/grid/frmCompareDLG.h"
#include "workbench/grid/frmInsert.h"
#include "workbench/grid/frmUpdate.h"
#include "workbench/grid/ucDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTableView>

namespace {


// Converts a UTF-8 literal to a QString, which keeps the Cyrillic letters and the emoji (a
// surrogate pair in UTF-16) used in the test data intact.
QString L(const char *s)
{
    return QString::fromUtf8(s);
}

// Gives every test a Pets table of four rows and an empty PetsCopy with the same columns. The rows
// cover the quoting cases of the statement makers: a doubled apostrophe, a null Note, non-ASCII
// text with a surrogate pair, and an empty string.
class Grid2Pane : public GridFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first so that the side connection exists before any statement
        // runs.
        GridFixture::SetUp();
        // Both tables share one column list, so INSERT text made from Pets runs on PetsCopy once
        // only the table name is swapped.
        exec(L("create table Pets (ID int, Name nvarchar(40), Price money, Note varchar(30) null)"));
        exec(L("create table PetsCopy (ID int, Name nvarchar(40), Price money, Note varchar(30) null)"));
        exec(L("insert into Pets values (1, N'Ann', 10.5, 'a')"));
        exec(L("insert into Pets values (2, N'O''Neil', 0, null)"));
        exec(L("insert into Pets values (3, N'Ларс 😀', 1234.25, 'x, y')"));
        exec(L("insert into Pets values (4, N'Dee', 7, '')"));
    }

    // Runs a statement on the side connection and fails the test if the connection reports errors.
    // A failed ASSERT here leaves only this helper, and its message carries both the SQL and the
    // server's error text.
    void exec(const QString &sql)
    {
        side.Execute(sql);
        ASSERT_TRUE(side.Errors().isEmpty()) << sql.toStdString() << ": " << side.Errors().toStdString();
    }

    // The rows of a query as text, one line a row, NULL shown as <null>.
    QStringList rows(const QString &sql)
    {
        // Each row becomes its cells joined with '|', so whole result sets compare as string
        // lists. A closed recordset, as from a statement that returns no rows, gives an empty
        // list.
        QStringList out;
        ado::Recordset rs = side.Execute(sql);
        while (rs.State() == ado::adStateOpen && !rs.EOF_()) {
            QStringList cells;
            for (int c = 0; c < rs.Fields().Count(); ++c) {
                const QVariant v = rs.Fields(c).Value();
                // NULL becomes <null>, so the null Note of ID 2 stays distinct from the empty Note
                // of ID 4.
                cells << (v.isNull() ? QStringLiteral("<null>") : ado::ValueText(v));
            }
            out << cells.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }

    // Adds whole rows to the selection in the order given, without clearing what is already
    // selected. The makers keep this order, so marking {2, 0, 1} yields the statements for ID 3,
    // then ID 1, then ID 2.
    void mark(ucGrid &pane, const QList<int> &order)
    {
        QItemSelectionModel *sel = pane.dtGrid()->selectionModel();
        for (int r : order)
            sel->select(pane.Model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void answerInsert(bool walk, bool noFirst = false, bool commented = false)
    {
        script->onForm = [=](QWidget *w) {
            auto *f = qobject_cast<frmInsert *>(w);
            // EXPECT rather than ASSERT, because the lambda must return an int. For any other form
            // it returns 0, which is not QDialog::Accepted.
            EXPECT_NE(f, nullptr);
            if (!f)
                return 0;
            f->chkRows->setChecked(walk);
            f->chkCols->setChecked(noFirst);
            f->chkLand->setChecked(commented);
            return int(QDialog::Accepted);
        };
    }
};

} // namespace

TEST_F(Grid2Pane, InsertStatementsOfMarkedRowsRefillAnEmptyCopy)
{
    auto pane = makePane();
    pane->RunQuery(L("select * from Pets"), true);
    ASSERT_EQ(pane->Model()->rowCount(), 4);
    // Rows 2, 0 and 1 are IDs 3, 1 and 2. ID 4 stays unmarked, so the copy should end up with
    // exactly the rows whose ID is below 4.
    mark(*pane, {2, 0, 1});
    answerInsert(true);
    // Item 3 of the pane menu is the one that opens frmInsert, as the prompt checked next shows.
    qint32 menu = 3;
    pane->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("INSERT statements placed into ClipBoard."));
    QString text = sys::ClipboardText();
    // The marked order: Ларс, then Ann, then O'Neil; the first statement carries the identity lines.
    EXPECT_TRUE(text.startsWith(CRLF + CRLF + L("-- SET IDENTITY_INSERT Pets ON") + CRLF + CRLF
                                + L("  Insert into Pets (ID, Name, Price, Note)") + CRLF + L(" Values (3, N'Ларс 😀', 1234.25, 'x, y')  ")))
        << text.toStdString();
    // Ann coming before O'Neil shows the marking order holds past the first statement too.
    EXPECT_LT(text.indexOf(L("N'Ann'")), text.indexOf(L("N'O''Neil'")));
    // The null Note is written as a bare Null, and the apostrophe in the name is doubled.
    EXPECT_TRUE(text.contains(L(" Values (2, N'O''Neil', 0, Null)  ")));
    // Only "Insert into Pets " is replaced. The IDENTITY_INSERT line still names Pets, but it sits
    // behind "--", so the script runs on PetsCopy as is.
    exec(text.replace(L("Insert into Pets "), L("Insert into PetsCopy ")));
    EXPECT_EQ(rows(L("select * from PetsCopy order by ID")), rows(L("select * from Pets where ID < 4 order by ID")));
    // After a walk over the marked rows the grid stands on the last of them.
    EXPECT_EQ(pane->dtGrid()->currentIndex().row(), 1);

    // Cancel makes nothing; "Making from current row" unchecked appends the current row to the SQL text.
    script->onForm = [](QWidget *) { return int(QDialog::Rejected); };
    // Seeds the clipboard so that a cancelled dialog can be seen to leave it untouched.
    sys::SetClipboardText(L("before"));
    pane->ofMenu(menu);
    EXPECT_EQ(sys::ClipboardText(), L("before"));
    // Selection is cleared both before and after moving the current index, because setCurrentIndex
    // can select the row through the view's selection command. The maker is thus left with no
    // marked rows, only current row 3 (Dee).
    pane->dtGrid()->clearSelection();
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(3, 0));
    pane->dtGrid()->clearSelection();
    answerInsert(false, true, true);
    // A known SQL text lets the appended statement be checked exactly.
    pane->txtSql()->Text(L("select * from Pets"));
    pane->ofMenu(menu);
    // The SQL box ends its text with a line break of its own.
    EXPECT_EQ(pane->Text(), L("select * from Pets") + CRLF + CRLF + CRLF + L("/*  Insert into Pets (Name, Price, Note)") + CRLF
                                + L(" Values (N'Dee', 7, '')  */") + CRLF);
    // When the statement goes into the SQL text, the clipboard keeps its seeded value.
    EXPECT_EQ(sys::ClipboardText(), L("before"));
}

TEST_F(Grid2Pane, DatesAndDecimalsSurviveTheRoundTrip)
{
    // The three columns cover the date form, a bare decimal and a quoted bigint, as the checks
    // below state.
    exec(L("create table Stamps (ID int, At datetime, Amount decimal(12,4), Big bigint)"));
    exec(L("create table StampsCopy (ID int, At datetime, Amount decimal(12,4), Big bigint)"));
    exec(L("insert into Stamps values (1, '2002-08-25 10:30:00', 12.5, 9000000000)"));
    // Row 2 has nulls in every optional column and a decimal at its smallest step, -0.0001 at
    // scale 4.
    exec(L("insert into Stamps values (2, null, -0.0001, null)"));
    auto pane = makePane();
    pane->RunQuery(L("select * from Stamps"), true);
    // No rows are marked here, yet statements come out for both rows, as the two checks below
    // show.
    answerInsert(true);
    qint32 menu = 3;
    pane->ofMenu(menu);
    QString text = sys::ClipboardText();
    // The server's decimal is adNumeric (bare); bigint is quoted.
    EXPECT_TRUE(text.contains(L(" Values (1, '2002-08-25T10:30:00.000', 12.5, '9000000000')  "))) << text.toStdString();
    EXPECT_TRUE(text.contains(L(" Values (2, Null, -0.0001, Null)  ")));
    exec(text.replace(L("Insert into Stamps "), L("Insert into StampsCopy ")));
    // The copy refilled from the clipboard must match the source, date, scale and bigint included.
    EXPECT_EQ(rows(L("select * from StampsCopy order by ID")), rows(L("select * from Stamps order by ID")));
}

// Every type the makers write, on month-first, day-first and locale-free locales: the INSERT statements and the
// UPDATE statements made from the grid's rows store the same values back, whatever the grid shows for them.
TEST_F(Grid2Pane, StatementsStoreTheSameValuesBackOnEveryLocale)
{
    // The columns take one of each type the makers write: bit, datetime, varbinary, nvarchar,
    // varchar, decimal, money and float. The table name holds a blank, so it must stay bracketed
    // in every statement.
    const QString columns = L("(ID int, Flag bit, At datetime, Bytes varbinary(8), Name nvarchar(40), Note varchar(40), "
                              "Amount decimal(12,4), Price money, Ratio float)");
    exec(L("create table [Two Words] ") + columns);
    exec(L("create table [Two Words Copy] ") + columns);
    // The millisecond .123 checks the date keeps its precision, and 0x00FF10 starts with a zero
    // byte that must not be dropped.
    exec(L("insert into [Two Words] values (1, 1, '2050-03-04 10:30:15.123', 0x00FF10, N'Ларс 😀', 'O''Neil', 12.5, "
           "10.25, 0.5)"));
    // The date .997 is a value datetime stores exactly, because its milliseconds end in 0, 3 or 7.
    // Row 2 also holds empty strings, zero and negative numbers.
    exec(L("insert into [Two Words] values (2, 0, '1999-12-31 23:59:59.997', 0x41, N'', '', -0.0001, 0, -1.5)"));
    // Every column except ID is null, so the INSERT statement must write Null and the UPDATE
    // statements must restore NULL over the spoiled values.
    exec(L("insert into [Two Words] values (3, null, null, null, null, null, null, null, null)"));
    // Day 5 and month 8 are both 12 or less, so swapping day and month would still be a valid
    // date, and the compare would catch the swap.
    exec(L("insert into [Two Words] values (4, 1, '2002-08-05 00:00:00', 0x00, N'a''b', 'x, y', 0, 1, 2)"));
    // The stored values to the millisecond and the byte, not as a locale shows them.
    auto stored = [&](const QString &sql) {
        QStringList out;
        ado::Recordset rs = side.Execute(sql);
        while (rs.State() == ado::adStateOpen && !rs.EOF_()) {
            QStringList cells;
            for (int c = 0; c < rs.Fields().Count(); ++c) {
                const QVariant v = rs.Fields(c).Value();
                // A null is checked before the type. Dates go to the millisecond and bytes to hex.
                // Every other value carries its type name, so for example 12.5 as a decimal and
                // 12.5 as a double would not compare equal.
                if (v.isNull())
                    cells << L("<null>");
                else if (v.typeId() == QMetaType::QDateTime)
                    cells << v.toDateTime().toString(L("yyyy-MM-dd HH:mm:ss.zzz"));
                else if (v.typeId() == QMetaType::QByteArray)
                    cells << QString::fromLatin1(v.toByteArray().toHex());
                else
                    cells << QString::fromLatin1(v.typeName()) + L(":") + v.toString();
            }
            out << cells.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    };
    const QString all = L("select * from [Two Words Copy] order by ID");
    const QStringList original = stored(L("select * from [Two Words] order by ID"));
    // Four rows, so that a failed copy cannot pass by comparing two empty lists.
    ASSERT_EQ(original.size(), 4);

    // Pairs each locale with the start of the grid's text for 4 March 2050 under that locale. This
    // proves the grid really follows the locale, while the statements below do not.
    struct LocaleCase {
        QLocale locale;
        const char *shown; // how the grid shows 4 March 2050, 10:30:15
    } locales[] = {
        {QLocale::c(), "2050-03-04 10:30:15"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/4/50"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "04/03/2050"},
        {QLocale(QLocale::German, QLocale::Germany), "04.03.50"},
        {QLocale(QLocale::Russian, QLocale::Russia), "04.03.2050"},
    };
    // The destructor puts the default locale back even if an ASSERT ends the test body early.
    struct RestoreLocale {
        QLocale saved;
        ~RestoreLocale() { QLocale::setDefault(saved); }
    } restore;
    for (const LocaleCase &lc : locales) {
        const std::string name = lc.locale.name().toStdString();
        // The default locale is set before the pane is made, so the new grid formats its cells
        // with it.
        QLocale::setDefault(lc.locale);
        // The copy is emptied on each pass, so the compare sees only the rows inserted under this
        // locale.
        exec(L("delete from [Two Words Copy]"));
        auto pane = makePane();
        pane->RunQuery(L("select * from [Two Words]"), true);
        ASSERT_EQ(pane->Model()->rowCount(), 4) << name;
        // The grid shows the user's locale...
        EXPECT_TRUE(pane->Model()->index(0, 2).data().toString().startsWith(L(lc.shown)))
            << name << ": " << pane->Model()->index(0, 2).data().toString().toStdString();

        // ...the statements do not: one form of each value, whatever the locale.
        answerInsert(true);
        qint32 menu = 3;
        pane->ofMenu(menu);
        QString text = sys::ClipboardText();
        // The bracketed table name keeps its brackets in the column list line.
        EXPECT_TRUE(text.contains(L("  Insert into [Two Words] (ID, Flag, At, Bytes, Name, Note, Amount, Price, Ratio)")))
            << name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(L(" Values (1, 1, '2050-03-04T10:30:15.123', 0x00FF10, N'Ларс 😀', 'O''Neil', 12.5, "
                                    "10.25, 0.5)  ")))
            << name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(L(" Values (2, 0, '1999-12-31T23:59:59.997', 0x41, N'', '', -0.0001, 0, -1.5)  ")))
            << name;
        EXPECT_TRUE(text.contains(L(" Values (3, Null, Null, Null, Null, Null, Null, Null, Null)  "))) << name;
        // Only the table name changes. Running the text refills the copy, and the stored values
        // must equal the originals to the millisecond and the byte.
        exec(text.replace(L("Insert into [Two Words] "), L("Insert into [Two Words Copy] ")));
        EXPECT_EQ(stored(all), original) << name;

        // UPDATE statements of every row, for each kind of column: the copy's values are spoiled first, and the
        // statements bring them back, day and month in place.
        for (const char *column : {"At", "Flag", "Bytes", "Name", "Ratio"}) {
            // Spoils the five checked columns in every row, including the all-null row 3, so each
            // UPDATE must truly write its value back. The date 2001-02-03 would itself look
            // different if day and month were swapped.
            exec(L("update [Two Words Copy] set Flag = 0, At = '2001-02-03', Bytes = 0x99, Name = N'spoilt', "
                   "Ratio = 42"));
            // Current row 0 with nothing marked, yet four statements are expected, one for each
            // grid row.
            pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 0));
            pane->dtGrid()->clearSelection();
            // The argument is built from parts separated by a zero character: the table, the set
            // column followed by a marker, and the key ID followed by a dot. The marker is a quote
            // for the date and text columns and a dot for the rest.
            const QChar zero(0);
            const QString quote = QString::fromLatin1(column) == L("At") || QString::fromLatin1(column) == L("Name")
                                      ? L("'")
                                      : L(".");
            pane->MakeUpdateRows(L("[Two Words Copy]") + zero + L(column) + quote + zero + L("ID.") + zero);
            const QString updates = sys::ClipboardText();
            // One UPDATE for each of the four grid rows.
            EXPECT_EQ(updates.count(L("UPDATE [Two Words Copy] SET ")), 4) << name << " " << column;
            exec(updates);
            // Only the updated column is compared, per column, between the copy and the source.
            EXPECT_EQ(stored(L("select ") + L(column) + L(" from [Two Words Copy] order by ID")),
                      stored(L("select ") + L(column) + L(" from [Two Words] order by ID")))
                << name << " " << column << ": " << updates.toStdString();
        }
    }
}

TEST_F(Grid2Pane, OfInsServesTheCompareAndHiddenColumnsStayOut)
{
    auto pane = makePane();
    // Two rows and two columns, so the exact outputs below stay short.
    pane->RunQuery(L("select ID, Name from Pets where ID in (1, 2)"), true);
    // Mode 2 returns the rows as comma-separated values. Each row ends with character 1 and CRLF,
    // and InsText is left empty.
    qint32 mode = 2;
    EXPECT_EQ(pane->of_Ins(mode), L("1, Ann") + QChar(1) + CRLF + L("2, O'Neil") + QChar(1) + CRLF);
    EXPECT_TRUE(pane->InsText.isEmpty());
    mode = 0;
    // Mode 0 makes full statements, each followed by "-- GO", with no IDENTITY_INSERT lines,
    // unlike the menu path in the first test.
    const QString statements = pane->of_Ins(mode);
    EXPECT_EQ(statements.count(L("-- GO")), 2);
    EXPECT_FALSE(statements.contains(L("IDENTITY_INSERT")));
    // The table name keeps the blank that ended it in the query.
    EXPECT_TRUE(statements.contains(L("  Insert into Pets  (ID, Name)") + CRLF + L(" Values (2, N'O''Neil')  ")));
    // Mode 1 leaves out the first column, ID.
    mode = 1;
    EXPECT_TRUE(pane->of_Ins(mode).contains(L("  Insert into Pets  (Name)") + CRLF + L(" Values (N'Ann')  ")));
    // Once Name is hidden, mode 0 writes only the ID column, still one statement for each row.
    pane->dtGrid()->setColumnHidden(1, true);
    mode = 0;
    EXPECT_EQ(pane->of_Ins(mode).count(L("  Insert into Pets  (ID)")), 2);
    mode = 3; // the current column is taken even when hidden
    // The current column is Name, which is hidden since the step before.
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    EXPECT_EQ(pane->of_Ins(mode), L("Ann") + QChar(1) + CRLF + L("O'Neil") + QChar(1) + CRLF);
}

TEST_F(Grid2Pane, UpdateStatementsFromAChangedGridBringTheTableToItsValues)
{
    // PetsNew shares IDs 1 to 3 with Pets. The statements are aimed at Pets by renaming the table
    // in the dialog, so Pets takes PetsNew's names.
    exec(L("create table PetsNew (ID int, Name nvarchar(40))"));
    exec(L("insert into PetsNew values (1, N'Анна')"));
    exec(L("insert into PetsNew values (2, N'O''Hara')"));
    exec(L("insert into PetsNew values (3, null)"));
    auto pane = makePane();
    pane->RunQuery(L("select * from PetsNew"), true);
    QString statement;
    // The dialog first shows the table taken from the query. The handler retargets it to Pets,
    // picks Name as the set column and ID as the key, and checks that the value boxes show current
    // row 0.
    script->onForm = [&](QWidget *w) {
        auto *f = qobject_cast<frmUpdate *>(w);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        EXPECT_EQ(f->txtTbl->text(), L("PetsNew"));
        f->txtTbl->setText(L("Pets"));
        // In PetsNew's column order, index 1 is Name and index 0 is ID.
        f->cmbSet->setCurrentIndex(1);
        f->cmbID->setCurrentIndex(0);
        EXPECT_EQ(f->txtSet->text(), L("N'Анна'"));
        EXPECT_EQ(f->txtID->text(), L("1"));
        f->chkRows->setChecked(true);
        EXPECT_TRUE(f->cmdOk->isEnabled());
        // The click runs the dialog's own OK handling before the seam reports Accepted.
        f->cmdOk->click();
        return int(QDialog::Accepted);
    };
    // Item 4 of the pane menu opens frmUpdate.
    qint32 menu = 4;
    pane->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("UPDATE statements placed into ClipBoard."));
    const QString text = sys::ClipboardText();
    // One line for each row: the apostrophe is doubled, the N prefix is kept, and the null name
    // becomes NULL.
    EXPECT_EQ(text, L("UPDATE Pets SET Name=N'Анна' WHERE ID=1") + CRLF + L("UPDATE Pets SET Name=N'O''Hara' WHERE ID=2") + CRLF
                        + L("UPDATE Pets SET Name=NULL WHERE ID=3") + CRLF);
    exec(text);
    // After running the statements, Pets' IDs 1 to 3 carry PetsNew's names.
    EXPECT_EQ(rows(L("select ID, Name from Pets where ID < 4 order by ID")), rows(L("select * from PetsNew order by ID")));
}

TEST_F(Grid2Pane, UpdateDialogRunsItsOneStatementAndKeepsTheChoice)
{
    auto pane = makePane();
    pane->RunQuery(L("select * from Pets"), true);
    // Current row 1 (ID 2) with nothing marked, so the dialog works on that single row.
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(1, 0));
    pane->dtGrid()->clearSelection();
    // Holds the last choice as table|set column|key column. The same form is read back after the
    // dialog changes it.
    pane->sSave = L("Pets|Note|ID");
    script->onForm = [&](QWidget *w) {
        auto *f = qobject_cast<frmUpdate *>(w);
        if (!f)
            return 0;
        // The saved choice is preselected for the same table; the values are the current row's.
        EXPECT_EQ(f->cmbSet->currentText(), L("Note"));
        EXPECT_EQ(f->txtID->text(), L("2"));
        EXPECT_FALSE(f->cmdOk->isEnabled()); // until something changes
        EXPECT_TRUE(f->chkClip->isChecked());
        // With chkClip cleared, the statement runs on the server, as the select below shows. The
        // clipboard still receives its text.
        f->chkClip->setChecked(false);
        f->cmbSet->setCurrentIndex(1);
        f->txtSet->setText(L("'Zed'"));
        f->cmdOk->click();
        return int(QDialog::Accepted);
    };
    qint32 menu = 4;
    pane->ofMenu(menu);
    // The new set column is saved for the next time.
    EXPECT_EQ(pane->sSave, L("Pets|Name|ID"));
    EXPECT_EQ(rows(L("select Name from Pets where ID = 2")), QStringList{L("Zed")});
    EXPECT_EQ(sys::ClipboardText(), L("Update Pets") + CRLF + L("Set Name = 'Zed'") + CRLF + L("Where ID = 2"));
    // A statement without " into " has no table.
    frmUpdate form;
    // Display returns an empty string for a statement without a table and prompts once.
    EXPECT_EQ(form.Display(L("select 1"), QString()), QString());
    EXPECT_EQ(script->lastPrompt(), L("Undefined table name."));
}

TEST_F(Grid2Pane, SearchRequestWalksTheCurrentColumn)
{
    auto pane = makePane();
    pane->RunQuery(L("select * from Pets"), true);
    // The search runs over the current column, Name, starting from row 0.
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    // The text placed in InsText before MakeInserts acts as a request. This one leaves the caret
    // on row 1 (O'Neil) and replaces InsText with the found value and that row's values.
    pane->InsText = L("3/o'");
    pane->MakeInserts();
    EXPECT_EQ(pane->InsText, L("::'O''Neil'") + CRLF + L("2, 'O''Neil', 0, Null") + CRLF);
    EXPECT_EQ(pane->dtGrid()->currentIndex().row(), 1);
    pane->InsText = L("2NOT NUM");
    pane->MakeInserts();
    // The "2NOT NUM" request returns four found entries, each beginning with "::".
    EXPECT_EQ(pane->InsText.count(L("::")), 4);
}

TEST_F(Grid2Pane, GridWindowPairsGridsOneAndTwoForTheCompare)
{
    ucDBGrid w;
    // The window is started, sized and shown, so its tabs can be switched like a user would.
    w.Start();
    w.resize(900, 700);
    w.show();
    w.Pane(1)->RunQuery(L("select * from Pets"), true);
    // A pane takes the window's connection when its tab is first shown.
    w.sTab()->setCurrentIndex(1);
    w.sTab()->setCurrentIndex(2);
    w.sTab()->setCurrentIndex(0);
    // Grid 1 keeps what it read; the table changes before grid 2 reads it.
    exec(L("update Pets set Price = 11 where ID = 1"));
    w.Pane(2)->RunQuery(L("select * from Pets"), true);
    ASSERT_EQ(w.Pane(2)->Model()->rowCount(), 4);
    // Answers the next compare dialog by checking the given option. Option 0 makes statements that
    // bring the table to grid 1's values, and option 2 only checks equality.
    auto chooseMode = [&](int option) {
        script->onForm = [option](QWidget *f) {
            auto *d = qobject_cast<frmCompareDLG *>(f);
            if (!d)
                return 0;
            d->opt[option]->setChecked(true);
            return int(QDialog::Accepted);
        };
    };
    chooseMode(0);
    // Item 9 of the pane menu starts the compare between grids 1 and 2.
    qint32 menu = 9;
    w.Pane(1)->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("Statements placed into ClipBoard."));
    // Grid 1 still holds Price 10.5, read before the update, so the statement brings the table
    // back to it.
    EXPECT_EQ(sys::ClipboardText(), L("Update Pets set Price=10.5") + CRLF + L("Where ID=1") + CRLF + L("-- GO") + CRLF);
    // After the compare, the window's tab index is 1.
    EXPECT_EQ(w.sTab()->currentIndex(), 1);

    exec(L("update Pets set Price = 10.5 where ID = 1"));
    // The table is restored and read in reverse ID order. Being found equal shows that row order
    // does not matter.
    w.Pane(2)->RunQuery(L("select * from Pets order by ID desc"), true);
    chooseMode(2);
    w.Pane(1)->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("Successfull result. Data is equal."));

    // The third grid has no partner.
    w.Pane(3)->RunQuery(L("select * from Pets"), true);
    // Grid 3 starts the compare but has no partner grid, so only the not-found prompt appears.
    w.Pane(3)->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("Data not found. Make select into Grid1 and Grid2 to compare."));

    // Cancel in the dialog does nothing.
    const size_t before = script->records.size();
    script->onForm = [](QWidget *) { return int(QDialog::Rejected); };
    w.Pane(1)->ofMenu(menu);
    EXPECT_EQ(script->records.size(), before + 1);
}

TEST_F(Grid2Pane, WithoutAPartnerTheRowsTravelThroughTheClipboard)
{
    ucDBGrid w;
    w.Start();
    w.resize(900, 700);
    w.show();
    // Only grid 1 has rows, so the compare offers the clipboard path.
    w.Pane(1)->RunQuery(L("select * from Pets"), true);
    QStringList menuLines;
    // The compare dialog asks for value lists; the menu then picks the given line.
    auto answer = [&](int pick) {
        // PickMenuLine answers the compare dialog with the given handler, collects the lines of
        // the menu that follows into menuLines, and picks the line numbered pick. Here 1 is the
        // save line and 2 the get line.
        script->onForm = PickMenuLine(pick, &menuLines, [](QWidget *f) {
            auto *d = qobject_cast<frmCompareDLG *>(f);
            EXPECT_NE(d, nullptr);
            if (!d)
                return 0;
            d->opt[2]->setChecked(true);
            return int(QDialog::Accepted);
        });
    };
    // Grid 2 has no rows: save grid 1's rows.
    answer(1);
    qint32 menu = 9;
    w.Pane(1)->ofMenu(menu);
    EXPECT_EQ(menuLines.mid(0, 3), (QStringList{L("Save current Grid records into ClipBoard."), L("Get records from ClipBoard."), L("Cancel")}));
    EXPECT_EQ(script->lastPrompt(), L("Records placed into ClipBoard"));
    // The rows go out in the same value form as mode 2 of of_Ins: comma-separated, each ending
    // with character 1 and CRLF.
    EXPECT_TRUE(sys::ClipboardText().startsWith(L("1, Ann, 10.5, a") + QChar(1) + CRLF));

    // Later, another grid whose partner is empty compares against them.
    exec(L("delete from Pets where ID = 4"));
    exec(L("insert into Pets values (9, N'New', 1, null)"));
    w.Pane(2)->RunQuery(L("select * from Pets"), true);
    // Grid 1 reads no rows, so grid 2's partner is empty and the menu offers the clipboard.
    w.Pane(1)->RunQuery(L("select * from Pets where ID < 0"), true);
    answer(2);
    w.Pane(2)->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("INSERT statements placed into ClipBoard."));
    // Rows only in grid 2 come first, then a separator, then rows only in the clipboard. Dee's
    // empty Note leaves the line ending in ", ".
    EXPECT_EQ(sys::ClipboardText(), L("9, New, 1, Null") + CRLF + CRLF + L("-- Grid2 -> Grid1") + CRLF + CRLF + L("4, Dee, 7, ") + CRLF);

    // A clipboard without rows: nothing to compare.
    sys::SetClipboardText(L("x"));
    w.Pane(2)->ofMenu(menu);
    EXPECT_EQ(script->lastPrompt(), L("Data not found. Make select into Grid1 and Grid2 to compare."));
    RURereza::UnloadMenu(true);
}

// The part of a look-up item before its hidden position.
QString ItemTitle(const QString &item)
{
    // Cuts at the first run of 200 blanks followed by character 1. If there is none, indexOf gives
    // -1, and left(-1) returns the whole item.
    return item.left(item.indexOf(QString(200, QLatin1Char(' ')) + QChar(1)));
}

// The list box counts its lines from 1 up to ListCount.
QStringList ListLines(const ucListBox *list)
{
    QStringList out;
    for (int i = 1; i <= list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

TEST_F(Grid2Pane, FindInPaneShowsTheFoundRowsInTheLookUpDialog)
{
    auto pane = makePane();
    pane->RunQuery(L("select * from Pets"), true);
    // The current cell is row 3, column Name, so the search below runs over names.
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(3, 1));
    pane->txtSql()->Text(L("select * from Pets"));
    QStringList entries;
    QStringList detail;
    QString proposal;
    // FindInPane shows two forms in turn, first frmSearch and then the frmMsDet look-up, and the
    // handler answers each one.
    script->onForm = [&](QWidget *f) {
        // Showing the form and processing events lets it accept the simulated key and mouse input.
        f->show();
        QApplication::processEvents();
        if (auto *s = qobject_cast<frmSearch *>(f)) {
            // Records the text the search box was filled with from FindInPane's argument.
            proposal = s->txtSearch->currentText();
            QTest::keyClick(s->txtSearch->lineEdit(), Qt::Key_End);
            // Appends "/" to the proposal, giving "n/", which is also what the search history
            // records.
            QTest::keyClicks(s->txtSearch->lineEdit(), L("/"));
            listclicks::ClickMark(s->optFRow); // from the first row
            QTest::mouseClick(s->cmdOk, Qt::LeftButton);
            // The OK click has already closed the form through its own handling, so the return
            // value is not used as the answer.
            return 0;
        }
        auto *d = qobject_cast<frmMsDet *>(f);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_EQ(d->windowTitle(), L("LookUp Dialog"));
        for (const QString &item : ListLines(d->ucMast))
            entries << ItemTitle(item);
        detail = ListLines(d->ucDet);
        listclicks::DoubleClickLine(d->ucDet, 2); // the row's line: the caret goes there
        return 0;
    };
    pane->FindInPane(L("n"));
    EXPECT_EQ(proposal, L("n"));
    EXPECT_EQ(detail, (QStringList{L("::'Ann'"), L("1, 'Ann', 10.5, 'a'")}));
    // Names ending in n: Ann only; "O'Neil" and the others do not.
    EXPECT_EQ(entries, QStringList{L("::'Ann'")});
    EXPECT_EQ(pane->txtSql()->SelStart(), 1 + 9);
    EXPECT_TRUE(pane->InsText.isEmpty());
    // The search text is kept in the history followed by CRLF.
    EXPECT_EQ(RURereza::SearchHistory, L("n/\r\n"));

    // Kind 3 stops on the found row and shows no list.
    script->onForm = [](QWidget *f) {
        auto *s = qobject_cast<frmSearch *>(f);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        // Replaces the proposed text entirely.
        s->txtSearch->setEditText(L("/ла"));
        EXPECT_TRUE(s->optCRow->isChecked()); // the current row is the start
        QTest::mouseClick(s->cmdOk, Qt::LeftButton);
        return 0;
    };
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    // Counts shown forms, so that each later call is seen to open exactly one form and no look-up.
    const int forms = script->count(L("Form"));
    pane->FindInPane(QString());
    EXPECT_EQ(script->count(L("Form")), forms + 1);
    // The search starts from row 0 and stops on row 2.
    EXPECT_EQ(pane->dtGrid()->currentIndex().row(), 2);

    // Cancel searches nothing.
    script->onForm = [](QWidget *f) {
        if (auto *s = qobject_cast<frmSearch *>(f))
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
        return 0;
    };
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    pane->FindInPane(L("Dee"));
    EXPECT_EQ(script->count(L("Form")), forms + 2);
    // After a cancel, the current row stays at 0.
    EXPECT_EQ(pane->dtGrid()->currentIndex().row(), 0);
}
