/*
 * Edits the SQL editor's colour scheme in a window. The left panel has one button per colour class
 * and table pair, beside a live preview in ucEditor. Form_Activate loads the file or the built-in
 * palette and applies it to the editor. ChangeColor changes the editor first and the scheme text
 * second, keeping one line for Undo. OK writes the text back to the program folder.
 */
#include "colours/frmColor.h"

#include "colours/SchemeText.h"
#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fennoral {

// The preview text is put in the editor only after every line of the scheme has been applied.
QString SampleText()
{
    const QStringList lines{
        QStringLiteral("CREATE  PROCEDURE op_SyncRegister("),
        QStringLiteral("@idObject Int=NULL"),
        QStringLiteral(")"),
        QString(),
        QStringLiteral("declare @Error int"),
        QString(),
        QStringLiteral("/* Синхронизация с таблицей envRegister */"),
        QString(),
        QStringLiteral("BEGIN TRANSACTION"),
        QStringLiteral("if @idObject>0 Begin"),
        QStringLiteral(" "),
        QStringLiteral("  delete r from envRegister r"),
        QStringLiteral("  where not exists(select * from envHistory h "),
        QStringLiteral("  where r.idObject=h.idObject and r.idFeature = h.idFeature"),
        QStringLiteral("  and h.dOpen <= getdate() and h.dClose > getdate())"),
        QStringLiteral("  and r.idObject=@idObject"),
        QStringLiteral("  "),
        QStringLiteral("  select @Error=@@ERROR"),
        QStringLiteral("  if @Error > 0 goto error"),
        QStringLiteral("return 1"),
        QString(),
        QStringLiteral("error:"),
        QStringLiteral("  IF @@TRANCOUNT > 0  ROLLBACK TRANSACTION"),
        QStringLiteral("  RAISERROR 30000 'Ошибка при синхронизации регистра'"),
        QStringLiteral("  return @Error"),
        QStringLiteral("END"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString frmColor::SchemePath()
{
    return ProgramFolder::path() + QStringLiteral("/ColorSch.def");
}

QPushButton *frmColor::addButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    m_buttons.insert(name, b);
    return b;
}

frmColor::frmColor(QWidget *parent)
    : QWidget(parent), m_panel(new QWidget(this)), m_label(new QLabel(QStringLiteral("Изменить:"), m_panel)),
      m_edit(new ucEditor(ControlBuild::SchemeEditor, this))
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Editor Color Dialog"));
    m_panel->setObjectName(QStringLiteral("Picture1"));
    m_label->setObjectName(QStringLiteral("Label1"));
    m_edit->setObjectName(QStringLiteral("ucEdit"));

    struct Colour {
        const char *name;
        QString caption;
        int cls;
        int table;
    };
    const Colour colours[] = {
        {"cmdText", QStringLiteral("Цвет обычного текста"), 0, 0},
        {"cmdKeyWrd", QStringLiteral("Цвет операторов SELECT и др."), 1, 0},
        {"cmdFunc", QStringLiteral("Цвет @@Error, GetDate(), @"), 2, 0},
        {"cmdSs", QStringLiteral("Цвет текста в 'апострофах'"), 3, 0},
        {"cmdNull", QStringLiteral("Цвет слов NULL, AND, Not"), 5, 0},
        {"cmdComment", QStringLiteral("Цвет коментариев -- /*"), 6, 0},
        {"cmdFon", QStringLiteral("Цвет фона"), 0, 1},
        {"cmdFonTek", QStringLiteral("Фон текущей строки"), 1, 1},
        {"cmdFonStr", QStringLiteral("Фон выделенных строк"), 4, 1},
        {"cmdFonTekSel", QStringLiteral("Фон тек. выделенной строки"), 5, 1},
        {"cmdFonSel", QStringLiteral("Фон выделенной подстроки"), 6, 1},
        {"cmdNoFocus", QStringLiteral("Фон тек. строки без фокуса"), 7, 1},
    };
    auto *grid = new QGridLayout(m_panel);
    grid->addWidget(m_label, 0, 0, 1, 2);
    int row = 1;
    for (const Colour &c : colours) {
        // Each button is bound to its class and table pair. It passes colour −1, so ChangeColor
        // opens the picker.
        QPushButton *b = addButton(QLatin1String(c.name), c.caption, m_panel);
        grid->addWidget(b, row++, 0, 1, 2);
        const int cls = c.cls;
        const int table = c.table;
        connect(b, &QPushButton::clicked, this, [this, cls, table] { ChangeColor(cls, table, -1); });
    }
    grid->addWidget(addButton(QStringLiteral("cmdDefault"), QStringLiteral("По умолчанию"), m_panel), row, 0);
    grid->addWidget(addButton(QStringLiteral("cmdBack"), QStringLiteral("Undo"), m_panel), row++, 1);
    grid->addWidget(addButton(QStringLiteral("cmdFontM"), QStringLiteral("Font -"), m_panel), row, 0);
    grid->addWidget(addButton(QStringLiteral("cmdFontP"), QStringLiteral("Font +"), m_panel), row, 1);
    grid->setRowStretch(row + 1, 1);
    QPushButton *ok = addButton(QStringLiteral("cmdOk"), QStringLiteral("OK"), this);
    QPushButton *cancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);

    m_panel->setGeometry(0, 0, 260, 520);
    m_edit->setGeometry(270, 8, 520, 470);
    ok->setGeometry(540, 488, 120, 26);
    cancel->setGeometry(670, 488, 120, 26);
    resize(800, 524);

    // OK and Undo stay disabled until ChangeColor or the default button has changed something.
    button(QStringLiteral("cmdOk"))->setEnabled(false);
    button(QStringLiteral("cmdBack"))->setEnabled(false);
    connect(button(QStringLiteral("cmdBack")), &QPushButton::clicked, this, &frmColor::cmdBack_Click);
    connect(button(QStringLiteral("cmdDefault")), &QPushButton::clicked, this, &frmColor::cmdDefault_Click);
    connect(button(QStringLiteral("cmdFontM")), &QPushButton::clicked, this, &frmColor::cmdFontM_Click);
    connect(button(QStringLiteral("cmdFontP")), &QPushButton::clicked, this, &frmColor::cmdFontP_Click);
    connect(ok, &QPushButton::clicked, this, &frmColor::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &frmColor::cmdCancel_Click);
}

