// Snapshot scenes of the editor control: SQL texts in the built-in and a user colour scheme, a selection, the
// textured mode for large fonts and the help viewer's script colouring.
#include "controls/editor/HostSettings.h"
#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/snapshot/Scenes.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// A T-SQL procedure with block and line comments, strings, variables and a system variable; the
// sql, schemes, dark, selection and menu scenes show it.
const char *const kTsql = R"(CREATE PROCEDURE dbo.GetOrders
    @CustomerId int,
    @From datetime = NULL
AS
/* Orders of one customer,
   newest first */
SET NOCOUNT ON
DECLARE @n int, @name varchar(40)
SELECT @name = c.Name FROM Customers c WITH (NOLOCK) WHERE c.Id = @CustomerId
IF @name IS NULL
BEGIN
    RAISERROR('Customer %d not found', 16, 1, @CustomerId)
    RETURN -1
END
SELECT o.Id, o.Placed, CONVERT(varchar(10), o.Placed, 104) AS Day,
       ISNULL(o.Total, 0) AS Total -- money, never NULL
FROM Orders o
WHERE o.CustomerId = @CustomerId AND (@From IS NULL OR o.Placed >= @From)
ORDER BY o.Placed DESC
SET @n = @@ROWCOUNT
PRINT 'Rows: ' + LTRIM(STR(@n))
)";

// A PL/SQL package body; the scenes that show it set bOra first.
const char *const kPlsql = R"(CREATE OR REPLACE PACKAGE BODY order_api AS
  -- totals of one customer
  FUNCTION customer_total(p_id IN NUMBER) RETURN NUMBER IS
    v_total NUMBER := 0;
  BEGIN
    SELECT NVL(SUM(o.total), 0) INTO v_total
      FROM orders o
     WHERE o.customer_id = p_id;
    RETURN v_total;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      RETURN 0;
  END;

  PROCEDURE close_order(p_id IN NUMBER) IS
  BEGIN
    /* only open orders */
    UPDATE orders SET status = 'CLOSED', closed = SYSDATE
     WHERE id = p_id AND status = 'OPEN';
    IF SQL%ROWCOUNT = 0 THEN
      RAISE_APPLICATION_ERROR(-20001, 'Order ' || TO_CHAR(p_id) || ' is not open');
    END IF;
    COMMIT;
  END close_order;
END order_api;
)";

// A scheme file as the colour-scheme editor writes it: one line per changed colour (entry, table, value).
const char *const kUserScheme = "0114939901\r\n" // background
                                "1114018798\r\n" // current line
                                "618421504\r\n"  // selection
                                "008616805\r\n"  // ordinary text
                                "1013798182\r\n" // keywords
                                "208533715\r\n"  // functions and variables
                                "3010002730\r\n" // strings
                                "4010592659\r\n" // line comments
                                "501461195\r\n"  // logical words
                                "6039301\r\n";   // block comments

