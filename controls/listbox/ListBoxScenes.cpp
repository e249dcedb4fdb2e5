// Snapshot scenes of the list control: an outlined SQL text, a tree with icons, a grid with a header row and a
// file list.
#include "controls/ucListBox.h"
#include "platform/snapshot/Scenes.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Each list is a shown top-level window before its layout and text are set.
ucListBox *makeList(int width, int height)
{
    auto *list = new ucListBox();
    list->resize(width, height);
    list->show();
    return list;
}

// A small coloured square written to a file, so that the tree shows image-list icons.
QString iconFile(const QString &name, const QColor &colour)
{
    // Static, so the directory and its files outlive the call and stay readable when the list
    // loads them; each name gets its own file.
    static QTemporaryDir dir;
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRoundedRect(1, 2, 13, 11, 2, 2);
    // Painting must be finished before the image is saved.
    p.end();
    const QString path = dir.path() + u'/' + name;
    img.save(path);
    return path;
}

const scenes::Registrar sqlOutline(
    QStringLiteral("listbox-sql-outline"), QStringLiteral("List control: a SQL procedure outlined with levels and bold keywords"),
    [] {
        ucListBox *list = makeList(560, 360);
        list->sGrid(QStringLiteral("SQL"));
        list->Text(QStringList{
            QStringLiteral("::Procedure dbo.OrderTotals"),
            QStringLiteral("CREATE PROCEDURE dbo.OrderTotals @CustomerId int, @Total money OUTPUT"),
            QStringLiteral("AS"),
            QStringLiteral("BEGIN"),
            QStringLiteral("\t-- totals of one customer"),
            QStringLiteral("\tSELECT @Total = SUM(Quantity * Price)"),
            QStringLiteral("\tFROM dbo.OrderLines l"),
            QStringLiteral("\tINNER JOIN dbo.Orders o ON o.OrderId = l.OrderId"),
            QStringLiteral("\tWHERE o.CustomerId = @CustomerId"),
            QStringLiteral("\tIF @Total IS NULL"),
            QStringLiteral("\tBEGIN"),
            QStringLiteral("\t\tSET @Total = 0 /* no orders yet */"),
            QStringLiteral("\tEND"),
            QStringLiteral("\tRETURN 0"),
            QStringLiteral("END"),
            QStringLiteral("<HREF=Nelgar:OrderTotals.nlg /pic>Picture show of the procedure"),
        }.join(CrLf));
        list->SetStrPos(6);
        return list;
    });

const scenes::Registrar tree(
    QStringLiteral("listbox-tree"), QStringLiteral("List control: a tree with expander boxes, a folded group and a leaf"),
    [] {
        ucListBox *list = makeList(420, 300);
        list->sGrid(QStringLiteral("TREE"));
        // The number of leading "+" signs gives a line's depth in the tree.
        list->Text(QStringList{
            QStringLiteral("Sales [ICON=1]"),
            QStringLiteral("+Tables [ICON=2]"),
            QStringLiteral("++Customers [ICON=3]"),
            QStringLiteral("++Orders [ICON=3]"),
            QStringLiteral("+Procedures [ICON=2]"),
            QStringLiteral("++OrderTotals [ICON=4]"),
            QStringLiteral("+Views [ICON=2]"),
            QStringLiteral("++") + QString(QChar(3)) + QStringLiteral("vActiveCustomers"),
        }.join(CrLf));
        // Unfold the first two groups, as a user would.
        auto &lines = list->state().lines;
        for (int i = 3; i <= 6; ++i)
            lines.setWord(i, lines.word(i) & ~0x400);
        list->SetStrPos(4);
        return list;
    });

const scenes::Registrar icons(
    QStringLiteral("listbox-icons"), QStringLiteral("List control: lines with image-list icons, the star icon and a path line"),
    [] {
        ucListBox *list = makeList(420, 200);
        // AddIcon returns the key that the lines put between a pair of character 4.
        const int table = list->AddIcon(iconFile(QStringLiteral("table.png"), QColor(70, 130, 200)));
        const int proc = list->AddIcon(iconFile(QStringLiteral("proc.png"), QColor(200, 120, 40)));
        // The key "*" stands for the star icon rather than an added image.
        auto icon = [](const QString &key) { return QString(QChar(4)) + key + QChar(4); };
        list->sGrid(QStringLiteral("TEXT"));
        list->Text(QStringList{
            QStringLiteral("/\\: /home/user/Queries"),
            icon(QString::number(table)) + QStringLiteral("Customers"),
            icon(QString::number(table)) + QStringLiteral("Orders"),
            icon(QString::number(proc)) + QStringLiteral("OrderTotals"),
            icon(QStringLiteral("*")) + QStringLiteral("All objects"),
        }.join(CrLf));
        list->SetStrPos(2);
        return list;
    });

const scenes::Registrar grid(
    QStringLiteral("listbox-grid"), QStringLiteral("List control: a grid with a header row and a selected cell"), [] {
        ucListBox *list = makeList(520, 240);
        list->sGrid(QStringLiteral("\t2200,4200,5600"));
        // A character 7 first makes this row the header.
        list->Text(QStringList{
            QString(QChar(7)) + QStringLiteral("Column\tType\tLength\tNull"),
            QStringLiteral("CustomerId\tint\t4\tno"),
            QStringLiteral("Name\tnvarchar\t100\tno"),
            QStringLiteral("Email\tvarchar\t255\tyes"),
            QStringLiteral("CreatedAt\tdatetime\t8\t"),
        }.join(CrLf));
        // The focus goes to the drawing surface, not to the outer control.
        list->surface()->setFocus();
        return list;
    });

const scenes::Registrar fileList(
    QStringLiteral("listbox-file-list"), QStringLiteral("List control: a file list coloured by file kind"), [] {
        ucListBox *list = makeList(360, 220);
        list->sGrid(QStringLiteral("FILE"));
        list->Text(QStringList{
            QStringLiteral("/\\: /home/user/projects"),
            QStringLiteral("Backup.zip"),
            QStringLiteral("Holiday.jpeg"),
            QStringLiteral("Orders.sql"),
            QStringLiteral("Report.xls"),
            QStringLiteral("Setup.exe"),
            QStringLiteral("Show.q7m"),
            QStringLiteral("README"),
        }.join(CrLf));
        list->SetPocket(4, true);
        list->SetStrPos(3);
        return list;
    });

} // namespace
