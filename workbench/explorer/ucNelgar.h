// The help-page pane (tool kind 5) and, built from the same source with another variant, the application-queries
// pane (tool kind 3): a page of topics, a filter, the chosen topic's text, and runs of a topic (copy to the
// clipboard, a wizard script, an object in the explorer, a query in the grid, the schema map).
#pragma once
#include <QString>
#include <QWidget>
#include <functional>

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
    QListWidget *lst;
    ucListBox *ucDet;
    QTimer *Tmr1;
    QTimer *tmr = nullptr; // the help pane's deferred close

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
    QString fileFolderName(const QString &name) const;
    bool isHelp() const { return m_variant == Variant::Help; }

    Variant m_variant;
};
