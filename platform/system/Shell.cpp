/*
 * Hands files and links to the desktop: it opens files in a text editor, opens files or links with
 * their default program, moves files to the trash, and builds a read-only properties dialog. Every
 * entry point first turns the path into a native path with ProgramFolder::nativePath and checks
 * that it exists before acting. Failures are reported through the optional error string, or as a
 * null dialog or a false result. OpenInTextEditor falls back to ShellOpen when no editor is found,
 * and ShowFileProperties shows the dialog that CreatePropertiesDialog builds.
 */
#include "platform/system/Shell.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

Q_LOGGING_CATEGORY(lcShell, "talvo.shell")

namespace sys {

namespace {

bool looksLikeLink(const QString &s)
{
    static const char *const schemes[] = {"http:", "https:", "ftp:", "mailto:", "file:"};
    for (const char *sc : schemes)
        if (s.startsWith(QLatin1String(sc), Qt::CaseInsensitive))
            return true;
    return false;
}

QString when(const QDateTime &t)
{
    // An invalid time gives an empty string, which leaves that row of the dialog blank.
    return t.isValid() ? QLocale::system().toString(t, QLocale::ShortFormat) : QString();
}

} // namespace

bool OpenInTextEditor(const QString &path, QString *error)
{
    const QString native = ProgramFolder::nativePath(path);
    if (path.isEmpty() || !QFileInfo(native).isFile()) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(path);
        return false;
    }
    // TALVO_EDITOR takes precedence; otherwise the list is searched in order, and the first editor
    // found on PATH stops the loop through the break at its top.
    QString program = qEnvironmentVariable("TALVO_EDITOR");
    for (const char *editor : {"gnome-text-editor", "gedit", "kate", "mousepad", "xed", "pluma", "featherpad", "leafpad"}) {
        if (!program.isEmpty())
            break;
        program = QStandardPaths::findExecutable(QString::fromLatin1(editor));
    }
    if (program.isEmpty())
        return ShellOpen(native, error);
    // StartProgram's result is treated as success when it is not zero; the file is passed as one
    // absolute path argument.
    return StartProgram(program, {QFileInfo(native).absoluteFilePath()}, vbMinimizedFocus, error) != 0;
}

bool ShellOpen(const QString &fileOrLink, QString *error)
{
    const QString s = fileOrLink.trimmed();
    QUrl url;
    if (looksLikeLink(s)) {
        url = QUrl(s);
    } else if (s.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + s);
    } else {
        const QString native = ProgramFolder::nativePath(s);
        if (s.isEmpty() || !QFileInfo::exists(native)) {
            if (error)
                *error = QStringLiteral("File not found: %1").arg(fileOrLink);
            return false;
        }
        // Local files are opened as file URLs built from the absolute path, so a relative name
        // resolves against the working folder.
        url = QUrl::fromLocalFile(QFileInfo(native).absoluteFilePath());
    }
    if (!url.isValid()) {
        if (error)
            *error = QStringLiteral("Not a valid link: %1").arg(fileOrLink);
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qCWarning(lcShell) << "nothing opened" << url;
        if (error)
            *error = QStringLiteral("No program opens %1").arg(fileOrLink);
        return false;
    }
    return true;
}

bool MoveToTrash(const QString &path, QString *error)
{
    const QString native = ProgramFolder::nativePath(path);
    if (path.isEmpty() || !QFileInfo::exists(native)) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(path);
        return false;
    }
    QFile f(native);
    if (!f.moveToTrash()) {
        if (error)
            *error = f.errorString().isEmpty() ? QStringLiteral("The trash cannot take %1").arg(path) : f.errorString();
        return false;
    }
    return true;
}

QDialog *CreatePropertiesDialog(const QString &path)
{
    const QFileInfo fi(ProgramFolder::nativePath(path));
    if (path.isEmpty() || !fi.exists())
        return nullptr;
    // The dialog has no parent, so the caller owns it and must delete it.
    auto *dlg = new QDialog;
    dlg->setObjectName(QStringLiteral("frmProperties"));
    dlg->setWindowTitle(fi.fileName() + QStringLiteral(" Properties"));
    auto *form = new QFormLayout;
    const auto row = [&](const char *name, const QString &caption, const QString &value) {
        auto *l = new QLabel(value);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, l);
    };
    QString type;
    if (fi.isDir())
        type = QStringLiteral("File folder");
    else
        type = QMimeDatabase().mimeTypeForFile(fi).comment();
    row("lblName", QStringLiteral("Name:"), fi.fileName());
    row("lblType", QStringLiteral("Type:"), type);
    row("lblLocation", QStringLiteral("Location:"), fi.absolutePath());
    if (!fi.isDir())
        row("lblSize", QStringLiteral("Size:"),
            QStringLiteral("%1 bytes").arg(QLocale::system().toString(fi.size())));
    // Not every file system records a birth time, so the metadata change time stands in when none
    // is valid.
    row("lblCreated", QStringLiteral("Created:"), when(fi.birthTime().isValid() ? fi.birthTime() : fi.metadataChangeTime()));
    row("lblModified", QStringLiteral("Modified:"), when(fi.lastModified()));
    row("lblAccessed", QStringLiteral("Accessed:"), when(fi.lastRead()));
    QStringList attrs;
    // A file counts as read-only only when none of the owner, group or other write bits is set.
    if (!(fi.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        attrs << QStringLiteral("Read-only");
    if (fi.isHidden())
        attrs << QStringLiteral("Hidden");
    if (fi.isSymLink())
        attrs << QStringLiteral("Link to ") + fi.symLinkTarget();
    row("lblAttributes", QStringLiteral("Attributes:"), attrs.join(QStringLiteral(", ")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    auto *outer = new QVBoxLayout(dlg);
    outer->addLayout(form);
    outer->addWidget(buttons);
    return dlg;
}

bool ShowFileProperties(const QString &path)
{
    // The unique_ptr deletes the dialog once ShowModal returns; false means only that the path was
    // empty or missing.
    std::unique_ptr<QDialog> dlg(CreatePropertiesDialog(path));
    if (!dlg)
        return false;
    modal::ShowModal(dlg.get());
    return true;
}

} // namespace sys
