// The pane's clipboard menu and paste, the open-file dialog, recoding, the file cart, the picture sheet's builder
// and the search for equal files: the window-free rules (FileClip, Recode, CartList, SheetMap, EqualFiles) wired
// to the pane's lists, menus and busy frame.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextUtils.h"
#include "workbench/files/CartList.h"
#include "workbench/files/EqualFiles.h"
#include "workbench/files/FileClip.h"
#include "workbench/files/PaneUtils.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/Recode.h"
#include "workbench/files/SheetMap.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Prefix placed before each path when paths are gathered into sPassedPaths or a cart source;
// CompareFiles strips it again.
const QString kMark = QStringLiteral("/\\: ");

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

QString folderLine(QString line)
{
    if (line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4))
        line = line.mid(4);
    line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\")).remove(QStringLiteral("* "));
    return line.trimmed();
}

// Restores the normal pointer on every way out.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString ucFile::wizard(const QString &command)
{
    // An injected wizardCommand takes precedence; without one, the command goes to
    // RURereza::LangCommand.
    return wizardCommand ? wizardCommand(command) : RURereza::LangCommand(command);
}

QStringList ucFile::chosenFolders()
{
    // Marked lines come as their numbers, one a line; without marks the answer is the current line's text.
    const QString marked = ucMast->getValue(true);
    QStringList numbers = marked.contains(kCrLf) ? marked.split(kCrLf, Qt::SkipEmptyParts)
                                                 : QStringList{QString::number(ucMast->ListIndex())};
    QStringList out;
    for (const QString &n : std::as_const(numbers)) {
        const int line = n.trimmed().toInt();
        if (line < 2 || line > ucMast->ListCount())
            continue; // line 1 is the folder itself
        const QString name = folderLine(ucMast->List(line));
        if (!name.isEmpty())
            out << st.sCurDir + name;
    }
    return out;
}

// ---------------------------------------------------------------- clipboard

void ucFile::CopySelectedToClipboard(const QString &list)
{
    QString answer;
    // There are three sources. A passed list goes straight to the menu. The folder list (iActList
    // 1) skips the menu and is treated as answer "1". Otherwise, the selected paths, each prefixed
    // with kMark, go to the menu.
    if (list.size() >= 2) {
        // The replacement runs once and does not overlap, so a double CR LF becomes single, but
        // three in a row become two.
        sPassedPaths = QString(list).replace(kCrLf + kCrLf, kCrLf);
        answer = menu(RURereza::GetScript(7));
    } else if (st.iActList == 1) {
        sPassedPaths = chosenFolders().join(kCrLf) + kCrLf;
        answer = QStringLiteral("1");
    } else {
        QStringList paths = selectedPaths();
        sPassedPaths.clear();
        for (const QString &p : std::as_const(paths))
            sPassedPaths += kMark + p + kCrLf;
        answer = menu(RURereza::GetScript(7));
    }
    // Answer 5 cancels. Answers 6 and 7 go to the cart: 6 runs mode 1 (add files), and 7 runs mode
    // 2 (show the directory list with the cart).
    if (answer.isEmpty() || answer == QLatin1String("5"))
        return;
    if (answer == QLatin1String("7") || answer == QLatin1String("6")) {
        CartOperations(answer == QLatin1String("6") ? 1 : 2);
        return;
    }
    const QStringList paths = fileclip::PathLines(sPassedPaths);
    if (answer == QLatin1String("1")) {
        sys::SetClipboardFiles(paths);
        modal::MsgBox(QStringLiteral("File(s) placed into ClipBoard"));
        return;
    }
    if (answer == QLatin1String("2")) {
        for (const QString &p : paths)
            NoteIcon(p);
        textutils::CopyToClipboard(paths.join(kCrLf) + kCrLf);
        modal::MsgBox(QStringLiteral("File(s) placed into ClipBoard"));
        return;
    }
    if (answer != QLatin1String("3") && answer != QLatin1String("4"))
        return;
    // The picture loop: the zoom is asked until a usable one is given.
    double zoom = 0;
    int made = 0;
    for (int i = 0; i < paths.size(); ++i) {
        DoEvents();
        const QString src = paths.at(i).trimmed();
        if (zoom < 0.01) {
            zoom = 1;
            const QString z = modal::InputBox(QStringLiteral("Input Zoom number:"), QStringLiteral("Zoom"), QStringLiteral("1"));
            if (!z.isEmpty())
                zoom = fileclip::ZoomAnswer(z);
        }
        // The wait pointer lives for one picture's load and output and is restored at the end of
        // each pass or on return.
        BusyPointer busy;
        const QImage drawn = fileclip::LoadDrawn(src, std::max(zoom, 0.01));
        if (drawn.isNull())
            return; // a picture that cannot be read ends the loop
        sys::SetClipboardImage(drawn);
        // Answer 3 puts only the first picture on the clipboard and stops.
        if (answer == QLatin1String("3")) {
            modal::MsgBox(QStringLiteral("File(s) placed into ClipBoard"));
            return;
        }
        // A lone picture gets count 0, which offers the clipboard choice and a success box.
        // Several pictures are numbered from 1, and one summary message is shown afterwards
        // instead.
        if (MakeWebPicture(src, drawn, paths.size() > 1 ? i + 1 : 0))
            ++made;
    }
    if (paths.size() > 1 && made > 0)
        modal::MsgBox(QStringLiteral("WEB Files created. Press Refresh button."));
}

