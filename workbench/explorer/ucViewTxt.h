// The text viewer (tool kind 8): up to five read-only panes of object texts or clipboard texts, stacked or side by
// side; a pane can be enlarged, cleared, and its current line followed to a web page, a folder or an object.
#pragma once
#include "platform/data/Ado.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class LvButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class ucListBox;

class ucViewTxt : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    explicit ucViewTxt(QWidget *parent = nullptr);

    // Where followed lines go; tests record them. The defaults call the main window and the desktop.
    struct Actions {
        std::function<void(const QString &)> files;
        std::function<void(const QString &)> explore;
        std::function<void(const QString &)> web;
    };
    static void setActions(Actions actions);

    qint32 gWdtValue() const { return gWdt; }
    Q_INVOKABLE void Start();
    Q_INVOKABLE void OpenText(QString &sWrd);
    Q_INVOKABLE void ofWnd(qint32 &jw);
    Q_INVOKABLE void ofMenu(qint32 &indx);

    void tmr_Timer();
    void FollowLine(int k);
    void OpenTarget(const QString &text);
    void ZoomPane(int k);
    void PaneDblClick(int k);
    void EscapeClicked(int k);
    void cmdMore_Click();
    void cmdQ_Click();
    void Relayout();

    qint32 gWdt = 0;
    bool mHold = false;
    QString mRequest;
    bool mHosted = false;
    ado::Connection mViewConn;
    bool mHasConn = false;

    std::array<ucListBox *, 5> uc{};
    std::array<QCheckBox *, 5> chk{};
    QCheckBox *chkTile;
    LvButton *cmdMore;
    QPushButton *cmdQ;
    QLabel *lblTit;
    QTimer *tmr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetPaneMode();
    void ServeObject();
    void ServeClipboard();
    void TextDone(int k);
    void switchClicked(int k);
    QStringList linesOf(int k) const;
    QWidget *container() const;
};
