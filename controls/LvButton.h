// LvButton: the flat picture button of the toolbars and dialogs: a picture on the left, a one-line caption to
// its right, a border drawn by the button itself. With BorderStyle 1 (or more) it is flat and shows the raised
// border only while the pointer is over it; a 100 ms timer notices the pointer leaving. Geometry is in twips of
// the drawing surface `pic`.
#pragma once
#include "controls/ControlBuild.h"
#include "platform/forms/Colors.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace forms {
class PictureBox;
}

class LvButton : public QWidget {
    Q_OBJECT
public:
    // Where the face puts the picture (a square inset by 30 twips) and the caption, on a surface of height H with
    // a caption font of height th.
    struct FaceGeometry {
        double picLeft, picTop, picSide;
        double captionX, captionY;
    };
    static FaceGeometry Face(double H, double th);

    explicit LvButton(QWidget *parent = nullptr, ControlBuild build = ControlBuild::Workbench);
    ~LvButton() override;

    // The window under the pointer's screen position, as the hover check asks it (tests replace it).
    static void setWindowUnderPointer(std::function<QWidget *()> lookup);

    // ---- Public members, in interface order ----
    void DrawLines(forms::Color &iCol, forms::Color &iColor);
    QImage Picture() const;
    void Picture(const QImage &New_Picture);
    QString ToolTip() const;
    void ToolTip(const QString &New_ToolTip);
    QString Caption() const;
    void Caption(const QString &New_Caption);
    forms::Color ForeColor() const;
    void ForeColor(forms::Color New_ForeColor);
    forms::Color BackColor() const;
    void BackColor(forms::Color New_BackColor);
    bool Enabled() const;
    void Enabled(bool New_Enabled);
    QFont Font() const;
    void Font(const QFont &New_Font);
    int BorderStyle() const;
    void BorderStyle(int New_BorderStyle);

    // ---- Persistence (the property bag of the host window) ----
    // A new instance placed on a window: its caption is the name the container gives it.
    void InitProperties(const QString &instanceName);
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    // In a designer the flat button shows its white border instead of none.
    void setDesignMode(bool on);
    bool designMode() const { return m_design; }

    void DrawFace();
    // The hover check of one timer tick.
    void tmrTimer();
    bool hoverTimerActive() const;

    forms::PictureBox *surface() const { return pic; }
    QLabel *pictureLabel() const { return img; }

signals:
    void Click();
    // The host window's designer marks the window as modified.
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void picMouseDown();
    void picMouseUp();
    void picMouseMove();
    void picClick();
    void applyPicture();
    void applyFont(const QFont &font);

    ControlBuild m_build;
    forms::PictureBox *pic = nullptr;
    QLabel *img = nullptr;
    QTimer *tmr = nullptr;
    QImage m_picture;
    QString mCaption;
    forms::Color mForeColor = 0;
    bool mEnabled = true;
    int mBorderStyle = 0;
    bool m_design = false;
};