bool ucFile::MakeWebPicture(const QString &src, const QImage &drawn, int count)
{
    // Writes the resized JPEG to RURereza::TempDir, or to the system temp folder when that is
    // empty. An empty returned path means nothing was written.
    const QString folder = RURereza::TempDir.isEmpty() ? QDir::tempPath() : RURereza::TempDir;
    const QString image = fileclip::WriteWebJpeg(drawn, folder);
    if (image.isEmpty())
        return false;
    // The resized picture shows over the folder list while its name is asked for.
    Pict1->setPixmap(QPixmap::fromImage(drawn));
    Pict1->setGeometry(QRect(ucMast->pos(), drawn.size()));
    Pict1->show();
    Pict1->raise();
    // Hides the preview label on every return, including the early ones.
    const struct Hide {
        QLabel *label;
        ~Hide() { label->hide(); }
    } hide{Pict1};
    if (count < 1) {
        const QString a = menu(QStringLiteral("/+\\Save/-\\ WEB-FileName into /+\\ClipBoard/-\\") + kCrLf
                               + QStringLiteral("/+\\Copy/-\\ created WEB-File"));
        // Answer 1 copies the temporary file's path to the clipboard and counts as success, with
        // no copy made.
        if (a == QLatin1String("1")) {
            textutils::CopyToClipboard(image);
            return true;
        }
    }
    const QString name = modal::InputBox(QStringLiteral("Input file name for WEB picture:"),
                                         QStringLiteral("Prepare WEB picture"), fileclip::WebDefaultName(src));
    Pict1->hide();
    // An empty name or one containing a slash is refused, so the target stays where WebTarget
    // places it for the source.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString target = fileclip::WebTarget(src, name);
    const sys::CopyResult r = paneutils::CopyFileChecked(image, target);
    if (!r.ok()) {
        modal::MsgBox(r.message, modal::vbCritical);
        return false;
    }
    if (count < 1)
        modal::MsgBox(target + kCrLf + QStringLiteral("created sucessfully."), modal::vbInformation);
    return true;
}

