/*
 * Implements a reusable modal list window that returns the line the user picks, used either as a
 * popup menu or as a font chooser with a sample strip above the list, together with static helpers
 * that build menu texts, file property lines, a rename prompt, clipboard file names and a random
 * tip. Both modal entries reset m_chosen, lay the list out in twips converted to pixels, fill it
 * with CR LF separated text and run the window modally. They read the list afterwards only if OK
 * or a double click set m_chosen to 1. The list, sample box and buttons are made once in the
 * constructor and reused by every call.
 */
#include "viewer/frmFont.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StartUp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QCoreApplication>

using namespace vb;

namespace viewer {

namespace {
// Line separator for every list text this form builds and for the menu texts it returns.
const QString kCrLf = QStringLiteral("\r\n");
int px(int twips)
{
    // Fixed 15 twips per pixel with integer truncation: 8000 twips gives 533 pixels.
    return twips / 15;
}

// The list counts its rows from its size; a list not shown yet learns its new size now.
void placeList(ucListBox *list, int x, int y, int w, int h)
{
    const QSize old = list->size();
    list->setGeometry(x, y, w, h);
    // A synthetic resize carrying the old size makes the list recount its rows even before it has
    // been shown, when Qt would deliver no resize of its own.
    QResizeEvent e(list->size(), old);
    QCoreApplication::sendEvent(list, &e);
}
} // namespace

frmFont::frmFont(QWidget *parent)
    : QDialog(parent), ucList(new ucListBox(this, ControlBuild::HelpViewer)), pic(new forms::PictureBox(this)),
      cmdOk(new QPushButton(QStringLiteral("OK"), this)), cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Fonts"));
    // The sample box stays hidden in menu mode, which is what makes ucList_Click draw nothing
    // there.
    pic->hide();
    connect(cmdOk, &QPushButton::clicked, this, &frmFont::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFont::cmdCancel_Click);
    connect(ucList, &ucListBox::DblClick, this, &frmFont::ucList_DblClick);
    connect(ucList, &ucListBox::Click, this, &frmFont::ucList_Click);
}

QString frmFont::Result() const
{
    // Number and text both come from the current index, so a current line "Add Curtain" at index 3
    // gives "3|Add Curtain".
    const int i = ucList->ListIndex();
    return QString::number(i) + QLatin1Char('|') + ucList->List(i);
}

QString frmFont::ofMenu(const QString &items, int pos)
{
    // Cleared first so that closing the window any way other than OK or a double click yields an
    // empty result.
    m_chosen = 0;
    // A text shorter than two characters opens no window and returns empty.
    if (items.size() < 2)
        return QString();
    // The large layout is set first; a positive pos then replaces it with the small one.
    resize(px(8000), px(4000));
    placeList(ucList, px(120), px(120), px(7500), px(3300));
    cmdOk->hide();
    cmdCancel->hide();
    setWindowTitle(QStringLiteral("Select Menu Item"));
    ucList->Text(items);
    if (pos > 0) {
        resize(px(2200), px(2500));
        placeList(ucList, px(60), px(60), px(1950), px(2000));
        // pos is only applied after Text has filled the list, so the line it names exists.
        ucList->SetStrPos(pos);
    }
    modal::ShowModal(this);
    // Result is read only after the modal loop returns, from whatever line is current at that
    // moment.
    return m_chosen > 0 ? Result() : QString();
}

