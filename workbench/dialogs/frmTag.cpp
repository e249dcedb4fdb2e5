/*
 * Turns a tag's parameter lines and a definition text into rows and lays them out as an input
 * form. Each row gets a right-aligned label plus, by kind, a line edit with a colour swatch or a
 * combo box; label-only rows stay bare. BuildRows does the parsing, HelpFor cuts the tag's section
 * out of the help file, and HelpLine finds an attribute's line in that section, so focusing a box
 * scrolls the help list. The colour, Go and Open buttons act on the line edit that last lost focus
 * (mCurTxt); Go and Open launch through the replaceable Starter and Opener hooks. mLoading stays
 * true while Display builds rows, so their change signals do not enable OK.
 */
#include "workbench/dialogs/frmTag.h"
#include "workbench/dialogs/frmColor.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/HtmlColours.h"
#include "workbench/shell/RURereza.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tagform {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString unquoted(QString v)
{
    v.remove(u'"');
    v.remove(u'\'');
    return v;
}

} // namespace

QList<Row> BuildRows(const QString &parmIn, const QString &defIn, QString *tagLine)
{
    QList<Row> rows;
    // Fewer than 3 characters give no rows.
    if (parmIn.size() < 3)
        return rows;
    QString sParm = parmIn;
    // A line break goes in front of every ">", so text after a tag's closing mark starts its own
    // line.
    sParm.replace(QStringLiteral(">"), CrLf + QStringLiteral(">"));
    QString sDef = defIn;
    // Each pass removes one space after a line break, turns tabs into spaces and drops one space
    // before "=". Five passes normalise up to five such spaces. For example, "\r\n   a  =[x,y]"
    // becomes "\r\na=[x,y]".
    for (int i = 0; i < 5; ++i) {
        sDef.replace(CrLf + u' ', CrLf);
        sDef.replace(u'\t', u' ');
        sDef.replace(QStringLiteral(" ="), QStringLiteral("="));
    }

    // known holds each parameter name with its "=", uppercased and without tabs. A line whose "="
    // is its first character has no name and is skipped.
    QStringList known;
    for (const QString &line : vb::CompleteLines(sParm))
        if (line.indexOf(u'=') >= 1)
            known << QString(line.left(line.indexOf(u'=') + 1)).remove(u'\t').trimmed().toUpper();

    bool tagSeen = false;
    // Every defined name missing from the parameters is appended as a bare "name=" line, so it
    // also gets a row. The first definition line starting with "<" is taken as the tag line.
    for (const QString &raw : sDef.split(CrLf)) {
        const QString line = raw.trimmed();
        if (line.indexOf(u'=') >= 1) {
            const QString name = line.left(line.indexOf(u'=') + 1);
            if (!known.contains(name.toUpper())) {
                sParm += name + CrLf;
                known << name.toUpper();
            }
        } else if (!tagSeen && line.startsWith(u'<')) {
            tagSeen = true;
            if (tagLine)
                *tagLine = line;
        }
    }

    // The leading CR LF lets a definition on the very first line be found by the same CR LF plus
    // name search as the others.
    const QString framedDef = CrLf + sDef;
    for (const QString &line : vb::CompleteLines(sParm)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 1)
            continue;
        Row row;
        row.name = QString(line.left(eq + 1)).remove(u'\t').trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Matching starts right after a line break and the name includes its "=", so "src=" does
        // not match a line such as "xsrc=".
        const qsizetype at = framedDef.indexOf(CrLf + row.name, 0, Qt::CaseInsensitive);
        // An undefined parameter keeps its value and is later labelled in red.
        if (at < 0) {
            row.unknown = true;
            row.value = value;
            rows << row;
            continue;
        }
        const qsizetype from = at + 2 + row.name.size();
        const qsizetype lineEnd = framedDef.indexOf(CrLf, from);
        // A definition on the last line with no closing CR LF yields a bare label. For example, a
        // definition text of just "a=[x,y]" makes row "a=" label-only.
        if (lineEnd < 0) {
            row.kind = Row::LabelOnly;
            rows << row;
            continue;
        }
        row.definition = framedDef.mid(from, lineEnd - from).trimmed();
        // A choice needs a leading "[" and a comma. For example, "[left, right]" with value
        // "'Right'" gives the items "left" and "right", and selected becomes 1. When items repeat,
        // the last match wins.
        if (row.definition.startsWith(u'[') && row.definition.contains(u',')) {
            row.kind = Row::Choice;
            row.value = value;
            if (row.definition.size() >= 3) {
                QString list = row.definition;
                list.remove(u'[');
                list.remove(u']');
                // The appended comma and the skipping of blanks drop empty items, so "[a,,b]"
                // gives a and b.
                for (const QString &item : (list + u',').split(u',')) {
                    const QString t = item.trimmed();
                    if (!t.isEmpty())
                        row.items << t;
                }
                const QString wanted = unquoted(value).toUpper();
                for (int i = 0; i < row.items.size(); ++i)
                    if (row.items.at(i).toUpper() == wanted)
                        row.selected = i;
            }
        } else {
            // When the definition is quoted, one leading quote and one trailing quote come off the
            // value, so "\"x\"" is shown as x.
            if (row.definition.startsWith(u'"') && value.startsWith(u'"')) {
                value = value.mid(1);
                if (value.endsWith(u'"'))
                    value.chop(1);
            }
            row.value = value;
        }
        rows << row;
    }
    return rows;
}