void ucFile::PasteFilesFromClipboard(bool listOnly)
{
    const QString list = fileclip::ClipboardList(listOnly);
    // In list mode the clipboard's file list is only stored in sPassedPaths, and nothing is
    // copied.
    if (listOnly) {
        sPassedPaths = list;
        return;
    }
    // copyFolder moves sCurDir to the source's parent, so the folder is saved here and restored
    // both inside the callback and after the paste.
    const QString saved = st.sCurDir;
    const QString folder = entryDir();
    fileclip::PasteHost host;
    host.confirmOverwrite = [](const QString &target) {
        return modal::MsgBox(QStringLiteral("File ") + target + QStringLiteral(" exists.") + kCrLf
                                 + QStringLiteral("Do you really want to Overwrite it?"),
                             modal::vbOKCancel)
               == modal::vbOK;
    };
    host.copyFile = [](const QString &from, const QString &to) { return paneutils::CopyFileChecked(from, to).message; };
    host.copyFolder = [this, &saved](const QString &from, const QString &into) {
        // The pane's folder copy, set up as a copy in progress from the folder's parent.
        m_runErrors.clear();
        st.sWalkErrors.clear();
        st.bCancel = false;
        st.bMoveMode = false;
        st.iOpMode = 3;
        st.sDstRoot = into;
        // "/a/b/c" gives the parent "/a/b/" with its trailing slash; the operation runs in mode 3
        // with no move.
        st.sCurDir = from.left(from.lastIndexOf(QLatin1Char('/')) + 1);
        TreeOperation(from);
        st.sCurDir = saved;
        st.sDstRoot.clear();
        st.iOpMode = 0;
        // The callback returns whatever errors the folder copy gathered in m_runErrors, which is
        // empty when none were recorded. The buffer is cleared for the next folder.
        const QString errors = m_runErrors.trimmed();
        m_runErrors.clear();
        return errors;
    };
    host.showError = [](const QString &text) { modal::MsgBox(text, modal::vbOKOnly); };
    host.pump = [this] { DoEvents(); };
    const int copied = fileclip::PastePaths(list, folder, host);
    st.sCurDir = saved;
    StopAnimation();
    modal::MsgBox(QString::number(copied) + QStringLiteral("  Files copied."));
    // The list is rebuilt only when at least one file arrived.
    if (copied > 0)
        cmdRefresh_Click();
}

QString ucFile::PickFileByDialog(const QString &folder, const QString &extension)
{
    const QString answer = fileclip::PickFileByDialog(folder, extension, [this](const QString &c) { return wizard(c); });
    // A chosen file resets RURereza's current folder to an empty string; a cancelled dialog leaves
    // it as it was.
    if (!answer.isEmpty())
        RURereza::SetCurDir(QString());
    return answer;
}

void ucFile::ClipboardActions()
{
    const QString a = menu(QStringLiteral("/+\\Copy/-\\ selected files into ClipBoard\\WEB") + kCrLf
                           + QStringLiteral("/+\\Paste/-\\ files from ClipBoard") + kCrLf
                           + QStringLiteral("/+\\View/-\\ file names from ClipBoard"));
    // Pasting and copying need a current folder; only viewing the clipboard's names (3) works
    // without one.
    if (st.sCurDir.isEmpty() && a != QLatin1String("3"))
        return;
    if (a == QLatin1String("1")) {
        CopySelectedToClipboard(QString());
    } else if (a == QLatin1String("2")) {
        PasteFilesFromClipboard(false);
    } else if (a == QLatin1String("3")) {
        PasteFilesFromClipboard(true);
        Frame->hide();
        SetDetails(sPassedPaths);
    }
}

// ---------------------------------------------------------------- recode