QString frmFont::MenuItems(int kind)
{
    static const QList<QStringList> menus = {
        {QStringLiteral("Copy Picture Show files"), QStringLiteral("Move Picture Show files")},
        {QStringLiteral("Reset BackGround"), QStringLiteral("Reset text border"), QStringLiteral("Reset Baget"),
         QStringLiteral("Reset all effects"), QStringLiteral("Clear ClipBoard Picture Show")},
        {QStringLiteral("Make Thumbs only for /+\\new/-\\ Pictures"), QStringLiteral("Make Thumbs for /+\\All/-\\ Pictures"),
         QStringLiteral("Copy\\Move Show files as /+\\CD image.../-\\"),
         QStringLiteral("Measure all /+\\Picture Show/-\\ files size"), QStringLiteral("Cancel")},
        {QStringLiteral("Add Title page"), QStringLiteral("Add Text page"), QStringLiteral("Add Curtain"),
         QStringLiteral("Add /+\\4-frame/-\\ window"), QStringLiteral("Add MenuItem"),
         QStringLiteral("Add $ZOOM after current Picture"), QStringLiteral("/+\\Add Picture pointer"),
         QStringLiteral("Add Text pointer/-\\"),
         QStringLiteral("Remember current /+\\Zooming glass measure ($Lupa)/-\\ in buffer"),
         QStringLiteral("Add remembered /+\\$Lupa measures/-\\ from buffer to Picture Show")},
        {QStringLiteral("Run Picture by /+\\Windows default application/-\\"),
         QStringLiteral("Run current picture with /+\\Menu OFF/-\\"), QStringLiteral("Run MSPaint"),
         QStringLiteral("Run /+\\/+\\/+\\ClipBoard Picture Show/-\\/-\\/-\\"), QStringLiteral("Play Music...")},
        {QStringLiteral("Save current image..."), QStringLiteral("Save current image for /+\\/+\\WEB.../-\\/-\\"),
         QStringLiteral("Save whole picture..."), QStringLiteral("/+\\Save PictureShow script as..."),
         QStringLiteral("Save PictureShow script/-\\"), QStringLiteral("Save picture to the ClipBoard (Ctrl-C)"),
         QStringLiteral("Save screen to the ClipBoard"), QStringLiteral("/+\\Save PictureShow Script into CLipBoard/-\\"),
         QStringLiteral("Quickly /+\\/+\\save current image/-\\/-\\ (Ctrl-Q)")},
        {QStringLiteral("Save as Q7M PictureShow..."), QStringLiteral("Save as HTML pages...")},
        {QStringLiteral("Photo size 15x10"), QStringLiteral("CD cover"), QStringLiteral("Size X*Y..."),
         QStringLiteral("Format A4")},
        {QStringLiteral("A4 Best fit"), QStringLiteral("A4 MaxSize"), QStringLiteral("Print All pictures of Show")},
    };
    // There are nine menus, so any kind outside 1 to 9 gives an empty text, which ofMenu treats as
    // too short.
    if (kind < 1 || kind > menus.size())
        return QString();
    // Every line, the last included, ends with CR LF: kind 7 gives "Save as Q7M
    // PictureShow...\r\nSave as HTML pages...\r\n".
    return menus.at(kind - 1).join(kCrLf) + kCrLf;
}

QString frmFont::ovMenu(int kind)
{
    // pos 0 keeps the large layout with no line made current.
    return ofMenu(MenuItems(kind), 0);
}

QString frmFont::Display(const QString &current, const QString &defaultFont)
{
    m_chosen = 0;
    QStringList fonts;
    QString seen;
    for (const QString &f : QFontDatabase::families()) {
        // Duplicate families are dropped by searching a running string of |name| keys; the first
        // occurrence and the database's order are kept.
        const QString key = QLatin1Char('|') + f + QLatin1Char('|');
        if (seen.contains(key))
            continue;
        seen += key;
        fonts << f;
    }
    // Two fixed lines, the default font's name and the DEFAULT mark-up line, come before the
    // families, which is why a family is positioned with its index plus 2.
    QString text = defaultFont + kCrLf + QStringLiteral("/+\\DEFAULT/-\\") + kCrLf;
    for (const QString &f : fonts)
        text += f + kCrLf;
    resize(px(6000), px(5000));
    placeList(ucList, px(120), px(120), px(5700), px(3900));
    cmdOk->setGeometry(px(3000), px(4200), px(1200), px(400));
    cmdCancel->setGeometry(px(4400), px(4200), px(1200), px(400));
    ucList->Text(text);
    if (current == defaultFont) {
        ucList->SetStrPos(1);
    } else {
        // A current font that is not installed leaves no line made current.
        const int at = int(fonts.indexOf(current));
        if (at >= 0)
            ucList->SetStrPos(at + 2);
    }
    // The sample box takes the top 700 twips of the list's place; the list moves down 750 twips
    // and loses the same height, leaving a 50-twip gap.
    pic->setGeometry(ucList->x(), ucList->y(), ucList->width(), px(700));
    placeList(ucList, ucList->x(), ucList->y() + px(750), ucList->width(), ucList->height() - px(750));
    pic->show();
    modal::ShowModal(this);
    // The returned text is the current line as shown, so it can be the DEFAULT mark-up line.
    return m_chosen > 0 ? ucList->List(ucList->ListIndex()) : QString();
}

void frmFont::cmdOk_Click()
{
    // m_chosen is set before done so the caller sees it once ShowModal returns.
    m_chosen = 1;
    hide();
    done(1);
}

void frmFont::cmdCancel_Click()
{
    m_chosen = 0;
    hide();
    done(0);
}

void frmFont::ucList_DblClick()
{
    // A double click accepts the current line exactly like OK.
    cmdOk_Click();
}

void frmFont::ucList_Click()
{
    // The sample is drawn only in the font chooser, where Display showed the box.
    if (!pic->isVisible())
        return;
    pic->Cls();
    const QString name = ucList->List(ucList->ListIndex());
    // A line of two characters or fewer leaves the box cleared.
    if (name.size() <= 2)
        return;
    pic->setFontName(name);
    pic->setFontSize(18);
    pic->setForeColor(forms::vbBlack);
    pic->setFontBold(false);
    pic->setFontItalic(false);
    pic->setCurrentX(100);
    pic->setCurrentY(60);
    pic->Print(QStringLiteral("\u0424\u043E\u043D\u0442:"));
    pic->setFontBold(true);
    // Bold and Italic are placed 2800 and 1550 units from the box's right edge, so they keep their
    // places at any width.
    pic->setCurrentX(pic->ScaleWidth() - 2800);
    pic->setCurrentY(60);
    pic->Print(QStringLiteral("Bold"));
    pic->setFontBold(false);
    pic->setFontItalic(true);
    pic->setCurrentX(pic->ScaleWidth() - 1550);
    pic->setCurrentY(60);
    pic->Print(QStringLiteral("Italic"));
    pic->setFontItalic(false);
}

