// Snapshot scene of a wizard page: text boxes with their captions above and at the left, a box of several
// lines, a date box, a check box and option buttons, with Next, Previous, Cancel and the help button.
// A second scene holds every kind of list, combo and button a page line can make.
#include "platform/snapshot/Scenes.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/frmDlg.h"

#include <QPushButton>
#include <QWidget>

namespace {

using namespace orvane::pages;

const scenes::Registrar page(
    QStringLiteral("wizard-page"), QStringLiteral("wizard page: text boxes, captions, check and option boxes, buttons"), [] {
        PageRunState run;
        PageBuilder builder(run);
        builder.setTextWidth(&frmDlg::TextWidth);
        const BuiltPage built = builder.build(
            {QStringLiteral("FORM{"), QStringLiteral("Form ?=New procedure"),
             QStringLiteral("HELP Name the procedure and say what it does."), QStringLiteral("END HELP"),
             QStringLiteral("Text Name=ProcName,?=Procedure name:,len=40,default=dbo.GetOrders"),
             QStringLiteral("Text Name=Author,?LEFT=Author:,len=25,default=Ann"),
             QStringLiteral("Text Name=Purpose,?=What it does:,len=60,height=3,default=Lists the orders\x03of one customer"),
             QStringLiteral("Text Name=Since,?LEFT=Written on:,type=D,len=12,default=2026-12-13"),
             QStringLiteral("Check Name=WithGrant,?=Grant execute,default=1,len=20"),
             QStringLiteral("Radio Name=ToPublic,?=to public,default=true,len=20"),
             QStringLiteral("Radio Name=ToRole,?=to a role,y=up,x=2400,len=20"), QStringLiteral("}")});
        auto *dlg = new frmDlg(built, LayOutPage(built.pageRight, built.pageBottom, 9000), false);
        dlg->cmdPrev->setEnabled(true);
        return dlg;
    });

const scenes::Registrar pageControls(
    QStringLiteral("wizard-page-controls"),
    QStringLiteral("Wizard page: combo boxes (plain, numbered, locked), a list box, a rich list and page buttons"),
    [] {
        PageRunState run;
        PageBuilder builder(run);
        builder.setTextWidth(&frmDlg::TextWidth);
        const BuiltPage page = builder.build({
            QStringLiteral("Form ?=Page controls"),
            QStringLiteral("Combo Name=colour,?=Colour:,list=Red|Green|Blue,index=1,len=30"),
            QStringLiteral("Combo Name=size,?left=Size:,type=N,list=\"10=Small|20=Medium|30=Large\",index=2,len=15"),
            QStringLiteral("Combo Name=fixed,?=Locked:,list=Only this|Not that,enabled=F,backcolor=14,len=30"),
            QStringLiteral("List Name=days,?=Days:,list=Monday|Tuesday|Wednesday|Четверг,index=3,height=4,len=30"),
            QStringLiteral("mList Name=rows,?=Rows:,list=First row|Second row|Third row 🌿,index=1,height=4,len=40,withevents=T,x=3400,y=110"),
            QStringLiteral("Button Name=go,?=Go on,finish=T,y=3200,len=12"),
            QStringLiteral("Button Name=more,?=More…,withevents=T,backcolor=11,len=12,x=1500,y=up"),
            QStringLiteral("}"),
        });
        auto *dlg = new frmDlg(page, LayOutPage(page.pageRight, page.pageBottom, 9000), true);
        return static_cast<QWidget *>(dlg);
    });

} // namespace
