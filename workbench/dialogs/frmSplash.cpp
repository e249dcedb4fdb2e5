/*
 * Builds a frameless about window: a drawn logo and twip-sized labels inside one boxed frame, with
 * the texts filled by Form_Load according to the variant chosen at construction. The workbench
 * variant adds a read-only connection line, shown only when both a server and a connect string are
 * set. The viewer variant instead adds a Menu button, which passes the text kept by Display to the
 * picker given through setMenuPicker. A key press, or a mouse press on the frame, the logo or any
 * label, hides the window.
 */
#include "workbench/dialogs/frmSplash.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/shell/RURereza.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>

using forms::TwipsToPixels;

namespace {

// The logo: a lens over a column of table rows.
QPixmap makeLogo()
{
    // The pixmap has the same twip size as imgLogo's geometry, 1800 by 2400, so it fills the label
    // without scaling.
    QPixmap pm(TwipsToPixels(1800), TwipsToPixels(2400));
    pm.fill(QColor(0x1F, 0x3A, 0x5F));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Six stripes alternate between two colours. Each is 14 pixels high, they are 18 pixels apart,
    // and they are inset 16 pixels on both sides.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? QColor(0x8F, 0xB8, 0xDE) : QColor(0xDC, 0xE9, 0xF5));
        p.drawRect(16, 24 + i * 18, pm.width() - 32, 14);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xF2, 0xB1, 0x34), 6));
    // The lens is a ring of radius 30 at 55% of the width and 62% of the height. The handle starts
    // at offset 21 on both axes, about where the ring lies at 45 degrees (30 × 0.707 ≈ 21), and
    // runs out to offset 44.
    p.drawEllipse(QPointF(pm.width() * 0.55, pm.height() * 0.62), 30, 30);
    p.drawLine(QPointF(pm.width() * 0.55 + 21, pm.height() * 0.62 + 21),
               QPointF(pm.width() * 0.55 + 44, pm.height() * 0.62 + 44));
    return pm;
}

// Takes its geometry in twips and converts it to pixels. Word wrap keeps multi-line texts within
// the given width.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    l->setWordWrap(true);
    return l;
}

} // namespace

QString frmSplash::VersionLine()
{
    // The three build-time version macros are joined with dots. For example, 3, 1 and 7 give
    // "Version 3.1.7".
    return QStringLiteral("Version %1.%2.%3").arg(TALVO_VERSION_MAJOR).arg(TALVO_VERSION_MINOR).arg(TALVO_VERSION_PATCH);
}

QString frmSplash::PlatformName()
{
    return QSysInfo::prettyProductName();
}

frmSplash::frmSplash(Variant variant, QWidget *parent) : QDialog(parent), m_variant(variant)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Without a frame there is no title bar or close box, so a key or a click is the way out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(TwipsToPixels(7400), TwipsToPixels(4700));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(TwipsToPixels(60), TwipsToPixels(60), TwipsToPixels(7280), TwipsToPixels(4580));
    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(TwipsToPixels(240), TwipsToPixels(240), TwipsToPixels(1800), TwipsToPixels(2400));
    imgLogo->setPixmap(makeLogo());
    lblProductName = label(Frame1, "lblProductName", QStringLiteral("Product"), 2300, 240, 4800, 480);
    QFont big = lblProductName->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblProductName->setFont(big);
    lblVersion = label(Frame1, "lblVersion", QStringLiteral("Version"), 2300, 800, 4800, 300);
    lblPlatform = label(Frame1, "lblPlatform", QStringLiteral("WIN 32"), 2300, 1120, 4800, 300);
    lauser = label(Frame1, "lauser", QStringLiteral("laUser"), 2300, 1500, 4800, 900);
    lblCopyright = label(Frame1, "lblCopyright", QStringLiteral("Free to use and to pass on."), 240, 2800, 6800, 300);
    lblCompany = label(Frame1, "lblCompany", QStringLiteral("Written for the developers of SQL Server and Oracle databases."),
                       240, 3100, 6800, 300);
    lblWarning = label(Frame1, "lblWarning", QStringLiteral("Loading..."), 240, 3420, 6800, 300);
    // Child widgets take mouse presses before the dialog sees them, so the filter goes on the
    // frame and on every label. txtDB and cmdMenu get no filter, so a press on Menu runs the
    // picker instead of hiding the window.
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(imgLogo), static_cast<QWidget *>(lblProductName),
                       static_cast<QWidget *>(lblVersion), static_cast<QWidget *>(lblPlatform), static_cast<QWidget *>(lauser),
                       static_cast<QWidget *>(lblCopyright), static_cast<QWidget *>(lblCompany),
                       static_cast<QWidget *>(lblWarning)})
        w->installEventFilter(this);
    // The variant decides which one of txtDB and cmdMenu is created; the other stays null.
    if (m_variant == Variant::Workbench) {
        txtDB = new QLineEdit(Frame1);
        txtDB->setObjectName(QStringLiteral("txtDB"));
        txtDB->setReadOnly(true);
        txtDB->setGeometry(TwipsToPixels(240), TwipsToPixels(3900), TwipsToPixels(6800), TwipsToPixels(360));
        // The connection line stays hidden unless Form_Load finds an open connection.
        txtDB->hide();
    } else {
        cmdMenu = new QPushButton(QStringLiteral("Menu"), Frame1);
        cmdMenu->setObjectName(QStringLiteral("cmdMenu"));
        cmdMenu->setToolTip(QStringLiteral("Info about Menu items"));
        cmdMenu->setGeometry(TwipsToPixels(240), TwipsToPixels(3900), TwipsToPixels(1200), TwipsToPixels(360));
        connect(cmdMenu, &QPushButton::clicked, this, &frmSplash::cmdMenu_Click);
    }
    // The texts are filled here, so they reflect the shared RURereza state at construction, not at
    // each showing.
    Form_Load();
}

void frmSplash::Form_Load()
{
    using namespace RURereza;
    lblVersion->setText(VersionLine());
    if (m_variant == Variant::Workbench) {
        lblProductName->setText(QStringLiteral("Talvo gives you more."));
        lblPlatform->setText(PlatformName());
        // Program folder and user name appear on two lines of the one word-wrapped label.
        lauser->setText(QStringLiteral("Dir: ") + ProgramFolder::path() + QStringLiteral("\r\nUsed by ") + UserName);
        // Only an open connection is named; a server from the command line alone is not one.
        if (!CurServer.isEmpty() && !ConnectString.isEmpty()) {
            txtDB->setText(QStringLiteral("Server=") + CurServer + QStringLiteral(", DataBase=") + CurDatabase +
                           QStringLiteral(", Profile=") + ProfileKind);
            txtDB->show();
        }
    } else {
        lblProductName->setText(QStringLiteral("Help pages and picture shows\r\nfor the people who keep the databases running."));
        // The viewer's platform line shows the running executable's file name instead of the
        // system name.
        lblPlatform->setText(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        lauser->setText(QStringLiteral("Dir: ") + ProgramFolder::path());
        lblCompany->setText(QStringLiteral("https://nelgar.example.org"));
    }
}

void frmSplash::Display(QString &text)
{
    // Display keeps a copy of the text for later Menu clicks and does not change the caller's
    // string.
    m_menuText = text;
    modal::ShowModal(this);
}

void frmSplash::cmdMenu_Click()
{
    // With no picker set, Menu does nothing.
    if (m_picker)
        m_picker(m_menuText);
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Every key, Escape and Enter included, is consumed and hides the window.
    event->accept();
    hide();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        hide();
        // Returning true keeps the press from reaching the label under it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
