/*
 * Hosts five file panes: four behind the tabs of a tab bar and a fifth, the half pane, that opens
 * beside one of them. A pane's folder change is recorded in PaneDirs under its number and shown on
 * a tab caption or on the half pane's label. A tab pane's switch request opens or closes the half
 * pane, while the half pane's own request shows or hides the tab strip. Callers use the invokable
 * members to ask for a pane's partner, its folder and file, or the list of all folders. Every
 * change of mode or size ends in layoutPanes, which sizes the host, places the widgets in twips
 * and then shows only the current tab pane.
 */
#include "workbench/files/ucFiles.h"

#include "platform/forms/Twips.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QLabel>
#include <QTabBar>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

int tw(int pixels)
{
    return int(forms::PixelsToTwips(pixels));
}

// The comma expression runs the registration while this file's static objects are set up and still
// yields a bool to initialise the constant.
[[maybe_unused]] const bool registered =
    (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucFiles"), [] { return new ucFiles; }), true);

} // namespace

namespace fileswnd {

// Example: a 30-character folder becomes its first 3 characters, "..." and its last 18, so the
// caption is 24 characters, the same as the longest folder shown whole.
QString ShortTabCaption(const QString &folder)
{
    return folder.size() <= 24 ? folder : folder.left(3) + QStringLiteral("...") + folder.right(18);
}

QString HalfCaption(const QString &folder)
{
    return folder.size() <= 50 ? folder : folder.left(3) + QStringLiteral("...") + folder.right(44);
}

QString WindowCaption(const QString &server, const QString &database)
{
    return QStringLiteral("Files  Server: ") + server + QStringLiteral("     DataBase: ") + database;
}

// Panes 1 to 4 always pair with pane 5. Any other number, pane 5 included, pairs with the
// lowest-numbered pane whose tab is visible. With only tab 3 visible, Partner(5, ...) is 3; with
// no tab visible it falls back to 5.
int Partner(int pane, const bool tabVisible[4])
{
    if (pane >= 1 && pane <= 4)
        return 5;
    for (int i = 1; i <= 4; ++i)
        if (tabVisible[i - 1])
            return i;
    return 5;
}

// dirs is indexed by pane number 1 to 5. Example: dirs[1] and dirs[5] are "C:\A\", dirs[2] is
// "C:\B\", currentTab 0. Pane 1 is skipped as the current pane and pane 5 as a copy of its folder,
// so the result is "> C:\B\*.*" then "C:\A\*.*", each ending in CR LF.
QString TabDirs(const QString dirs[6], int currentTab)
{
    const QString own = currentTab >= 0 && currentTab <= 3 ? dirs[currentTab + 1] : QString();
    QString out;
    for (int i = 1; i <= 5; ++i)
        if (!dirs[i].isEmpty() && i - 1 != currentTab && dirs[i] != own)
            out += QStringLiteral("> ") + dirs[i] + QStringLiteral("*.*") + kCrLf;
    return out + own + QStringLiteral("*.*") + kCrLf;
}

// Example: host 6000 x 8000, control 9000 x 7000, excess 0, both shown. The host grows to 7000 x
// 8000 and the strip is (7000 - 40) / 2 = 3480 wide. The panes are 3380 x 6580, and the half pane
// sits at left 4600 and is 4350 wide. Its label goes at 4700, 6650.
Layout ComputeLayout(int pw, int ph, int w, int h, int excess, bool halfVisible, bool stripVisible)
{
    Layout l;
    l.hostWidth = qMax(pw, 7000);
    l.hostHeight = qMax(ph, 5000);
    pw = l.hostWidth;
    int m = 420;
    // Example: excess 600 gives a bottom margin of 700 + 100 = 800 twips, and the control takes
    // the host's size plus 200 twips of width.
    if (excess > 100) {
        w = pw + 200;
        h = l.hostHeight;
        m = 700 + qAbs(excess - 500);
    }
    l.width = w;
    l.height = h;
    l.gWdt = w;
    l.stripWidth = halfVisible ? (pw - 40) / 2 : pw - 250;
    l.stripHeight = h - 20;
    l.paneWidth = l.stripWidth - 100;
    l.paneHeight = h - m;
    if (halfVisible) {
        l.half = stripVisible ? QRect(w / 2 + 100, 0, w / 2 - 150, h - m) : QRect(70, 0, w - 150, h - m);
        l.labelLeft = l.half.left() + 100;
        l.labelTop = h - 350;
    }
    return l;
}

} // namespace fileswnd

