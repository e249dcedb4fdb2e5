/*
 * Wraps the application clipboard for text, images and file lists. Without an application object,
 * reads return empty results and writes do nothing. File lists are written both as a URL list and
 * in the GNOME copied-files format; on reading, the URL list comes first and the GNOME format is
 * the fallback.
 */
#include "platform/system/Clipboard.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace sys {

namespace {
const QString kGnomeFiles = QStringLiteral("x-special/gnome-copied-files");

QClipboard *board()
{
    // QGuiApplication::clipboard needs a running application instance.
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

void ClearClipboard()
{
    if (QClipboard *c = board())
        c->clear();
}

QString ClipboardText()
{
    QClipboard *c = board();
    if (!c)
        return QString();
    // Callers expect CR LF line breaks; other programs on this desktop put bare LF on the clipboard.
    QString t = c->text();
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // An LF already preceded by CR is left alone: "a\nb" becomes "a\r\nb", "a\r\nb" stays as
        // it is, and a lone CR is not touched.
        if (t[i] == QLatin1Char('\n') && (i == 0 || t[i - 1] != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += t[i];
    }
    return out;
}

void SetClipboardText(const QString &text)
{
    if (QClipboard *c = board())
        c->setText(text);
}

bool ClipboardHasText()
{
    QClipboard *c = board();
    const QMimeData *m = c ? c->mimeData() : nullptr;
    return m && m->hasText();
}

bool ClipboardHasFiles()
{
    return !ClipboardFiles().isEmpty();
}

QStringList ClipboardFiles()
{
    QStringList files;
    QClipboard *c = board();
    const QMimeData *m = c ? c->mimeData() : nullptr;
    if (!m)
        return files;
    QList<QUrl> urls = m->urls();
    if (urls.isEmpty() && m->hasFormat(kGnomeFiles)) {
        // "copy" or "cut", then one URL a line.
        const QList<QByteArray> lines = m->data(kGnomeFiles).split('\n');
        // Starts at 1 to skip the first line, the copy-or-cut word; blank lines such as a trailing
        // newline are skipped.
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines.at(i).trimmed().isEmpty())
                urls << QUrl::fromEncoded(lines.at(i).trimmed());
    }
    // URLs that are not local files are dropped.
    for (const QUrl &u : std::as_const(urls))
        if (u.isLocalFile())
            files << u.toLocalFile();
    return files;
}

void SetClipboardFiles(const QStringList &paths)
{
    QClipboard *c = board();
    if (!c)
        return;
    QList<QUrl> urls;
    for (const QString &p : paths)
        if (!p.isEmpty())
            urls << QUrl::fromLocalFile(QFileInfo(p).absoluteFilePath());
    auto *m = new QMimeData;
    m->setUrls(urls);
    // Always marked "copy", never "cut", followed by one encoded URL per line.
    QByteArray gnome("copy");
    for (const QUrl &u : std::as_const(urls))
        gnome += '\n' + u.toEncoded();
    m->setData(kGnomeFiles, gnome);
    // The clipboard takes ownership of the mime data.
    c->setMimeData(m);
}

void SetClipboardImage(const QImage &image)
{
    if (QClipboard *c = board())
        c->setImage(image);
}

} // namespace sys
