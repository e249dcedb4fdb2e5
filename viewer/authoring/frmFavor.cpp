/*
 * A favourites chooser for four lists: colour bars and text-colour pairs drawn as rows, and
 * background and frame pictures in a four-column grid. Prepare loads the lists from FavourProp.txt
 * in the program folder through StartFavourites. The radio buttons switch lists through showList,
 * which resets the selection and the scroll bar. FavSampleView paints in twips and turns clicks
 * back into twips for FavHit, whose 1-based index select stores in m_chosen. OK passes the list,
 * its text, m_chosen and any typed file name to FavChoice, and a double click presses OK after 300
 * ms.
 */
#include "viewer/authoring/frmFavor.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ModBas.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcFavor, "nelgar.authoring.favor")

namespace viewer::authoring {

namespace {

// Twip sizes in this file are divided by kTwips to give pixels.
constexpr double kTwips = 15.0;  // twips a pixel
constexpr int kAreaWidth = 5640; // four grid cells and the margins
constexpr int kAreaHeight = 4250;

// Picture lists are drawn as a grid of cells, and colour lists as full-width rows.
bool isGrid(FavList l)
{
    return l == FavList::BackPicture || l == FavList::Baget;
}

QColor qcolour(forms::Color c)
{
    return forms::ToQColor(c);
}

// A colour number of the lists: below 20 a standard colour.
forms::Color listColour(double v)
{
    // Values 0 to 15 pick a standard colour; anything else keeps its low 24 bits, so 255 stays 255
    // and -1 becomes 0xFFFFFF.
    return v >= 0 && v < 16 ? forms::QBColor(int(v)) : forms::Color(qint64(v) & 0xFFFFFF);
}

QRectF twipsRect(double x, double y, double w, double h)
{
    // All four values are divided by 15, so a 1350 by 1000 cell is 90 by about 66.7 pixels.
    return QRectF(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}

} // namespace

frmFavor::frmFavor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Favourites"));
    optBackColor = new QRadioButton(QStringLiteral("BackColor"), this);
    optBackPic = new QRadioButton(QStringLiteral("BackPicture"), this);
    optTxtColor = new QRadioButton(QStringLiteral("TextColor"), this);
    optBaget = new QRadioButton(QStringLiteral("Baget"), this);
    pic = new FavSampleView(this);
    vs = new QScrollBar(Qt::Vertical, this);
    txtFile = new QLineEdit(this);
    txtFile->setToolTip(QStringLiteral("Input File Name and press OK"));
    cmdDir = new QPushButton(QStringLiteral("Other File..."), this);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setToolTip(QStringLiteral("Save current setting in favourites"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Neither button becomes the dialog's default for Enter.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *options = new QHBoxLayout;
    for (QRadioButton *o : {optBackColor, optBackPic, optTxtColor, optBaget})
        options->addWidget(o);
    auto *area = new QHBoxLayout;
    area->addWidget(pic);
    area->addWidget(vs);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(txtFile);
    buttons->addWidget(cmdDir);
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(area);
    layout->addLayout(buttons);

    txtFile->hide();
    cmdDir->hide();
    cmdSave->hide();
    optBackColor->setChecked(true);
    // This single-shot timer is started by a double click, and its timeout presses OK.
    tmr.setInterval(300);
    tmr.setSingleShot(true);

    connect(optBackColor, &QRadioButton::clicked, this, [this] { showList(FavList::BackColor); });
    connect(optBackPic, &QRadioButton::clicked, this, [this] { showList(FavList::BackPicture); });
    connect(optTxtColor, &QRadioButton::clicked, this, [this] { showList(FavList::TextColor); });
    connect(optBaget, &QRadioButton::clicked, this, [this] { showList(FavList::Baget); });
    // Moving the scroll bar only repaints; TopTwips reads its value while painting.
    connect(vs, &QScrollBar::valueChanged, pic, qOverload<>(&QWidget::update));
    connect(cmdOk, &QPushButton::clicked, this, &frmFavor::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFavor::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFavor::cmdSave_Click);
    connect(cmdDir, &QPushButton::clicked, this, &frmFavor::cmdDir_Click);
    connect(&tmr, &QTimer::timeout, this, &frmFavor::cmdOk_Click);
    // A typed name of two or more characters enables OK, and shorter text never disables it again.
    connect(txtFile, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.size() > 1)
            cmdOk->setEnabled(true);
    });
}

frmFavor::~frmFavor() = default;

void frmFavor::Prepare(const QString &input, const QImage &img, const QString &folder)
{
    FavResult.clear();
    m_image = img;
    m_folder = folder;
    const FavStart st = StartFavourites(input, ProgramFolder::path() + QStringLiteral("/FavourProp.txt"));
    m_lists = st.lists;
    // With onlyShown set, every option except the list being shown is disabled.
    if (st.onlyShown) {
        optBackColor->setEnabled(st.shown == FavList::BackColor);
        optBackPic->setEnabled(st.shown == FavList::BackPicture);
        optTxtColor->setEnabled(st.shown == FavList::TextColor);
        optBaget->setEnabled(st.shown == FavList::Baget);
    }
    if (st.fileBox) {
        txtFile->show();
        // Other File... needs a folder to start in, so it stays hidden without one.
        cmdDir->setVisible(!folder.isEmpty());
    }
    showList(st.shown);
    // Disabled after showList, so OK waits for a choice or a typed name.
    cmdOk->setEnabled(false);
}

QString frmFavor::Display(const QString &input, const QImage &img, const QString &folder)
{
    Prepare(input, img, folder);
    modal::handler().showModal(this);
    return FavResult;
}

QString frmFavor::listText(FavList list) const
{
    switch (list) {
    case FavList::BackColor:
        return m_lists.backColor;
    case FavList::BackPicture:
        return m_lists.backPicture;
    case FavList::TextColor:
        return m_lists.textColor;
    case FavList::Baget:
        return m_lists.baget;
    }
    // Reached only with a value outside the four lists.
    return QString();
}

void frmFavor::showList(FavList list)
{
    m_shown = list;
    // A new list starts with nothing chosen.
    m_chosen = 0;
    QRadioButton *opt = list == FavList::BackColor     ? optBackColor
                        : list == FavList::BackPicture ? optBackPic
                        : list == FavList::TextColor   ? optTxtColor
                                                       : optBaget;
    // The option is checked here too because Prepare calls showList without a click.
    opt->setChecked(true);
    cmdSave->setVisible(FavOfferSave(list, m_lists));
    updateScroll();
    pic->update();
}

void frmFavor::updateScroll()
{
    // Grids: one scroll step a row beyond the rows in view.
    const int samples = int(FavSamples(m_shown, listText(m_shown)).size());
    // Rows hold four samples each, rounded up, and 4250/1050 gives 4 rows in view. So 10 samples
    // (3 rows) need no scrolling, while 21 samples (6 rows) give a range of 0 to 2. Row lists
    // never scroll.
    const int rows = isGrid(m_shown) ? (samples + 3) / 4 : 0;
    const int inView = kAreaHeight / 1050;
    const int extra = std::max(0, rows - inView);
    vs->setEnabled(extra > 0);
    vs->setRange(0, extra);
    vs->setSingleStep(1);
    vs->setValue(0);
}

void frmFavor::select(int index)
{
    m_chosen = index;
    // OK is allowed with a chosen sample or a typed file name of two or more characters.
    cmdOk->setEnabled(index > 0 || txtFile->text().size() > 1);
    pic->update();
}

void frmFavor::cmdOk_Click()
{
    // Stopped so that a pending double-click timeout cannot press OK a second time.
    tmr.stop();
    // The file box's text counts only while the box is shown.
    FavResult = FavChoice(m_shown, listText(m_shown), m_chosen, !txtFile->isHidden() ? txtFile->text() : QString());
    hide();
    done(Accepted);
}

void frmFavor::cmdCancel_Click()
{
    tmr.stop();
    FavResult.clear();
    hide();
    done(Rejected);
}

void frmFavor::cmdSave_Click()
{
    // Save is hidden after one use.
    cmdSave->hide();
    FavSaveCurrent(m_shown, m_lists);
    QString error;
    // FavSaveCurrent has changed m_lists, which are written back. A failed write keeps the changed
    // lists in the dialog and shows the error.
    if (!WriteFavourites(ProgramFolder::path() + QStringLiteral("/FavourProp.txt"), m_lists, &error))
        modal::MsgBox(QStringLiteral("Favourites not saved: ") + error, modal::vbExclamation);
    // The list may have grown, so the scroll range and the view are updated.
    updateScroll();
    pic->update();
}

void frmFavor::cmdDir_Click()
{
    modal::FileDialogRequest req;
    req.filter = QStringLiteral("All Files (*.*)|*.*|Pictures (*.jpg; *.gif; *.bmp; *.jpeg;)|*.jpg;*.gif;*.bmp;*.jpg;");
    req.initialDir = m_folder;
    const QString path = modal::OpenFile(req);
    if (path.isEmpty())
        return;
    // Only the file name is kept, after a backslash: "C:/Pics/x.jpg" gives "\x.jpg", which also
    // enables OK through textChanged.
    const int cut = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    txtFile->setText(QLatin1Char('\\') + path.mid(cut + 1));
}

FavSampleView::FavSampleView(frmFavor *owner) : QWidget(owner), m_owner(owner)
{
    // 5640 by 4250 twips gives 376 by 283 pixels.
    setFixedSize(int(kAreaWidth / kTwips), int(kAreaHeight / kTwips));
}

double FavSampleView::TopTwips() const
{
    // Each scroll step moves a grid by one 1050-twip row.
    return isGrid(m_owner->m_shown) ? m_owner->vs->value() * 1050.0 : 0;
}

QImage FavSampleView::cellPicture(const QString &entry)
{
    // Results are cached per entry text, empty images included, so a failed read is not retried on
    // every paint.
    auto it = m_cells.constFind(entry);
    if (it != m_cells.constEnd())
        return *it;
    const QSize cell(int(1350 / kTwips), int(1000 / kTwips));
    QImage image;
    if (entry.contains(QLatin1Char('('))) {
        // A part of the page picture: left, top, width, height as shares.
        QString setting = entry;
        // Brackets and spaces are removed and the shares are split on "|". For example,
        // "(0.5|0|0.5|1)" on an 800 by 600 page is the rectangle 400,0,400,600, the right half.
        setting.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
        const QStringList n = setting.split(QLatin1Char('|'));
        const QImage &page = m_owner->m_image;
        if (n.size() >= 4 && !page.isNull()) {
            const QRect part(int(vb::Val(n[0]) * page.width()), int(vb::Val(n[1]) * page.height()),
                             int(vb::Val(n[2]) * page.width()), int(vb::Val(n[3]) * page.height()));
            // The part is clipped to the page and stretched to the cell without keeping aspect.
            // Fewer than four shares, or no page picture, leaves the image empty.
            image = page.copy(part.intersected(page.rect())).scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    } else {
        // Frame pictures are read from BackGrnd/Baget/ in the program folder, and the others from
        // BackGrnd/.
        const QString folder = m_owner->m_shown == FavList::Baget ? QStringLiteral("BackGrnd/Baget/")
                                                                  : QStringLiteral("BackGrnd/");
        QString name = entry;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Leading separators are removed so that the name stays relative to that folder.
        while (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        // Names stay inside the program's folders.
        if (!name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
            QImageReader reader(ProgramFolder::file(folder + name));
            reader.setScaledSize(cell); // decoded at the cell's size, never whole
            image = reader.read();
            if (image.isNull())
                qCInfo(lcFavor) << "sample not drawn:" << entry << reader.errorString();
        }
    }
    m_cells.insert(entry, image);
    return image;
}

void FavSampleView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const FavList list = m_owner->m_shown;
    const QStringList samples = FavSamples(list, m_owner->listText(list));
    const double top = TopTwips();
    const double W = kAreaWidth;
    // Row lists are bars of FavRowHeight twips starting at y 20, drawn until a bar starts below
    // the area.
    if (!isGrid(list)) {
        p.fillRect(rect(), Qt::white);
        const int R = FavRowHeight(list);
        for (int i = 0; i < samples.size(); ++i) {
            const double y = 20 + i * R;
            if (y > kAreaHeight)
                break;
            const QRectF bar = twipsRect(10, y, W - 100, R);
            if (list == FavList::BackColor) {
                p.fillRect(bar, qcolour(listColour(vb::Val(samples[i]))));
            } else {
                const QString pair = samples[i];
                const int comma = int(pair.indexOf(QLatin1Char(',')));
                // A pair is "back,fore", and a back of exactly "0" is drawn as standard colour 7.
                // Without a comma, left and mid both give the whole text, so one number serves
                // both.
                double b = vb::Val(pair.left(comma));
                if (pair.left(comma).trimmed() == QLatin1String("0"))
                    b = 7;
                p.fillRect(bar, qcolour(listColour(b)));
                QFont f = font();
                f.setBold(true);
                f.setPointSize(12);
                p.setFont(f);
                p.setPen(qcolour(listColour(vb::Val(pair.mid(comma + 1)))));
                p.drawText(QPointF(150 / kTwips, (y + 10) / kTwips + QFontMetricsF(f).ascent()),
                           QStringLiteral("Choose me"));
            }
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar);
        }
        // m_chosen is 1-based, and the chosen bar is outlined in standard colour 14.
        if (m_owner->m_chosen > 0) {
            p.setPen(qcolour(forms::QBColor(14)));
            p.drawRect(twipsRect(10, 20 + (m_owner->m_chosen - 1) * R, W - 100, R));
        }
        return;
    }
    p.fillRect(rect(), Qt::black);
    // Painting starts at the first row in view. With scroll value 2, top is 2100 twips and drawing
    // starts at sample 8.
    const int firstRow = int(top / 1050);
    for (int i = firstRow * 4; i < samples.size(); ++i) {
        int x = 0, y = 0;
        FavGridCell(i, x, y);
        // The first cell lying wholly below the area ends the loop.
        if (y - top > kAreaHeight)
            break;
        const QRectF cell = twipsRect(x, y - top, 1350, 1000);
        // A Baget entry of one character is a coloured frame rather than a picture. It is drawn
        // 100 twips inside the cell with a 10-pixel pen.
        if (list == FavList::Baget && samples[i].size() == 1) {
            QPen pen(qcolour(GetIndexColor(samples[i])));
            pen.setWidthF(10 / kTwips * 15);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(twipsRect(x + 100, y - top + 100, 1150, 800));
            continue;
        }
        // An entry with no readable picture shows its text in red instead.
        const QImage image = cellPicture(samples[i]);
        if (!image.isNull()) {
            p.drawImage(cell, image);
        } else {
            p.setPen(Qt::red);
            p.drawText(cell, Qt::AlignCenter | Qt::TextWrapAnywhere, samples[i]);
        }
    }
    if (m_owner->m_chosen > 0) {
        int x = 0, y = 0;
        FavGridCell(m_owner->m_chosen - 1, x, y);
        p.setPen(qcolour(forms::QBColor(14)));
        p.setBrush(Qt::NoBrush);
        // The selection mark sits 10 twips left of and 15 twips above its cell.
        p.drawRect(twipsRect(x - 10, y - 15 - top, 1360, 1050));
    }
}

void FavSampleView::mouseReleaseEvent(QMouseEvent *event)
{
    // Pixels go back to twips, and the scroll offset is added so that the hit test sees whole-list
    // coordinates.
    const double x = event->position().x() * kTwips;
    const double y = event->position().y() * kTwips + TopTwips();
    const FavList list = m_owner->m_shown;
    const int n = FavHit(list, m_owner->listText(list), x, y);
    // A miss, 0 or less from FavHit, leaves the selection as it was.
    if (n > 0)
        m_owner->select(n);
}

void FavSampleView::mouseDoubleClickEvent(QMouseEvent *)
{
    // The release of the same click sets the selection first; OK follows on the timer.
    if (m_owner->cmdOk->isEnabled())
        m_owner->tmr.start();
}

} // namespace viewer::authoring
