#include "platform/system/Clipboard.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace sys {

namespace {
QClipboard *board()
{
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
    if (!m || !m->hasUrls())
        return files;
    for (const QUrl &u : m->urls())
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
    c->setMimeData(m);
}

} // namespace sys