void frmColor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_activated makes the loading run once: on the first show, or earlier when a caller runs
    // Form_Activate itself.
    if (!m_activated)
        Form_Activate();
}

void frmColor::Form_Activate()
{
    m_activated = true;
    DefaultScheme = fennoral::DefaultScheme();
    SchemeText = DefaultScheme;
    const QString text = ReadSchemeFile(SchemePath());
    // Text of 30 characters or fewer counts as no file, and the built-in palette stays.
    if (text.size() > 30) {
        SchemeText = text;
        // When the file matches the built-in palette nothing is applied, and only the sample is
        // loaded. Lines are applied only when they end in CR LF, so text after the last one is
        // skipped.
        if (SchemeText != DefaultScheme) {
            qsizetype pos = 0;
            for (;;) {
                const qsizetype end = text.indexOf(QLatin1String("\r\n"), pos);
                if (end < 0)
                    break;
                const QString line = text.mid(pos, end - pos);
                pos = end + 2;
                QString bare = line.trimmed();
                bare.remove(QLatin1Char(' '));
                if (bare.size() <= 2)
                    continue;
                SchemeEntry e;
                if (!ParseSchemeLine(bare, e))
                    return; // a broken entry stops the start: later ones and the sample are not applied
                qint32 cls = e.cls, table = e.table, colour = qint32(e.colour);
                // An entry the editor rejects with a reply starting with "Error:" also ends the
                // start with no sample.
                if (m_edit->SetColor(cls, table, colour).startsWith(QLatin1String("Error:")))
                    return;
            }
        }
    }
    m_edit->Text(SampleText());
}

bool frmColor::PickColor(qint64 &colour)
{
    // The number packs red + 256 × green + 65536 × blue. Example: 33023 is red 255, green 128,
    // blue 0. A negative colour starts the picker at black.
    QColor c = colour >= 0 ? QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)) : QColor(Qt::black);
    if (!modal::ChooseColor(c) || !c.isValid())
        return false;
    colour = c.red() + 256 * c.green() + 65536 * c.blue();
    return true;
}

void frmColor::ChangeColor(int cls, int table, qint64 colour)
{
    // −1 means the user picks the colour; a cancelled or invalid pick changes nothing.
    if (colour == -1 && !PickColor(colour))
        return;
    qint32 idx = cls, code = table, value = qint32(colour);
    if (m_edit->SetColor(idx, code, value).startsWith(QLatin1String("Error:")))
        return;
    // The scheme text changes only after the editor has taken the colour. Undo is enabled only
    // when an existing line ending in CR LF was replaced.
    if (SetSchemeEntry(SchemeText, cls, table, colour, &UndoLine))
        button(QStringLiteral("cmdBack"))->setEnabled(true);
    button(QStringLiteral("cmdOk"))->setEnabled(true);
}

void frmColor::cmdBack_Click()
{
    SchemeEntry e;
    // Undoing goes through ChangeColor, which saves the current line as the new UndoLine. Pressing
    // Undo again therefore switches back to the colour before.
    if (ParseSchemeLine(UndoLine, e))
        ChangeColor(e.cls, e.table, e.colour);
}

void frmColor::cmdDefault_Click()
{
    SchemeText = DefaultScheme;
    bool refresh = true;
    // The editor gets scheme 1 and a refresh flag, but UndoLine is kept as it was.
    m_edit->ColorSchema(1, refresh);
    button(QStringLiteral("cmdOk"))->setEnabled(true);
}

void frmColor::cmdFontM_Click()
{
    const qint32 size = m_edit->FontSize();
    // Below 9 points the font is not made smaller.
    if (size < 9)
        return;
    m_edit->FontSize(size - 2);
    // When a step of 2 leaves the size as it was, a step of 4 is tried. Example: from 10, 8 is
    // tried, then 6. cmdFontP_Click steps up the same way.
    if (m_edit->FontSize() == size)
        m_edit->FontSize(size - 4);
}

void frmColor::cmdFontP_Click()
{
    const qint32 size = m_edit->FontSize();
    m_edit->FontSize(size + 2);
    if (m_edit->FontSize() == size)
        m_edit->FontSize(size + 4);
}

void frmColor::cmdOk_Click()
{
    // The same 30-character limit as in loading: shorter text is not saved.
    if (SchemeText.size() <= 30)
        return;
    // The message appears only when the file was written, and the window stays open either way.
    if (WriteSchemeFile(SchemePath(), SchemeText))
        modal::MsgBox(QStringLiteral("Colors saved successfully."), modal::vbExclamation);
}

void frmColor::cmdCancel_Click()
{
    close();
}

} // namespace fennoral
