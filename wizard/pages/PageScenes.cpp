// Snapshot scene of a wizard page holding every kind of list, combo and button a page line can make.
#include "platform/snapshot/Scenes.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/frmDlg.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

using namespace orvane::pages;

const scenes::Registrar pageControls(
    QStringLiteral("wizard-page-controls"),
    QStringLiteral("Wizard page: combo boxes (plain, numbered, locked), a list box, a rich list and page buttons"),
    [] {
        PageRunState run;
        PageBuilder builder(run);
        const QFontMetrics metrics{QFont()};
        builder.setTextWidth([metrics](const QString &text) { return double(metrics.horizontalAdvance(text)) * 15; });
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
