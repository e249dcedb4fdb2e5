#include "workbench/grid/ConnectionStore.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcConStore, "talvo.grid.constore")

using namespace vb;
using namespace textfiles;

namespace connstore {

namespace {

const QString FrontPad = QStringLiteral("qz");
const QString RearPad = QStringLiteral("xw");
const QString Filler = QStringLiteral("k7Rm2PwQ9tLc4VbN8sJd1FgH6yTz3XeA5uCr0Ko"); // 39 letters and digits

const QString CrLf = QStringLiteral("\r\n");

void Record(const QString &entry)
{
    if (entry.isEmpty())
        return;
    QString text = GetFileText(StorePath());
    int p;
    while ((p = int(text.indexOf(entry, 0, Qt::CaseInsensitive))) >= 0)
        text.remove(p, entry.size());
    text = entry + CrLf + text;
    text.replace(CrLf + CrLf, CrLf);
    QString error;
    // Scrambled is not secret enough to be readable by others.
    if (!PutFileText(StorePath(), text, &error, FileAccess::OwnerOnly))
        qCInfo(lcConStore) << "connection store not written:" << error;
}

} // namespace

QString StorePath()
{
    return ProgramFolder::file(QStringLiteral("\\_ConStr.txt"));
}

// Both walk whole characters, so a character outside the basic plane is never split by a filler.
QString ScramblePassword(const QString &text)
{
    const QList<uint> padded = (FrontPad + text + RearPad).toUcs4();
    QList<uint> out;
    out.reserve(padded.size() * 2);
    for (qsizetype i = 0; i < padded.size(); ++i) {
        out += padded.at(i);
        if (i < Filler.size())
            out += Filler.at(i).unicode();
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size());
}

QString UnscramblePassword(const QString &text)
{
    const QList<uint> all = text.toUcs4();
    QList<uint> kept;
    for (qsizetype i = 0; i < all.size(); i += 2)
        kept += all.at(i);
    if (kept.size() <= 4)
        return QString();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()) + 2, kept.size() - 4);
}

QString Shifr(const QString &sIn)
{
    int p = InStr(sIn, QStringLiteral("Password="), vbTextCompare);
    bool stored = false;
    if (p < 2) {
        p = InStr(sIn, QStringLiteral("OptionRx="), vbTextCompare);
        stored = p > 0;
    }
    if (p < 1) {
        Record(sIn);
        return sIn;
    }
    const int end = InStr(p + 9, sIn, QStringLiteral(";"));
    const QString value = Trim(end > 0 ? Mid(sIn, p + 9, end - p - 9) : Mid(sIn, p + 9));
    const QString rest = end > 0 ? Mid(sIn, end) : QString();
    const QString before = Left(sIn, p - 1);
    if (stored)
        return before + QStringLiteral("Password=") + UnscramblePassword(value) + rest;
    Record(before + QStringLiteral("OptionRx=") + ScramblePassword(value) + rest);
    return sIn;
}

} // namespace connstore
