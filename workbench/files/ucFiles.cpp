#include "workbench/files/ucFiles.h"

#include "platform/forms/Twips.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QTabBar>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString shortTabCaption(const QString &folder)
{
    return folder.size() <= 24 ? folder : folder.left(3) + QStringLiteral("...") + folder.right(18);
}

[[maybe_unused]] const bool registered =
    (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucFiles"), [] { return new ucFiles; }), true);

} // namespace

ucFiles::ucFiles(QWidget *parent) : QWidget(parent)
{
    ucTab = new QTabBar(this);
    ucTab->addTab(QStringLiteral("Files 1"));
    ucTab->setFocusPolicy(Qt::NoFocus);
    ucFile1 = new ucFile(this);
    connect(ucFile1, &ucFile::ChgDir, this, [this](QString &dir) {
        PaneDir = dir;
        ucTab->setTabText(0, shortTabCaption(dir));
    });
    resize(forms::TwipsToPixels(9000), forms::TwipsToPixels(7000));
}

void ucFiles::Start()
{
    const QString request = RURereza::PendingParam;
    RURereza::PendingParam.clear();
    if (request.size() > 7)
        StartDirsTextRef().prepend(request.mid(12).trimmed() + kCrLf);
    ucFile1->Start();
    ucFile1->iFileIndx = 1;
}

void ucFiles::OpenDir(QString &text)
{
    if (text.size() <= 5)
        return;
    QString folder = text.mid(12).trimmed();
    ucFile1->SetDir(folder);
}

void ucFiles::ofCaption()
{
    if (QWidget *host = window(); host && host != this)
        host->setWindowTitle(QStringLiteral("Files  Server: ") + RURereza::CurServer + QStringLiteral("     DataBase: ")
                             + RURereza::CurDatabase);
}

void ucFiles::ofWnd(qint32 &excess)
{
    m_excess = excess;
    if (QWidget *host = parentWidget())
        resize(qMax(100, host->width() - forms::TwipsToPixels(200)), height());
}

void ucFiles::ucExit()
{
    if (QWidget *host = window(); host && host != this)
        host->close();
}

QString ucFiles::GetTabDirs()
{
    return PaneDir + QStringLiteral("*.*") + kCrLf;
}

void ucFiles::resizeEvent(QResizeEvent *)
{
    const int tabH = ucTab->sizeHint().height();
    ucTab->setGeometry(0, 0, width(), tabH);
    ucFile1->setGeometry(0, tabH, width(), qMax(10, height() - tabH));
    m_gWdt = qint32(forms::PixelsToTwips(width()));
}
