// The help-page pane (tool kind 5) and, built from the same source with another variant, the application-queries
// pane (tool kind 3): a page of topics, a filter, the chosen topic's text, and runs of a topic (copy to the
// clipboard, a wizard script, an object in the explorer, a query in the grid, the schema map). The help viewer builds
// it as a third variant: a topic tree with levels, link history, topic pictures, picture shows and bookmarks, its
// own wizard-library object and no part in the workbench's shared state.
#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "workbench/explorer/NelgarPage.h"

class LvButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class ucListBox;

class ucNelgar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    enum class Variant {
        Help,    // help pages (*.nlg), kind 5
        Queries, // query files (*.sql) run into the grid, kind 3
        Viewer,  // the help viewer's pane (ucNelgar1 on its main form)
    };

    explicit ucNelgar(Variant variant = Variant::Help, QWidget *parent = nullptr);

    // Where runs go: the explorer on an object, the grid on a query, the schema map, a page link. Tests record
    // them; the defaults call the main window and the desktop.
    struct Actions {
        std::function<void(const QString &)> explore;
        std::function<void(const QString &)> grid;
        std::function<void(const QString &what, const QString &database, const QString &server)> schemaMap;
        std::function<bool(const QString &fileOrLink)> shellOpen;
        std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    };
    static void setActions(Actions actions);

    Variant variant() const { return m_variant; }
    qint32 gWdtValue() const { return gWdt; }

    Q_INVOKABLE void Start();
    Q_INVOKABLE void FindWord(QString &word);
    Q_INVOKABLE void PutDBParams();
    Q_INVOKABLE void Set_Focus();
    Q_INVOKABLE void ofWnd(qint32 &width);
    Q_INVOKABLE void SetCaption(const QString &server, const QString &database);
    Q_INVOKABLE void GetFile(const QString &text, QString &file);
    Q_INVOKABLE void ofMenu(qint32 &n);

    // Commands (public for the container menus and the tests).
    void cmdDB_Click();
    void cmdgRun_Click();
    void cmdOpen_Click();
    void cmdEdit_Click();
    void cmdFont_Click();
    void cmdUc_Click();
    void lst_Click();
    void ucDet_DblClick();
    void txtFiltr_Enter();
    void OpenPage(const QString &path, bool noRemember);
    void RunTopic(int startLine);
    void tmr_Timer();
    void Tmr1_Timer();

    qint32 gWdt = 0;
    QString mConnect;
    QString mServer;
    QString mDataBase;
    QString mVersion;
    QString mPageText;
    QString mPageFile;
    QString mPendingWord;
    bool mHosted = false;

    QLabel *Label1;
    QLineEdit *txtFiltr;
    LvButton *cmdDB;
    LvButton *cmdgRun;
    LvButton *cmdOpen;
    LvButton *cmdEdit;
    LvButton *cmdFont;
    LvButton *cmdUc;
    QListWidget *lst = nullptr; // the workbench panes' topic list
    ucListBox *ucDet;
    QTimer *Tmr1;
    QTimer *tmr = nullptr; // the help pane's deferred close; the viewer's topic, list-height and show-start ticks

    // ---- The viewer's build
    // The viewer's base folder ("/$path="); the program folder when empty.
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }
    QString baseFolder() const;
    Q_INVOKABLE void GetPictures(QString &folder, QString &list);
    Q_INVOKABLE void NelgarFileOpen();
    Q_INVOKABLE QString GetFileName(QString &path);
    Q_INVOKABLE void Get_Color(qint32 &colour);
    void Open(const QString &path);
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdPic_Click();
    void pic_Click();
    void lstTree_Click();
    void ShowTreeTopic();
    void FollowInternal(const QString &key); // an internal link: the first tree line holding key
    QString PendingFile;      // the page to open at Show: file [, server, database]
    bool CloseOnCopy = false; // a copying run closes the viewer's form
    QString StartPicture;     // the picture opened last; the viewer starts its show there and empties it
    QString mTitle;
    bool mLessonPage = false;
    bool mLongList = false;
    nelgarpage::LinkHistory mHistory;
    ucListBox *lstTree = nullptr; // the viewer's topic tree (its lst)
    LvButton *cmdBack = nullptr;
    LvButton *cmdNext = nullptr;
    LvButton *cmdPic = nullptr;
    QLabel *pic = nullptr; // the topic picture; a click offers bookmarks
    QImage img;

signals:
    // The viewer is asked to play the picture show of that script file.
    void PicShow(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Initialize();
    void PageChoice();
    void LoadTopics();
    void CompactLayout();
    void FindWordIn(QString word);
    void FollowLink(const QString &line);
    void closeContainer();
    QString currentDetailLine() const;
    // The detail list's lines from 1 on.
    QStringList detailLines() const;
    QString fileFolderName(const QString &name) const;
    bool isHelp() const { return m_variant == Variant::Help; }
    bool isViewer() const { return m_variant == Variant::Viewer; }

    // The viewer's build (ucNelgarViewer.cpp).
    void buildViewer();
    void InitializeViewer();
    void ShowViewer();
    void LoadTreeTopics();
    void RunViewerTopic(int startLine, bool fromDetail);
    void DetailDblClickViewer();
    void RestorePosition(int treeLine, int detailLine);
    void selectTreeLine(int line);
    void OpenHistoryPage();
    void openViewerFile(const QString &name);
    void cmdEditViewer();
    void cmdDBViewer();
    void cmdOpenViewer();
    void viewerTimer();
    void layoutViewer();
    void layoutPicture();
    void setViewerCaption(const QString &text);
    QString viewerCommand(const QString &text);
    QString currentPositionLine() const;

    Variant m_variant;
    // The viewer's own wizard-library object, and the jobs of its timer.
    std::unique_ptr<QObject> m_lang;
    enum class TimerJob { Select, ListHeight, ShowStart } m_tmrJob = TimerJob::Select;
    QString m_tmrTag;
    QString m_baseFolder;
};
