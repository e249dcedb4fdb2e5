// frmMenu: the program's modal pick menu ("Select Item"): a list of lines from which the user picks one. It is
// also the recent-file picker (argument "1"), the player of an animated GIF and the tester of an animated
// cursor (Chr(2) and the file name).
#pragma once
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class ucListBox;

// The frames of an animated GIF decoded in memory, each with its display time in milliseconds.
struct GifFrames {
    QList<QImage> images;
    QList<int> delays;
};
// Decodes every frame of the file's bytes; no frame when they are no GIF.
GifFrames LoadGifFrames(const QByteArray &data);

class frmMenu : public QDialog {
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);

    // Shows the CR LF separated lines (list mark-up allowed) modally. The answer is the number of the chosen
    // line, "1" for the first, after OK, Enter or a double click; "" after Cancel or the close box. The recent
    // file picker answers the picked line, or a folder followed by Chr(1); b_Opt makes it answer the number and
    // keeps Cancel from answering a folder. A GIF with fewer than two frames answers "NoGif".
    QString Display(const QString &ikd, bool b_Opt = false);

    ucListBox *ucLst = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *lvDir = nullptr;
    QLabel *Image1 = nullptr; // shows the GIF frame on show
    QTimer *Timer1 = nullptr;

    int frameOnShow() const { return mFrame; }
    void Timer1_Timer();

private:
    void cmdOk_Click();
    void cmdCancel_Click();
    void lvDir_Click();
    QString pickedFolderOrLine() const;

    int mOk = 0;
    QString mDir;
    bool mOpt = false;
    bool mRecent = false;
    int mFrame = 0;
    int mLastFrame = 0;
    bool mFirstTick = false;
    GifFrames mGif;
};
