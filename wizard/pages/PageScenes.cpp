// Snapshot scene of a wizard page: text boxes with their captions above and at the left, a box of several
// lines, a date box, a check box and option buttons, with Next, Previous, Cancel and the help button.
#include "platform/snapshot/Scenes.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/frmDlg.h"

#include <QPushButton>

namespace {

const scenes::Registrar page(
    QStringLiteral("wizard-page"), QStringLiteral("wizard page: text boxes, captions, check and option boxes, buttons"), [] {
        orvane::pages::PageRunState run;
        orvane::pages::PageBuilder builder(run);
        builder.setTextWidth(&orvane::pages::frmDlg::TextWidth);
        const orvane::pages::BuiltPage built = builder.build(
            {QStringLiteral("FORM{"), QStringLiteral("Form ?=New procedure"),
             QStringLiteral("HELP Name the procedure and say what it does."), QStringLiteral("END HELP"),
             QStringLiteral("Text Name=ProcName,?=Procedure name:,len=40,default=dbo.GetOrders"),
             QStringLiteral("Text Name=Author,?LEFT=Author:,len=25,default=Ann"),
             QStringLiteral("Text Name=Purpose,?=What it does:,len=60,height=3,default=Lists the orders\x03of one customer"),
             QStringLiteral("Text Name=Since,?LEFT=Written on:,type=D,len=12,default=2026-12-13"),
             QStringLiteral("Check Name=WithGrant,?=Grant execute,default=1,len=20"),
             QStringLiteral("Radio Name=ToPublic,?=to public,default=true,len=20"),
             QStringLiteral("Radio Name=ToRole,?=to a role,y=up,x=2400,len=20"), QStringLiteral("}")});
        auto *dlg = new orvane::pages::frmDlg(built, orvane::pages::LayOutPage(built.pageRight, built.pageBottom, 9000), false);
        dlg->cmdPrev->setEnabled(true);
        return dlg;
    });

} // namespace