void ucFile::RecodeFiles()
{
    const QString a = menu(RURereza::GetScript(6));
    // A one-character answer compares in the same order as its digit, so only "1" through "7"
    // pass.
    if (a.size() != 1 || a < QLatin1String("1") || a > QLatin1String("7"))
        return;
    const int answer = a.toInt();
    if (answer >= 6) {
        if (!sys::ClipboardHasText()) {
            modal::MsgBox(QStringLiteral("ClipBoard is empty."));
            return;
        }
        const QString text = sys::ClipboardText();
        // Answers 6 and 7 work on clipboard text. Answer 7 converts to Cyrillic and then applies
        // the rules read from Recode.txt.
        QString result = answer == 6 ? recode::ToLatin(text) : recode::ToCyrillic(text);
        if (answer == 7)
            result = recode::ApplyRules(result, textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Recode.txt"))));
        textutils::CopyToClipboard(result, QStringLiteral("Recoded text placed into ClipBoard."));
        return;
    }
    const QStringList paths = selectedPaths();
    QString report, failures;
    std::optional<recode::EditAnswer> edit;
    // Answers 4 and 5 first run a script through the wizard and read its parameters back. If these
    // do not parse, nothing is changed. With no selection, the loop is empty and edit is never
    // read.
    if (answer >= 4 && !paths.isEmpty()) {
        QString script = RURereza::GetScript(2);
        if (answer == 5)
            script = recode::ReplaceScript(script);
        wizard(QStringLiteral("RUNSCRIPT:") + script);
        edit = recode::ParseEditAnswer(wizard(QStringLiteral("GetParams:")));
        if (!edit)
            return;
    }
    for (const QString &path : paths) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            failures += path + QStringLiteral("  ") + in.errorString() + kCrLf;
            continue;
        }
        const QByteArray bytes = in.readAll();
        in.close();
        QString error;
        // Answers 1 to 3 write a recoded copy beside each file, using KeepExisting. An empty
        // result skips the file without a message.
        if (answer <= 3) {
            const QByteArray out = recode::RecodeBytes(bytes, recode::Page(answer));
            if (out.isEmpty())
                continue;
            if (!textfiles::WriteWholeFile(recode::RecodedPath(path, recode::Page(answer)), out,
                                           textfiles::FileAccess::KeepExisting, &error))
                failures += path + QStringLiteral("  ") + error + kCrLf;
            continue;
        }
        const QString text = textfiles::DecodeText(bytes);
        std::optional<QString> changed;
        if (answer == 4) {
            changed = recode::InsertLine(text, edit->find, edit->what, edit->before);
        } else {
            // Answer 5 asks before each replacement; any non-empty menu answer confirms it.
            changed = recode::ReplaceText(text, edit->find, edit->what, [&](const QString &shown) {
                return !menu(QStringLiteral("Confirm replacement. File /+\\") + path + QStringLiteral("/-\\") + kCrLf
                             + kCrLf + shown)
                            .isEmpty();
            });
        }
        if (!changed)
            continue;
        if (textfiles::PutFileText(path, *changed, &error))
            report += path + QStringLiteral(" /+\\modified/-\\") + kCrLf;
        else
            failures += path + QStringLiteral("  ") + error + kCrLf;
    }
    if (!failures.isEmpty())
        modal::MsgBox(QStringLiteral("Not recoded:") + kCrLf + failures);
    // Recoded copies are new files, so the list is refreshed. Edits in place are reported in the
    // details instead.
    if (answer <= 3)
        cmdRefresh_Click();
    else if (!report.isEmpty())
        SetDetails(report);
}

// ---------------------------------------------------------------- cart

QString ucFile::CartDirsPath() const
{
    return ProgramFolder::file(QStringLiteral("CartDirs.txt"));
}

void ucFile::showCart(const QString &text)
{
    Frame->hide();
    // bCartShown is set only for text longer than one character; addToCart then offers to clear
    // the old items.
    if (text.size() > 1)
        bCartShown = true;
    SetDetails(text);
    cmdEnd->hide();
}

