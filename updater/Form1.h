// Vazi's one window: reads the command line, lays itself out for the mode and starts the mode's work from
// a one-shot timer; the button carries out a shown update list or splits the update archive.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QTimer;

namespace vazi {

class UpdateSession;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const QString &commandLine, QWidget *parent = nullptr);
    ~Form1() override;

    // 0 split, 1 apply, 2 fetch, 3 collect.
    int UpdMode = 0;
    QString BaseDir;
    QString CmdLines;
    bool NoRestart = false;
    QString SrcDir;
    QString ListPath;

    // Start-up; runs once when the window is first shown.
    void Form_Activate();
    // The mode's work; the timer calls it once.
    void tmr_Timer();
    void btn_Click();

    QListWidget *lst() const { return m_lst; }
    QPushButton *btn() const { return m_btn; }
    QTimer *tmr() const { return m_tmr; }
    QStringList ListLines() const;
    // True once the program has ended its run (the window is closed).
    bool Ended() const { return m_ended; }

    // How the main program is started and an EXEC target opened; tests record instead.
    std::function<void(const QString &program)> startProgram;
    std::function<void(const QString &target)> openTarget;

signals:
    void Finished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void End();
    void AddLine(const QString &line);
    void LayOutForLists();
    void ShowList(const QString &path);
    void PrepareCollect();
    void Fetch();
    void Split();
    void RunList();
    void Restart();
    bool OpenSession();
    QString ListName() const;

    QString m_commandLine;
    QListWidget *m_lst;
    QPushButton *m_btn;
    QTimer *m_tmr;
    bool m_activated = false;
    bool m_ended = false;
    // Held from start-up until the mode's work is done: one update at a time.
    std::unique_ptr<UpdateSession> m_session;
};

// Puts "Talvo.new" in place of "Talvo" in folder: the old file is kept as a backup until the new one is in
// and is put back when that fails, so the main program is never lost.
bool ReplaceMainProgram(const QString &folder, QString *error);

} // namespace vazi