QString HelpFor(const QString &helpText, const QString &tagLine)
{
    const QString head = QStringLiteral("/+\\") + tagLine + QStringLiteral(">/-\\");
    // The head is matched in any case. Without it, there is no help.
    const qsizetype start = helpText.indexOf(head, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    // The section ends at the next "::" after the head, else at the next "/+\", else at the end of
    // the text.
    qsizetype end = helpText.indexOf(QStringLiteral("::"), start + 9);
    if (end < 0)
        end = helpText.indexOf(QStringLiteral("/+\\"), start + 9);
    return helpText.mid(start, end < 0 ? -1 : end - start);
}

// The result is the count of CRs before the attribute's marker: 0 when the marker is absent, 1
// when it is on the first line, else k+3 unless that exceeds lineCount. For example, k=10 gives 13
// when lineCount is 50, and 10 when lineCount is 12.
int HelpLine(const QString &help, const QString &attribute, int lineCount)
{
    const qsizetype at = help.indexOf(QStringLiteral("/-\\") + attribute + QStringLiteral("/+\\"));
    if (at < 0)
        return 0;
    const int k = int(QStringView(help).left(at).count(u'\r'));
    if (k == 0)
        return 1;
    return k + 3 > lineCount ? k : k + 3;
}

// Web links return an empty path and set *web. For other values, a leading "./" is dropped and a
// separator is added to the base if it lacks one. For example, "'./img/a.gif'" with base "C:\h"
// gives "C:\h/img/a.gif".
QString LinkPath(const QString &value, const QString &baseDir, bool *web)
{
    QString v = unquoted(value);
    const bool isWeb = v.contains(QStringLiteral("mailto:"), Qt::CaseInsensitive)
                       || v.contains(QStringLiteral("http:"), Qt::CaseInsensitive)
                       || v.contains(QStringLiteral("https:"), Qt::CaseInsensitive);
    if (web)
        *web = isWeb;
    if (isWeb)
        return QString();
    if (v.startsWith(QStringLiteral("./")))
        v = v.mid(2);
    QString base = baseDir;
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    return base + v;
}

bool IsPicturePath(const QString &path)
{
    // The last four characters, uppercased, must occur in the list, so ".jpeg" matches through
    // "JPEG".
    return path.size() >= 4
           && QStringLiteral(".JPG.BMP.ICO.MOV.AVI.GIF.CUR.PIC.PPS.JPEG").contains(path.right(4).toUpper());
}

} // namespace tagform

using namespace tagform;