ucFiles::ucFiles(QWidget *parent) : QWidget(parent)
{
    ucFile5 = new ucFile(this);
    ucFile5->hide();
    ucFile4 = new ucFile(this);
    ucFile3 = new ucFile(this);
    ucFile2 = new ucFile(this);
    ucFile1 = new ucFile(this);
    Lbl5 = new QLabel(QStringLiteral("-"), this);
    Lbl5->setAutoFillBackground(true);
    QPalette pal = Lbl5->palette();
    pal.setColor(QPalette::Window, QColor(0xCA, 0xBF, 0xA6)); // &H00A6BFCA
    Lbl5->setPalette(pal);
    Lbl5->hide();
    ucTab = new QTabBar(this);
    ucTab->setFocusPolicy(Qt::NoFocus);
    for (int i = 1; i <= 4; ++i)
        ucTab->addTab(QStringLiteral("Files %1").arg(i));
    setTabsPerRow(4);

    for (int n = 1; n <= 5; ++n) {
        ucFile *p = pane(n);
        // Records the folder under the pane's number. A tab pane's folder becomes the caption of
        // the current tab, not necessarily of tab n.
        connect(p, &ucFile::ChgDir, this, [this, n](QString &dir) {
            PaneDirs[n] = dir;
            if (n == 5)
                Lbl5->setText(fileswnd::HalfCaption(dir));
            else
                ucTab->setTabText(ucTab->currentIndex(), fileswnd::ShortTabCaption(dir));
        });
        connect(p, &ucFile::SwitchPan, this, [this, n] {
            if (n == 5)
                halfPaneSwitched();
            else
                SwitchHalfPane(n);
        });
    }
    connect(ucTab, &QTabBar::currentChanged, this, [this] { showCurrentPane(); });
    resize(px(9000), px(7000));
    showCurrentPane();
}

ucFile *ucFiles::pane(int n) const
{
    switch (n) {
    case 1: return ucFile1;
    case 2: return ucFile2;
    case 3: return ucFile3;
    case 4: return ucFile4;
    case 5: return ucFile5;
    default: return nullptr;
    }
}

bool ucFiles::halfShown() const
{
    return !ucFile5->isHidden();
}

QWidget *ucFiles::host() const
{
    QWidget *h = parentWidget();
    return h ? h : const_cast<ucFiles *>(this);
}

// The shared request is taken and cleared at once so no other window acts on it again. The text
// after its first 12 characters, trimmed, becomes the first start folder before any pane starts.
void ucFiles::Start()
{
    const QString request = RURereza::PendingParam;
    RURereza::PendingParam.clear();
    if (request.size() > 7)
        StartDirsTextRef().prepend(request.mid(12).trimmed() + kCrLf);
    for (int n = 1; n <= 5; ++n) {
        pane(n)->Start();
        pane(n)->iFileIndx = n;
    }
}

// Requests of 5 characters or fewer are ignored, and the folder is what follows the first 12. With
// no current tab, pane(0) returns nullptr and nothing is set.
void ucFiles::OpenDir(QString &text)
{
    if (text.size() <= 5)
        return;
    QString folder = text.mid(12).trimmed();
    ucFile *target = halfShown() ? ucFile5 : pane(ucTab->currentIndex() + 1);
    if (target)
        target->SetDir(folder);
}

void ucFiles::ofCaption()
{
    if (QWidget *w = window(); w && w != this)
        w->setWindowTitle(fileswnd::WindowCaption(RURereza::ExplorerServer, RURereza::ExplorerDatabase));
}

void ucFiles::ofRefresh(qint32 n)
{
    bool visible[4];
    for (int i = 0; i < 4; ++i)
        visible[i] = ucTab->isTabVisible(i);
    if (ucFile *p = pane(fileswnd::Partner(n, visible)))
        p->ofRefresh();
}

// fileName receives the partner pane's file name and the partner's recorded folder is returned.
// For n 5 with only tab 2 visible, both come from pane 2.
QString ucFiles::GetHalf(qint32 n, QString &fileName)
{
    bool visible[4];
    for (int i = 0; i < 4; ++i)
        visible[i] = ucTab->isTabVisible(i);
    const int partner = fileswnd::Partner(n, visible);
    if (ucFile *p = pane(partner))
        fileName = p->GetFileName();
    return PaneDirs[partner];
}

QString ucFiles::GetTabDirs()
{
    return fileswnd::TabDirs(PaneDirs, ucTab->currentIndex());
}