ucEditor *makeEditor(const char *text, bool ora, int w = 760, int h = 470)
{
    // A workbench-build control; the size is in pixels, 760 x 470 unless the caller gives another.
    auto *e = new ucEditor(ControlBuild::Workbench);
    e->resize(w, h);
    // bOra is set before the text is assigned.
    e->bOra = ora;
    // The raw literals hold bare line feeds, and each one becomes CR LF before the text reaches
    // the control; because each literal ends with a newline, the text also ends with CR LF.
    e->Text(QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    return e;
}

// Loads the light scheme overlaid with kUserScheme, read through the control's own loader.
void applyUserScheme(ucEditor *e)
{
    // QTemporaryDir deletes its folder when it goes out of scope at the end of this function, so
    // ColorSchema has to read the file before then.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("ColorSch.def")));
    if (f.open(QIODevice::WriteOnly))
        f.write(kUserScheme);
    f.close();
    // The colour-scheme setting is a process-wide value, so it is saved here and restored below;
    // otherwise every later scene would also load the USER scheme.
    const QString oldSetting = editor::ColorSchemeSetting();
    // Points the program folder at the temporary folder that holds ColorSch.def, and clears it
    // again afterwards.
    ProgramFolder::setPath(dir.path());
    editor::SetColorSchemeSetting(QStringLiteral("USER"));
    // ColorSchema takes the flag by non-const reference, so it needs a variable.
    bool refresh = true;
    e->ColorSchema(1, refresh);
    editor::SetColorSchemeSetting(oldSetting);
    ProgramFolder::setPath(QString());
}

// Each registrar is a namespace-scope constant, so it is built during static initialisation; it
// pairs a scene name and caption with a factory that returns a new widget.
const scenes::Registrar sql(QStringLiteral("editor-sql"), QStringLiteral("code editor: a T-SQL procedure, light scheme"),
                            [] { return makeEditor(kTsql, false); });
const scenes::Registrar plsql(QStringLiteral("editor-plsql"),
                              QStringLiteral("code editor: a PL/SQL package body in Oracle mode, light scheme"),
                              [] { return makeEditor(kPlsql, true); });
const scenes::Registrar sqlUser(QStringLiteral("editor-schemes"),
                                QStringLiteral("code editor: the T-SQL procedure in a ColorSch.def scheme"), [] {
                                    ucEditor *e = makeEditor(kTsql, false);
                                    applyUserScheme(e);
                                    return e;
                                });
const scenes::Registrar plsqlUser(QStringLiteral("editor-schemes-plsql"),
                                  QStringLiteral("code editor: the PL/SQL package in a ColorSch.def scheme"), [] {
                                      ucEditor *e = makeEditor(kPlsql, true);
                                      applyUserScheme(e);
                                      return e;
                                  });
const scenes::Registrar dark(QStringLiteral("editor-dark"), QStringLiteral("code editor: the dark scheme"), [] {
    ucEditor *e = makeEditor(kTsql, false);
    bool refresh = true;
    // Scheme 2 is the dark scheme, according to this scene's caption.
    e->ColorSchema(2, refresh);
    return e;
});
const scenes::Registrar selection(QStringLiteral("editor-selection"),
                                  QStringLiteral("code editor: a selection over three lines and two marked lines"), [] {
                                      ucEditor *e = makeEditor(kTsql, false);
                                      e->SetStrPos(9);
                                      auto &s = e->State();
                                      s.SelStartLine = 9;
                                      s.SelStartCol = 8;
                                      s.SelEndLine = 11;
                                      s.SelEndCol = 6;
                                      for (int line : {17, 18})
                                          e->Lines().setState(line, e->Lines().state(line) | 0x100000);
                                      e->Redraw();
                                      e->PlaceCaret();
                                      return e;
                                  });
const scenes::Registrar menuScene(
    QStringLiteral("editor-menu"), QStringLiteral("code editor: the pop-up menu of a right click on dbo.Orders"), [] {
        auto *w = new QWidget;
        // The editor, 520 pixels wide, and a top-aligned label sit side by side in one row.
        auto *row = new QHBoxLayout(w);
        ucEditor *e = makeEditor(kTsql, false, 520, 470);
        e->setParent(w);
        row->addWidget(e);
        auto *shot = new QLabel(w);
        row->addWidget(shot, 0, Qt::AlignTop);
        // The popup is not shown; instead adjustSize lays the menu out and grab renders it into
        // the label, so the still snapshot contains the menu.
        e->Menu().ShowPopup = [shot](QMenu *m, const QPoint &) {
            m->adjustSize();
            shot->setPixmap(m->grab());
        };
        // The right click on "dbo.Orders" in the first line, through the surface's own mouse handlers.
        const double x = e->Surface()->TextWidth(QStringLiteral(" CREATE PROCEDURE dbo.Ge"));
        // Button 2 with no shift, at y 10 in the first row; a press followed by a release, as in a
        // real right click.
        e->SurfaceMouseDown(2, 0, x, 10);
        e->SurfaceMouseUp(2, 0, x, 10);
        // 800 pixels leave room to the right of the 520-pixel editor for the menu picture.
        w->resize(800, 480);
        return w;
    });
const scenes::Registrar textured(QStringLiteral("editor-textured"),
                                 QStringLiteral("code editor: 14 pt, drawn over the tiled texture"), [] {
                                     ucEditor *e = makeEditor(kPlsql, true);
                                     // The painter switches to the tiled texture for large fonts,
                                     // and this scene's caption records 14 pt as drawn over it.
                                     e->FontSize(14);
                                     return e;
                                 });
const scenes::Registrar script(QStringLiteral("editor-script"),
                               QStringLiteral("code editor, help viewer's build: a picture-show script"), [] {
                                   // The help-viewer build colours $ script commands, so the text
                                   // is one command per line, already joined with CR LF.
                                   auto *e = new ucEditor(ControlBuild::HelpViewer);
                                   e->resize(640, 300);
                                   e->Text(QStringLiteral(
                                       "$TIT A short show\r\n$REM first page\r\n$BACKGROUND sky.jpg\r\n"
                                       "$FONT Arial,14\r\n$COLOR=255 $MOVE 10,20\r\n$PIC=\"my picture.jpg\"\r\n"
                                       "$DELAY 3\r\n$GOTO start\r\n"));
                                   return e;
                               });

} // namespace
