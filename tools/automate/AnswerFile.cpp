#include "AnswerFile.h"

#include "platform/automation/CEscape.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextStream>

namespace {

// Puts a value into the control as a user would leave it; false when there is no such control.
bool Fill(QWidget *form, const QString &name, const QString &value)
{
    QWidget *w = form->findChild<QWidget *>(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setPlainText(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setCheckState(value == QLatin1String("2") ? Qt::PartiallyChecked : value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    else if (auto *r = qobject_cast<QRadioButton *>(w))
        r->setChecked(value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        // The item of that text is chosen; a text of no item is typed where the box takes typing.
        c->findText(value) >= 0 ? c->setCurrentIndex(c->findText(value)) : c->setEditText(value);
    else if (auto *l = qobject_cast<QListWidget *>(w); l && !l->findItems(value, Qt::MatchExactly).isEmpty())
        l->setCurrentItem(l->findItems(value, Qt::MatchExactly).first());
    else {
        // A control the stand-in does not know: the form may choose in it itself (fillControl).
        bool filled = false;
        QMetaObject::invokeMethod(form, "fillControl", Qt::DirectConnection, Q_RETURN_ARG(bool, filled),
                                  Q_ARG(QString, name), Q_ARG(QString, value));
        return filled;
    }
    return true;
}

} // namespace

bool AnswerFile::Read(const QString &path, QStringList &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            lines << line;
    }
    return true;
}

int AnswerFile::msgBox(const QString &, int buttons, const QString &)
{
    return modal::DismissedAnswer(buttons);
}

bool AnswerFile::inputBox(const QString &, const QString &, const QString &, QString &answer)
{
    answer.clear();
    return false;
}

QString AnswerFile::fileDialog(const modal::FileDialogRequest &)
{
    return {};
}

bool AnswerFile::chooseColor(QColor &)
{
    return false;
}

bool AnswerFile::chooseFont(QFont &)
{
    return false;
}

int AnswerFile::showModal(QWidget *form)
{
    auto *dialog = qobject_cast<QDialog *>(form);
    if (m_lines.isEmpty()) {
        if (dialog)
            dialog->reject();
        return 0;
    }
    // The stand-in sees the form as a user would: shown, so that it is active when it is answered.
    form->show();
    const QStringList fields = m_lines.takeFirst().split(QLatin1Char('\t'));
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        const qsizetype eq = fields.at(i).indexOf(QLatin1Char('='));
        if (eq < 1 || !Fill(form, fields.at(i).left(eq), automation::cUnescape(fields.at(i).mid(eq + 1))))
            QTextStream(stderr) << "automate: no control " << fields.at(i).left(eq) << " to fill\n";
    }
    if (auto *button = form->findChild<QAbstractButton *>(fields.last()))
        button->click();
    else if (QWidget *picture = form->findChild<QWidget *>(fields.last());
             picture && picture->metaObject()->indexOfSignal("Click()") >= 0)
        // A picture button raises its Click itself.
        QMetaObject::invokeMethod(picture, "Click", Qt::DirectConnection);
    else
        QTextStream(stderr) << "automate: no button " << fields.last() << " to click\n";
    return dialog ? dialog->result() : 0;
}