namespace {

int Px(double twips) { return forms::TwipsToPixels(twips); }

QPushButton *pictureButton(QWidget *parent, const QString &name, const QString &glyph, const QString &tip, int left)
{
    auto *b = new QPushButton(glyph, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setGeometry(Px(left), Px(15), Px(360), Px(320));
    return b;
}

} // namespace

// Returned by reference: assigning to it replaces how pictures are started for every later call.
std::function<void(const QString &, const QStringList &)> &frmTag::Starter()
{
    static std::function<void(const QString &, const QStringList &)> starter =
        [](const QString &program, const QStringList &arguments) {
            sys::StartProgram(program, arguments, sys::vbMinimizedFocus);
        };
    return starter;
}

// Also returned by reference, so assigning to it replaces how links and files are opened.
std::function<void(const QString &)> &frmTag::Opener()
{
    static std::function<void(const QString &)> opener = [](const QString &target) { sys::ShellOpen(target); };
    return opener;
}

frmTag::frmTag(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTag"));
    setWindowTitle(QStringLiteral("Input Parameters"));
    setModal(true);
    lblTag = new QLabel(QStringLiteral("Tag:"), this);
    lblTag->setObjectName(QStringLiteral("lblTag"));
    lblTag->setTextFormat(Qt::PlainText); // "<IMG>" is the tag's name, not mark-up
    lblTag->setGeometry(Px(150), Px(40), Px(6000), Px(300));
    cmdColor = pictureButton(this, QStringLiteral("cmdColor"), QStringLiteral("#"), QStringLiteral("Color Dialog"), 8895);
    cmdGo = pictureButton(this, QStringLiteral("cmdGo"), QStringLiteral(">"), QStringLiteral("Go by ref"), 8520);
    cmdOpn = pictureButton(this, QStringLiteral("cmdOpn"), QStringLiteral("T"), QStringLiteral("Open Text-File"), 8115);
    ucDet = new ucListBox(this);
    ucDet->setObjectName(QStringLiteral("ucDet"));
    ucDet->hide();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button is auto-default, so Enter in a box does not close the form.
    for (QPushButton *b : {cmdOk, cmdCancel})
        b->setAutoDefault(false);
    cmdOk->setGeometry(Px(6900), Px(6285), Px(1215), Px(375));
    cmdCancel->setGeometry(Px(8295), Px(6285), Px(1215), Px(375));
    connect(cmdColor, &QPushButton::clicked, this, &frmTag::cmdColor_Click);
    connect(cmdGo, &QPushButton::clicked, this, &frmTag::cmdGo_Click);
    connect(cmdOpn, &QPushButton::clicked, this, &frmTag::cmdOpn_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmTag::finish);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTag::finish);
    resize(Px(9855), Px(7035));
}

QString frmTag::Display(QString &sParm, QString &sDef, QString &sDir)
{
    // Records the current stage in RURereza::ErrStage.
    RURereza::ErrStage = QStringLiteral("frmTag.Display");
    mRet.clear();
    mRowTop = 0;
    mCurTxt = -1;
    mBaseDir = sDir;
    mHelp.clear();
    mLoading = true;
    if (sParm.size() < 3)
        return mRet;

    QString tagLine;
    const QList<Row> rows = BuildRows(sParm, sDef, &tagLine);
    // The tag line is shown uppercased with ">" added. Its help section comes from VirmontHTML.txt
    // in the program folder.
    if (!tagLine.isEmpty()) {
        lblTag->setText(QStringLiteral("Tag: ") + tagLine.toUpper() + u'>');
        mHelp = HelpFor(textfiles::GetFileText(ProgramFolder::file(QStringLiteral("VirmontHTML.txt"))), tagLine);
    }
    for (const Row &row : rows) {
        addLabel(row);
        if (row.kind == Row::Choice)
            addComboRow(row);
        else if (row.kind == Row::Text)
            addTextRow(row);
    }
    // Each label adds 380 twips, so the help list appears only once at least one row exists. The
    // form then grows by 3100 twips, and both buttons move to 750 twips above the new bottom.
    if (mRowTop > 300) {
        mRowTop += 380;
        ucDet->setGeometry(Px(150), Px(mRowTop), width() - Px(400), Px(2100));
        ucDet->sGrid(QStringLiteral("TEXT"));
        ucDet->Text(mHelp);
        ucDet->show();
        mRowTop += 3100;
        resize(width(), Px(mRowTop));
        cmdOk->move(cmdOk->x(), Px(mRowTop - 750));
        cmdCancel->move(cmdCancel->x(), Px(mRowTop - 750));
    }
    mLoading = false;
    // OK stays disabled until the user changes a box or a combo.
    cmdOk->setEnabled(false);
    modal::ShowModal(this);
    return mRet;
}

void frmTag::addLabel(const Row &row)
{
    auto *l = new QLabel(row.name, this);
    l->setObjectName(QStringLiteral("lbl%1").arg(lbl.size() + 1));
    l->setTextFormat(Qt::PlainText);
    mRowTop += 380;
    l->adjustSize();
    // The label's right edge ends 50 twips left of the input column at 2200 twips.
    l->move(Px(2200 - 50) - l->width(), Px(mRowTop));
    QPalette p = l->palette();
    // Parameters missing from the definition are shown in red; the rest use the button text
    // colour.
    p.setColor(QPalette::WindowText, row.unknown ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
    l->setPalette(p);
    l->show();
    lbl << l;
}

void frmTag::addTextRow(const Row &row)
{
    // The index is captured per row, so each box updates only its own swatch.
    const int index = int(txt.size());
    auto *t = new QLineEdit(row.value, this);
    t->setObjectName(QStringLiteral("txt%1").arg(index + 1));
    t->setGeometry(Px(2200), Px(mRowTop), Px(6735), Px(315));
    t->setToolTip(row.definition);
    auto *swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("pic%1").arg(index + 1));
    swatch->setGeometry(Px(2200 + 6735 + 20), Px(mRowTop), Px(315), Px(315));
    swatch->setAutoFillBackground(true);
    swatch->installEventFilter(this);
    t->installEventFilter(this);
    txt << t;
    pic << swatch;
    updateSwatch(index);
    connect(t, &QLineEdit::textChanged, this, [this, index] {
        if (mLoading)
            return;
        cmdOk->setEnabled(true);
        updateSwatch(index);
    });
    t->show();
}