void ucFile::CartOperations(int mode)
{
    QString &cart = FileCart();
    QString a;
    if (mode == 0) {
        a = menu(cartlist::Menu(RURereza::GetScript(5), cart));
        if (a.isEmpty())
            return;
    } else {
        // Mode 1 acts as answer "2" (add), and mode 2 as answer "5" (show the directory list with
        // the cart).
        a = mode == 1 ? QStringLiteral("2") : QStringLiteral("5");
    }
    const QString queries = ProgramFolder::file(QStringLiteral("Queries")) + QLatin1Char('/');
    // Any answer of two or more characters, or "3", empties the cart.
    if (a.size() >= 2 || a == QLatin1String("3")) {
        cart.clear();
        bCartShown = false;
    } else if (a == QLatin1String("9")) {
        modal::MsgBox(cartlist::HelpText());
    } else if (a == QLatin1String("8")) {
        tmr2Tag = QChar(3) + CartDirsPath(); // the object editor opens the file
        tmr2->start();
    } else if (a == QLatin1String("7")) {
        const QString file = PickFileByDialog(queries, QStringLiteral(".crt"));
        if (file.isEmpty())
            return;
        const auto loaded = cartlist::Load(file);
        if (!loaded)
            return;
        cart = *loaded;
        showCart(cart);
    } else if (a == QLatin1String("6")) {
        // A cart shorter than three characters counts as empty, and nothing is saved.
        if (cart.size() < 3) {
            modal::MsgBox(QStringLiteral("Current Cart is empty."));
            return;
        }
        const QString file = PickFileByDialog(queries, QStringLiteral(".crt"));
        if (file.isEmpty())
            return;
        QString error;
        if (!cartlist::Save(file, cart, &error)) {
            modal::MsgBox(file + kCrLf + error, modal::vbCritical);
            return;
        }
        modal::MsgBox(file + kCrLf + kCrLf + QStringLiteral("Cart saved sucessfully."), modal::vbExclamation);
    } else if (a == QLatin1String("4")) {
        const QString folder = ChooseTargetDir(false, QString());
        if (folder.isEmpty())
            return;
        QString error;
        // Reads CartDirs.txt, merges in the chosen folder with WithFolder and writes the whole
        // text back.
        const QString text = cartlist::WithFolder(textfiles::GetFileText(CartDirsPath()), folder);
        if (!textfiles::PutFileText(CartDirsPath(), text, &error)) {
            modal::MsgBox(CartDirsPath() + kCrLf + error, modal::vbCritical);
            return;
        }
        modal::MsgBox(QStringLiteral("Directory saved into Cart directories List."), modal::vbInformation);
    } else if (a == QLatin1String("5")) {
        // Nothing is shown, not even the cart, when CartDirs.txt does not exist.
        if (QFileInfo::exists(CartDirsPath()))
            showCart(textfiles::GetFileText(CartDirsPath()) + kCrLf + cart);
    } else if (a == QLatin1String("1")) {
        showCart(cart);
    } else if (a == QLatin1String("2")) {
        addToCart();
    }
}

void ucFile::addToCart()
{
    QString &cart = FileCart();
    if (bCartShown
        && modal::MsgBox(QStringLiteral("Do you want to Clear previous Cart items?"), modal::vbOKCancel) == modal::vbOK) {
        cart.clear();
        bCartShown = false;
    }
    QString source;
    bool fromClipboard = false;
    // With one mark or none in the file list, the clipboard's file list is the source. Otherwise,
    // the selected paths are used, and the clipboard's plain text is the fallback when there are
    // none.
    if (!ucLeft->getValue(true).contains(kCrLf)) {
        source = fileclip::ClipboardList(true);
        fromClipboard = true;
    } else {
        for (const QString &p : selectedPaths())
            source += kMark + p + kCrLf;
        if (!source.contains(kMark)) {
            source = sys::ClipboardText();
            fromClipboard = true;
        }
    }
    // The clipboard is cleared only when it supplied at least one added item.
    if (cartlist::Add(cart, source) > 0) {
        if (fromClipboard)
            sys::ClearClipboard();
        modal::MsgBox(fromClipboard ? QStringLiteral("Files from ClipBoard added.") : QStringLiteral("Files added."));
        return;
    }
    // When nothing new was added, the first selected path is added by itself, and the message is
    // shown before the add.
    const QStringList current = selectedPaths();
    if (current.isEmpty())
        return;
    modal::MsgBox(QStringLiteral("Current file added."));
    cartlist::Add(cart, current.first());
}

// ---------------------------------------------------------------- picture sheet

