// The about window: product line, version, the running system, the program folder and user, and the open
// connection. Any key or click closes it. The help viewer shows its own build of it with a Menu button that
// lists the viewer's menu items.
#pragma once
#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Workbench, Viewer };
    explicit frmSplash(Variant variant = Variant::Workbench, QWidget *parent = nullptr);

    // "Version " and the program's major, minor and revision numbers.
    static QString VersionLine();
    // The name of the running system.
    static QString PlatformName();

    // The viewer's build: keeps the menu list for its Menu button and shows the form modally.
    void Display(QString &text);
    // Where the viewer's Menu button shows the kept text (the viewer's item picker).
    using MenuPicker = std::function<void(const QString &text)>;
    void setMenuPicker(MenuPicker picker) { m_picker = std::move(picker); }

    QFrame *Frame1 = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *lauser = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblCompany = nullptr;
    QLabel *lblWarning = nullptr;
    QLineEdit *txtDB = nullptr;      // Talvo's build only
    QPushButton *cmdMenu = nullptr;  // the viewer's build only

    void cmdMenu_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    Variant m_variant;
    QString m_menuText;
    MenuPicker m_picker;
};