// Keeps excess for the next layout and fits the width to the parent less 200 twips, never under
// 100 pixels. A changed size reaches layoutPanes through resizeEvent.
void ucFiles::ofWnd(qint32 &excess)
{
    m_excess = excess;
    if (QWidget *h = parentWidget())
        resize(qMax(100, h->width() - px(200)), height());
}

void ucFiles::ucExit()
{
    if (QWidget *w = window(); w && w != this)
        w->close();
}

void ucFiles::setTabsPerRow(int n)
{
    // One tab per row: the partner's tab spans the strip.
    m_tabsPerRow = n;
    ucTab->setExpanding(n == 1);
}

// Opening leaves only tab n visible and shows pane 5 with its label. Pane 5 is then handed pane
// n's file name, followed after a blank line by its links when they are longer than 3 characters.
void ucFiles::SwitchHalfPane(int n)
{
    if (n < 1 || n > 4)
        return;
    if (!halfShown()) {
        for (int i = 1; i <= 4; ++i)
            if (i != n)
                ucTab->setTabVisible(i - 1, false);
        setTabsPerRow(1);
        ucFile5->show();
        Lbl5->show();
        ucFile5->btnLin(true);
        pane(n)->btnLin(true);
        QString text = pane(n)->GetFileName();
        const QString links = pane(n)->GetPanDir();
        if (links.size() > 3)
            text += kCrLf + kCrLf + links;
        ucFile5->SetDir(text);
        layoutPanes();
        return;
    }
    // Closing restores all four tabs. If the bar has fallen back to the first tab, tab n is
    // selected again.
    for (int i = 0; i < 4; ++i)
        ucTab->setTabVisible(i, true);
    ucFile5->hide();
    Lbl5->hide();
    setTabsPerRow(4);
    pane(n)->btnLin(false);
    layoutPanes();
    if (n >= 2 && ucTab->currentIndex() == 0)
        ucTab->setCurrentIndex(n - 1);
}

void ucFiles::halfPaneSwitched()
{
    if (m_stripShown) {
        m_stripShown = false;
        ucFile5->btnLin(false);
    } else {
        ucFile5->btnLin(true);
        m_stripShown = true;
    }
    layoutPanes();
}

void ucFiles::showCurrentPane()
{
    const int current = ucTab->currentIndex() + 1;
    for (int n = 1; n <= 4; ++n)
        pane(n)->setVisible(m_stripShown && n == current);
    ucTab->setVisible(m_stripShown);
}

// Resizing the host or this widget calls resizeEvent and so this method again; m_laying stops that
// nested pass.
void ucFiles::layoutPanes()
{
    if (m_laying)
        return;
    m_laying = true;
    QWidget *h = host();
    // Without a parent, the host is this widget, counted 250 twips wider than it is. A real host
    // only grows to the minimum size and never shrinks.
    const bool ownHost = h == this;
    const fileswnd::Layout l = fileswnd::ComputeLayout(tw(ownHost ? width() + px(250) : h->width()),
                                                       tw(ownHost ? height() : h->height()), tw(width()),
                                                       tw(height()), m_excess, halfShown(), m_stripShown);
    if (!ownHost) {
        if (px(l.hostWidth) > h->width() || px(l.hostHeight) > h->height())
            h->resize(qMax(h->width(), px(l.hostWidth)), qMax(h->height(), px(l.hostHeight)));
        if (m_excess > 100)
            resize(px(l.width), px(l.height));
    }
    m_gWdt = l.gWdt;
    // The panes start just below the tab bar's own height, each kept at least 10 pixels high.
    const int barH = ucTab->sizeHint().height();
    ucTab->setGeometry(0, 0, px(l.stripWidth), barH);
    for (int n = 1; n <= 4; ++n)
        pane(n)->setGeometry(px(50), barH, px(l.paneWidth), qMax(10, px(l.paneHeight) - barH));
    if (halfShown()) {
        ucFile5->setGeometry(px(l.half.left()), barH, px(l.half.width()), qMax(10, px(l.half.height()) - barH));
        Lbl5->setGeometry(px(l.labelLeft), px(l.labelTop), qMax(px(1000), px(l.half.width() - 200)), px(255));
        Lbl5->raise();
        if (!ownHost && m_stripShown) {
            h->setAutoFillBackground(true);
            QPalette pal = h->palette();
            pal.setColor(QPalette::Window, Lbl5->palette().color(QPalette::Window));
            h->setPalette(pal);
        }
    }
    showCurrentPane();
    m_laying = false;
}

void ucFiles::resizeEvent(QResizeEvent *)
{
    layoutPanes();
}

void ucFiles::showEvent(QShowEvent *)
{
    ofCaption();
}