QString frmFont::ofProp(const QString &path)
{
    // The path line always comes first; for a path that is no file it is the whole result.
    QString text = path + kCrLf;
    const QFileInfo fi(DiskPath(path));
    if (!fi.isFile())
        return text;
    double size = double(fi.size());
    QString unit = QStringLiteral("Bytes");
    // The thresholds are 1000 but each step divides by 1024, so 1010 bytes shows as 0.986 KB,
    // rounded to three decimals.
    if (size > 1000) {
        size /= 1024;
        unit = QStringLiteral("KB");
        if (size > 1000) {
            size /= 1024;
            unit = QStringLiteral("MB");
        }
    }
    text += QStringLiteral("File size:/+\\/+\\/+\\") + NumStr(std::round(size * 1000) / 1000) +
            QStringLiteral("/-\\/-\\/-\\ ") + unit + kCrLf;
    text += QStringLiteral("File date:/+\\/+\\/+\\") +
            QLocale::system().toString(fi.lastModified(), QLocale::ShortFormat) + QStringLiteral("/-\\/-\\/-\\") +
            kCrLf + kCrLf;
    return text;
}

void frmFont::ofRename(const QString &path)
{
    const QString disk = DiskPath(path);
    // Returns silently when the disk path is no file or LastSep of the path is below 2.
    if (!QFileInfo(disk).isFile() || LastSep(path) < 2)
        return;
    const QString old = NamePart(path);
    const QString answer = modal::InputBox(QStringLiteral("Input new FileName:"), QStringLiteral("Rename File"), old);
    // A cancelled prompt, an empty answer or the same name differing only in case does nothing.
    if (answer.isEmpty() || answer.compare(old, Qt::CaseInsensitive) == 0)
        return;
    // The answer is a name within the folder, never a path elsewhere.
    if (answer.contains(QLatin1Char('/')) || answer.contains(QLatin1Char('\\')) || answer == QLatin1String("..")) {
        modal::MsgBox(QStringLiteral("File already exists."), modal::vbExclamation);
        return;
    }
    // The new name is placed in the folder of the existing file.
    const QString target = QFileInfo(disk).absolutePath() + QLatin1Char('/') + answer;
    if (QFileInfo::exists(target)) {
        modal::MsgBox(QStringLiteral("File already exists."), modal::vbExclamation);
        return;
    }
    // A failed rename shows no message.
    if (QFile::rename(disk, target))
        modal::MsgBox(QStringLiteral("File successfully Renamed."));
}

QString frmFont::GetCBFiles()
{
    QString out;
    // Empty names are skipped and each kept name ends with CR LF.
    for (const QString &f : sys::ClipboardFiles())
        if (!f.isEmpty())
            out += f + kCrLf;
    return out;
}

QString frmFont::GetTips(qint64 seed)
{
    const QString fallback = QStringLiteral("No tips files found.");
    const QDir dir(ProgramFolder::file(QStringLiteral("tips")));
    QString all;
    // Files are read in name order; one that raises ShowError is skipped, as is any text of 10
    // characters or fewer.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QString text;
        try {
            text = GetFileText(dir.filePath(name));
        } catch (const ShowError &) {
            continue;
        }
        if (text.size() > 10)
            all += text + kCrLf;
    }
    QList<int> starts;
    // Each tip starts at a "::" marker; the search resumes two past each hit, so "::::" counts as
    // two markers.
    for (int at = int(all.indexOf(QLatin1String("::"))); at >= 0; at = int(all.indexOf(QLatin1String("::"), at + 2)))
        starts << at;
    if (starts.isEmpty())
        return fallback;
    // A negative seed takes the tick count, so calls differ; a fixed seed picks the same tip from
    // the same files, and only its low 32 bits count.
    QRandomGenerator gen(quint32(seed < 0 ? forms::GetTickCount() : quint64(seed)));
    // The draw in [0,1) is scaled to 0..10,000,000, rounded and reduced modulo the marker count:
    // with 3 markers a draw of 0.5 gives 5,000,000 % 3 = 2, the third tip.
    const int pick = int(qint64(std::nearbyint(gen.generateDouble() * 10000000.0)) % starts.size());
    const int from = starts.at(pick) + 2;
    // A tip runs up to the next marker; the last one is cut to at most 400 characters.
    if (pick + 1 < starts.size())
        return all.mid(from, starts.at(pick + 1) - from);
    return all.mid(from, 400);
}

void frmFont::SaveShowName(const QString &path)
{
    viewer::SaveShowName(path);
}

} // namespace viewer