void ucFile::ShowPictureSheet(int mode, const QString &prefix)
{
    QStringList paths;
    // Mode 0 with a previous map offers to show that map again instead of building a new one.
    if (mode == 0 && !sSheetMap.isEmpty()) {
        const QString a = menu(QStringLiteral("Show /+\\new/-\\ list of pictures") + kCrLf
                               + QStringLiteral("Show /+\\previous/-\\ list of pictures") + kCrLf + QStringLiteral("Cancel")
                               + kCrLf);
        if (a.isEmpty() || a == QLatin1String("3"))
            return;
        if (a == QLatin1String("2")) {
            ShowSheet(sSheetMap);
            return;
        }
    }
    QStringList chosen;
    if (mode == 0) {
        chosen = selectedPaths();
        // One chosen show script shows its pictures.
        if (chosen.size() == 1 && chosen.first().endsWith(QLatin1String(".Q7M"), Qt::CaseInsensitive)) {
            sPassedPaths = chosen.first();
            mode = 2;
        }
    }
    // Mode 2 reads paths from the script file named in sPassedPaths. Mode 1 reads the chosen
    // detail lines, or the whole details text when fewer than two lines are chosen, and resolves
    // them against prefix.
    if (mode == 2) {
        paths = sheetmap::ScriptPaths(textfiles::GetFileText(sPassedPaths));
    } else if (mode == 1) {
        QString chosen = ucDet->getValue();
        if (!chosen.contains(kCrLf))
            chosen = ucDet->Text();
        paths = equalfiles::ChosenPaths(chosen, prefix);
    } else {
        paths = chosen;
    }
    // Clears any earlier cancel so that it does not stop this run.
    st.bCancel = false;
    if (paths.isEmpty())
        return;
    ShowProgress(1);
    lblCan->setText(QLatin1Char(' ') + QString::number(paths.size()));
    const QString placeholder = ProgramFolder::file(QStringLiteral("BackGrnd/Movie1.bmp"));
    // The sheet spans the lists as ShowSheet lays it out.
    const double width = forms::PixelsToTwips(ucDet->x() + ucDet->width() - ucMast->x() - px(240));
    int size = 0;
    std::optional<sheetmap::Layout> layout;
    QString map;
    int left = int(paths.size());
    bool shown = false, previewShown = false;
    for (const QString &path : std::as_const(paths)) {
        if (st.bCancel)
            break;
        --left;
        if (sheetmap::KindOf(path) == sheetmap::Kind::None)
            continue;
        const double ratio = sheetmap::Ratio(path, placeholder);
        if (ratio <= 0)
            continue; // a picture that cannot be read is passed over
        // The layout is made at the first readable picture, so the size menu appears only when
        // there is something to show.
        if (!layout) {
            size = sheetmap::SizeOf(menu(QStringLiteral("Show pictures as /+\\Large/-\\ sized") + kCrLf
                                         + QStringLiteral("/+\\Middle/-\\ sized") + kCrLf
                                         + QStringLiteral("/+\\Small/-\\ sized (Icons)") + kCrLf));
            layout.emplace(size, width);
        }
        const QString record = layout->Add(path, ratio);
        map += record;
        lblCan->setText(QLatin1Char(' ') + QString::number(left));
        // The sheet shows from its first picture and grows while the rest is gathered; what lands in view is
        // handed over, so it is read once.
        const pictsheet::Thumb thumb = pictsheet::Thumbs(record).value(0);
        if (!shown) {
            ShowSheet(map);
            shown = true;
        } else if (Pict->InView(thumb) || left % 25 == 0) {
            extendSheet(map);
        }
        showPreview(thumb, ratio, placeholder, !previewShown);
        previewShown = true;
        DoEvents();
    }
    st.bCancel = false;
    Pict1->hide();
    StopAnimation();
    frmCancel->hide();
    if (map.isEmpty())
        return;
    // Only a non-empty map replaces sSheetMap. The final extend covers pictures gathered while
    // nothing new was in view.
    sSheetMap = map;
    if (shown)
        extendSheet(map);
    else
        ShowSheet(map);
}

