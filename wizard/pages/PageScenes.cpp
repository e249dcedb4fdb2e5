// Snapshot scene of a wizard page: text boxes with their captions above and at the left, a box of several
// lines, a date box, a check box and option buttons, with Next, Previous, Cancel and the help button.
// A second scene holds every kind of list, combo and button a page line can make; a third the decoration and
// choice kinds (a picture, labels, a link, separators, option buttons in two frames, check boxes, shapes and a
// command button); a fourth a page with its help text shown over it.
#include "platform/snapshot/Scenes.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/frmDlg.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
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

// A small picture of the scene's own, written where a snapshot can read it.
QString ScenePicture()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/talvo-scene-picture.png");
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 170));
    QPainter p(&picture);
    p.setBrush(QColor(250, 200, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(8, 8, 24, 24));
    p.end();
    picture.save(path);
    return path;
}

const scenes::Registrar pageKinds(
    QStringLiteral("wizard-page-kinds"),
    QStringLiteral("Wizard page: a picture, labels, a link, separators, option buttons in two frames, check boxes, shapes"),
    [] {
        PageRunState run;
        PageBuilder builder(run);
        builder.setTextWidth(&frmDlg::TextWidth);
        builder.setBoldTextWidth(&frmDlg::BoldTextWidth);
        const QString picture = ScenePicture();
        builder.setPicturePath([picture](const QString &line) {
            return line.contains(QLatin1String("picture="), Qt::CaseInsensitive) ? picture : QString();
        });
        const BuiltPage page = builder.build({
            QStringLiteral("Form ?=Script options"),
            QStringLiteral("Image picture=x.png,len=600,height=600,borderstyle=1"),
            QStringLiteral("Labe Name=Intro,?=Choose the objects and where the script goes.,bold=T,x=800,y=110"),
            QStringLiteral("Href Name=Guide,?=How the options work,x=800"),
            QStringLiteral("Labe Name=Note,?=Labels of several lines wrap their text inside the width they are given.,height=2,len=25,x=800,color=1"),
            QStringLiteral("Line y=900"),
            QStringLiteral("Frame Name=Objects,?=Objects,len=3000,height=1100,y=1100"),
            QStringLiteral("Option Name=Procs,?=Procedures,frame=Objects,default=T,x=150,y=300"),
            QStringLiteral("Option Name=Views,?=Views,frame=Objects,x=150"),
            QStringLiteral("Frame Name=Output,?=Output,len=3000,height=1100,x=3300,y=1100,bold=T,color=4"),
            QStringLiteral("Option Name=ToClip,?=Clipboard,frame=Output,default=T,x=150,y=300"),
            QStringLiteral("Option Name=ToFile,?=File,frame=Output,x=150"),
            QStringLiteral("Check Name=Drops,?=Drop before create,y=2350"),
            QStringLiteral("Check Name=Grants,?=Add GRANT statements,default=true,bold=T"),
            QStringLiteral("Shape Name=Sq,shape=1,color=12,len=500,height=400,x=4200,y=2350"),
            QStringLiteral("Shape Name=Ov,shape=2,backcolor=10,bold=T,len=900,height=400,x=4900,y=2350"),
            QStringLiteral("Shape Name=Rr,shape=4,color=9,len=900,height=400,x=5900,y=2350"),
            QStringLiteral("Command Name=Preview,?=Preview,len=12,y=3000"),
            QStringLiteral("}"),
        });
        auto *dlg = new frmDlg(page, LayOutPage(page.pageRight, page.pageBottom, 9000), true);
        return static_cast<QWidget *>(dlg);
    });

const scenes::Registrar pageHelp(
    QStringLiteral("wizard-page-help"), QStringLiteral("Wizard page with its help text shown over the page"), [] {
        PageRunState run;
        PageBuilder builder(run);
        builder.setTextWidth(&frmDlg::TextWidth);
        const BuiltPage page = builder.build({
            QStringLiteral("Form ?=Grant"),
            QStringLiteral("HELP The role receives EXECUTE on the new procedure."),
            QStringLiteral("Leave it empty to grant nothing; Esc closes this text."),
            QStringLiteral("END HELP"),
            QStringLiteral("Text Name=Role,?=Role:,len=30,default=public"),
            QStringLiteral("Check Name=WithGrant,?=Grant execute"),
            QStringLiteral("}"),
        });
        auto *dlg = new frmDlg(page, LayOutPage(page.pageRight, page.pageBottom, 9000), true);
        dlg->ShowHelp();
        return static_cast<QWidget *>(dlg);
    });

} // namespace
