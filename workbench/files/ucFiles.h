// The files tool window (tool kind 9): four file panes on the tabs of a tab strip and a fifth, half pane beside
// the current one; it routes the panes' events, answers their questions about their partner and lays them out.
#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QTabBar;
class ucFile;

// Folders every pane shows in its details list at start instead of the drive list.
QString &StartDirsTextRef();

namespace fileswnd {

// A tab's caption: the folder, or from 25 characters on its first 3, "..." and its last 18.
QString ShortTabCaption(const QString &folder);
// The half pane's label: the folder, or from 51 characters on its first 3, "..." and its last 44.
QString HalfCaption(const QString &folder);
QString WindowCaption(const QString &server, const QString &database);
// The partner of a pane: the half pane for a tab pane; for the half pane the first pane whose tab is visible,
// itself when none is.
int Partner(int pane, const bool tabVisible[4]);
// The other panes' folders ("> " folder "*.*") and, last, the current tab pane's own folder & "*.*".
QString TabDirs(const QString dirs[6], int currentTab);

// The layout in twips of a control W x H in a host PW wide.
struct Layout {
    int hostWidth = 0, hostHeight = 0; // the host, enlarged to 7000 x 5000 at least
    int width = 0, height = 0;         // the control
    int stripWidth = 0, stripHeight = 0;
    int paneWidth = 0, paneHeight = 0; // panes 1 to 4
    QRect half;                        // the half pane, when shown
    int labelLeft = 0, labelTop = 0;
    int gWdt = 0;
};
Layout ComputeLayout(int hostWidth, int hostHeight, int width, int height, int widthExcess, bool halfVisible,
                     bool stripVisible);

} // namespace fileswnd

class ucFiles : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    explicit ucFiles(QWidget *parent = nullptr);

    qint32 gWdtValue() const { return m_gWdt; }
    Q_INVOKABLE void Start();
    Q_INVOKABLE void OpenDir(QString &text);
    Q_INVOKABLE void ofCaption();
    Q_INVOKABLE void ofRefresh(qint32 pane);
    Q_INVOKABLE QString GetHalf(qint32 pane, QString &fileName);
    Q_INVOKABLE QString GetTabDirs();
    Q_INVOKABLE void ofWnd(qint32 &excess);
    Q_INVOKABLE void ucExit();

    // Pane N (1 to 5); nullptr outside.
    ucFile *pane(int n) const;
    bool halfShown() const;
    void SwitchHalfPane(int n);
    int tabsPerRow() const { return m_tabsPerRow; }

    ucFile *ucFile1 = nullptr, *ucFile2 = nullptr, *ucFile3 = nullptr, *ucFile4 = nullptr, *ucFile5 = nullptr;
    QLabel *Lbl5 = nullptr;
    QTabBar *ucTab = nullptr;
    QString PaneDirs[6];

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutPanes();
    void showCurrentPane();
    void halfPaneSwitched();
    void setTabsPerRow(int n);
    QWidget *host() const;

    qint32 m_gWdt = 0;
    qint32 m_excess = 0;
    int m_tabsPerRow = 4;
    bool m_stripShown = true;
    bool m_laying = false;
};