void frmTag::addComboRow(const Row &row)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QStringLiteral("cmb%1").arg(cmb.size() + 1));
    c->setGeometry(Px(2200), Px(mRowTop), Px(3000), Px(315));
    c->addItems(row.items);
    c->setCurrentIndex(row.selected);
    c->installEventFilter(this);
    connect(c, &QComboBox::currentIndexChanged, this, [this] {
        if (!mLoading)
            cmdOk->setEnabled(true);
    });
    cmb << c;
    c->show();
}

void frmTag::updateSwatch(int index)
{
    // QList::value gives null for an index with no swatch.
    QLabel *swatch = pic.value(index);
    if (!swatch)
        return;
    const QString hex = htmlcolours::ColorHex(txt.at(index)->text());
    // The swatch hides whenever htmlcolours::ColorHex gives no text for the box.
    if (hex.isEmpty()) {
        swatch->hide();
        return;
    }
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, htmlcolours::HexToColor(hex));
    swatch->setPalette(p);
    swatch->show();
}

void frmTag::showHelpFor(int top)
{
    // Help shorter than 30 characters is not used.
    if (mLoading || mHelp.size() < 30)
        return;
    // Labels are in row order and sit at their row's top, so the first label at or below the
    // focused widget names its attribute. Only that one is tried.
    for (QLabel *l : lbl) {
        if (l->y() < top)
            continue;
        const QString name = QString(l->text()).remove(u'=').trimmed();
        if (const int line = HelpLine(mHelp, name, ucDet->ListCount()); line > 0)
            ucDet->SetStrPos(line);
        return;
    }
}

bool frmTag::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *w = qobject_cast<QWidget *>(watched); w && (txt.contains(w) || cmb.contains(w)))
            showHelpFor(w->y());
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving a combo clears mCurTxt, so the buttons then do nothing.
        if (const int i = int(txt.indexOf(qobject_cast<QLineEdit *>(watched))); i >= 0)
            mCurTxt = i;
        else if (cmb.contains(qobject_cast<QComboBox *>(watched)))
            mCurTxt = -1;
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A click on a swatch picks that row and opens the colour dialog; the click is consumed.
        if (const int i = int(pic.indexOf(qobject_cast<QLabel *>(watched))); i >= 0) {
            mCurTxt = i;
            cmdColor_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTag::cmdColor_Click()
{
    if (mCurTxt < 0 || mCurTxt >= txt.size())
        return;
    frmColor colours(this);
    const QString answer = colours.Display();
    // An empty answer leaves the box as it was.
    if (!answer.isEmpty())
        txt.at(mCurTxt)->setText(answer);
}

void frmTag::follow(bool textFile)
{
    // Nothing is followed without a current box or a base folder, and that includes web links.
    if (mCurTxt < 0 || mCurTxt >= txt.size() || mBaseDir.isEmpty())
        return;
    bool web = false;
    const QString path = LinkPath(txt.at(mCurTxt)->text(), mBaseDir, &web);
    if (web) {
        QString v = txt.at(mCurTxt)->text();
        v.remove(u'"');
        v.remove(u'\'');
        // Web links open as typed, with quotes removed and spaces trimmed.
        Opener()(v.trimmed());
        return;
    }
    const QFileInfo info(path);
    if (path.size() < 2 || !info.isFile())
        return;
    if (textFile) {
        // With the text-file button, an HTML file under 800000 bytes is not opened. Larger files
        // are opened without the check.
        if (info.size() < 800000 && textutils::IsHtmlText(textfiles::GetFileText(path)))
            return;
        Opener()(path);
        return;
    }
    if (IsPicturePath(path)) {
        // Pictures go to the help viewer with "/pic". When no viewer command is available, nothing
        // happens.
        QStringList command = RURereza::HelpViewerCommand({path, QStringLiteral("/pic")});
        if (command.isEmpty())
            return;
        const QString program = command.takeFirst();
        Starter()(program, command);
        return;
    }
    Opener()(path);
}

void frmTag::cmdGo_Click() { follow(false); }

void frmTag::cmdOpn_Click() { follow(true); }

// OK and Cancel both end here, and both clear mRet and close the form the same way.
void frmTag::finish()
{
    mRet.clear();
    hide();
    done(0);
}