void ucFile::showPreview(const pictsheet::Thumb &thumb, double ratio, const QString &placeholder, bool first)
{
    // One read serves the preview and the thumbnail: at the larger of the two, the other scaled from it.
    const QSize preview = sheetmap::PreviewSize(ratio);
    const QSize onSheet = pictsheet::PictSheetView::ThumbSize(thumb);
    // The larger of the two sizes is chosen by height alone.
    const QSize larger = onSheet.height() >= preview.height() ? onSheet : preview;
    const QImage image = sheetmap::Decode(thumb.path, larger, placeholder);
    Pict->TakeThumb(thumb, image);
    if (first) {
        StopAnimation(); // the preview takes the busy clip's place
        frmCancel->show();
        frmCancel->raise();
    }
    Pict1->clear();
    const double paneW = forms::PixelsToTwips(width());
    const double top = forms::PixelsToTwips(frmCancel->y()) + forms::PixelsToTwips(frmCancel->height()) / 6 + 8;
    // Centres a width of 750 × ratio twips across the pane, placed one sixth of the cancel frame's
    // height plus 8 twips below that frame's top. With a ratio of 1.5 in a 6000-twip pane, x is
    // 2437.5 twips.
    Pict1->setGeometry(px((paneW - 750 * ratio) / 2), px(top), preview.width(), preview.height());
    if (!image.isNull())
        Pict1->setPixmap(QPixmap::fromImage(
            image.size() == preview ? image : image.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Pict1->show();
    Pict1->raise();
}

void ucFile::extendSheet(const QString &map)
{
    Pict->ExtendSheet(map);
    const pictsheet::ScrollState &s = Pict->scrollState();
    // The scroll range is the sheet height minus the view height, both in twips, divided by
    // kScrollStep, plus one, and never below 0.
    const int rows = (s.sheetHeight - int(forms::PixelsToTwips(Pict->height()))) / pictsheet::kScrollStep + 1;
    // Blocks the scroll bar's signals so that resetting its range does not scroll the sheet.
    const QSignalBlocker block(vs);
    vs->setRange(0, std::max(0, rows));
}

// ---------------------------------------------------------------- equal files

void ucFile::CompareFiles(const QString &prefix)
{
    QString chosen = ucDet->getValue();
    chosen.remove(kMark);
    // At least two chosen lines are needed; a single line has no CR LF.
    if (!chosen.contains(kCrLf)) {
        modal::MsgBox(QStringLiteral("Select some files to Compare."), modal::vbExclamation);
        return;
    }
    const QStringList paths = equalfiles::ChosenPaths(chosen, prefix);
    const QString a = menu(QStringLiteral("Compare Byte by Byte") + kCrLf + QStringLiteral("Compare only /+\\Names/-\\") + kCrLf);
    if (a.size() != 1)
        return;
    // Saves the info line, which the progress callback overwrites with each path, so it can be
    // restored at the end.
    const QString info = txtInfo->text();
    st.bCancel = false;
    ShowProgress(6);
    BusyPointer busy;
    equalfiles::Progress progress;
    // Called during the comparison: it shows the current path, keeps the window responsive, and
    // returns true to stop once Cancel sets st.bCancel.
    progress.cancelled = [this](const QString &path) {
        if (!path.isEmpty())
            ShowInfoLine(path);
        DoEvents();
        return st.bCancel;
    };
    // Answer 2 compares names only; any other one-character answer compares contents byte by byte.
    const auto pairs = a == QLatin1String("2") ? equalfiles::EqualNames(paths, progress)
                                               : equalfiles::EqualContent(paths, progress);
    st.bCancel = false;
    StopAnimation();
    frmCancel->hide();
    const QString report = equalfiles::Report(pairs);
    // When no equal files are found, the details are left unchanged.
    if (!report.isEmpty())
        SetDetails(report);
    ShowInfoLine(info);
}
