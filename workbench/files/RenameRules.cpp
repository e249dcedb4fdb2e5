/*
 * Builds new file names for the pane's rename commands and the text lines of its information list.
 * Transliteration goes through two character maps built once from kTranslitTable, where a digit
 * result stands for the two letters kTranslitPairs gives; the replace and add commands each parse
 * a dialog answer into a struct that the matching Apply function uses on a name. The information
 * lines carry "/+\" and "/-\" mark-up pairs around their labels.
 */
#include "workbench/files/RenameRules.h"

#include "platform/system/Volume.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace renames {

const char16_t *const kTranslitTable = u"й=yц=cу=uк=kе=eн=nг=gш=1щ=2з=zх=hъ=hф=fы=iв=vа=aп=pр=rо=oл=lд=dж=jэ=eя=4ч=3"
                                       u"с=sм=mи=iт=tь=hб=bю=u";
const char16_t *const kTranslitPairs = u"1=sh2=sh3=ch4=ya";

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Tables {
    QHash<QChar, QChar> lower, upper;
    // The table runs in threes (letter, "=", result); upper is built from the upper-cased string,
    // so a letter result turns upper case while a digit result stays a digit.
    Tables()
    {
        const QString t = QString::fromUtf16(kTranslitTable);
        const QString up = t.toUpper();
        for (qsizetype i = 0; i + 2 < t.size(); i += 3) {
            lower.insert(t.at(i), t.at(i + 2));
            upper.insert(up.at(i), up.at(i + 2));
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

QString twoLetters(QChar digit)
{
    const QString p = QString::fromUtf16(kTranslitPairs);
    // A digit's entry is "d=" and two letters. Example: "1" gives "sh"; a digit without an entry
    // stays itself.
    const qsizetype at = p.indexOf(QString(digit) + QLatin1Char('='));
    return at < 0 ? QString(digit) : p.mid(at + 2, 2);
}

QString round2(double v)
{
    // Rounds to two decimals, then drops trailing zeros and a bare point: 1.50 gives "1.5", 2.00
    // gives "2".
    QString s = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString megaOrGiga(double mb, QString &unit)
{
    unit = QStringLiteral(" MB");
    // From 1200 MB the figure is given in GB: 2048 MB gives "2" and " GB".
    if (mb >= 1200) {
        mb /= 1024;
        unit = QStringLiteral(" GB");
    }
    return round2(mb);
}

} // namespace

QString Transliterate(const QString &name)
{
    const Tables &t = tables();
    QString out;
    out.reserve(name.size() + 8);
    for (const QChar c : name) {
        if (const auto hit = t.lower.constFind(c); hit != t.lower.cend()) {
            out += hit->isDigit() ? twoLetters(*hit) : QString(*hit);
        } else if (const auto up = t.upper.constFind(c); up != t.upper.cend()) {
            out += up->isDigit() ? twoLetters(*up).toUpper() : QString(*up);
        } else {
            out += c;
        }
    }
    return out;
}

QString ReplacePrompt()
{
    return QStringLiteral("||Find what (* - add prefix):=|Repalce with (* - nothing):=|");
}

bool ParseReplaceAnswer(const QString &answer, Replace &r)
{
    if (answer.size() < 2)
        return false;
    // The answer is read from the end: the text after the last ":=", less its final character, is
    // the replacement; the search runs from the ":=" before that up to the next "||".
    qsizetype p = answer.lastIndexOf(QLatin1String(":="));
    if (p < 0)
        return false;
    r.replacement = answer.mid(p + 2);
    r.replacement.chop(1);
    const QString rest = answer.left(p);
    p = rest.lastIndexOf(QLatin1String(":="));
    if (p < 0)
        return false;
    const qsizetype end = rest.indexOf(QLatin1String("||"), p + 2);
    if (end <= p + 2)
        return false;
    r.search = rest.mid(p + 2, end - p - 2);
    if (r.search.isEmpty() || r.replacement.isEmpty())
        return false;
    r.atStart = false;
    if (r.search.startsWith(QLatin1Char('/')) || r.search.startsWith(QLatin1Char('\\'))) {
        r.search.remove(0, 1);
        r.atStart = true;
        if (r.search.isEmpty())
            return false;
    }
    return true;
}

QString ApplyReplace(const QString &name, const Replace &r)
{
    const QString with = r.replacement == QLatin1String("*") ? QString() : r.replacement;
    if (r.atStart)
        return name.startsWith(r.search, Qt::CaseInsensitive) ? with + name.mid(r.search.size()) : name;
    if (r.search == QLatin1String("*"))
        return r.replacement + name;
    QString out = name;
    out.replace(r.search, with, Qt::CaseInsensitive);
    return out;
}

AddText ParseAddText(const QString &answer)
{
    AddText a;
    a.text = answer;
    if (a.text.startsWith(QLatin1Char('+'))) {
        a.text.remove(0, 1);
        a.before = true;
    } else if (a.text.startsWith(QLatin1Char('.'))) {
        a.extension = true;
    }
    return a;
}

QString ApplyAdd(const QString &name, const AddText &a)
{
    if (a.text.isEmpty())
        return name;
    if (a.extension && name.endsWith(a.text, Qt::CaseInsensitive))
        return QString();
    return a.before ? a.text + name : name + a.text;
}

QString RenameRefusal(const QString &folder, const QString &oldName, const QString &newName)
{
    // Empty, ".", "..", or a name holding "/" or a zero character is refused before the folder is
    // looked at.
    if (newName.isEmpty() || newName == QLatin1String(".") || newName == QLatin1String("..")
        || newName.contains(QLatin1Char('/')) || newName.contains(QChar(0)))
        return QStringLiteral("Wrong file name: ") + newName;
    // folder is joined to the name as it is, so it must end with its separator; keeping the same
    // name is never refused as existing.
    if (newName != oldName && QFileInfo(folder + newName).exists())
        return QStringLiteral("File already exists.") + kCrLf + folder + newName;
    return QString();
}

QString AttributeWords(int attr)
{
    // Bits 32, 2, 1 and 4 give the words; a value with none of them also gives "". Example: 33
    // gives " Archive  ReadOnly " and "Hex(21)".
    if (attr <= 0)
        return QString();
    QString words;
    if (attr & 32)
        words += QStringLiteral(" Archive ");
    if (attr & 2)
        words += QStringLiteral(" Hidden ");
    if (attr & 1)
        words += QStringLiteral(" ReadOnly ");
    if (attr & 4)
        words += QStringLiteral(" System ");
    if (words.isEmpty())
        return QString();
    return QStringLiteral("  /+\\/+\\(") + words + QStringLiteral(")/-\\/-\\") + QStringLiteral(" Hex(")
           + QString::number(attr, 16).toUpper() + QLatin1Char(')');
}

QString InfoLine(const QString &path, double length, bool lengthKnown, int attributes)
{
    // The length is cut to whole bytes and left out when unknown.
    return path + QStringLiteral("    /+\\Length=/-\\") + (lengthKnown ? QString::number(qint64(length)) : QString())
           + AttributeWords(attributes) + kCrLf;
}

QString TotalLine(double total)
{
    const double kb = total / 1024;
    QString size;
    // Example: 2,097,152 bytes is 2048 KB, past 1200, so " ( 2 MB )"; under 1 KB no size text is
    // added.
    if (kb >= 1200)
        size = QStringLiteral(" ( ") + round2(kb / 1024) + QStringLiteral(" MB )");
    else if (kb >= 1)
        size = QStringLiteral(" ( ") + round2(kb) + QStringLiteral(" KB )");
    return QStringLiteral("/+\\Total bytes:/-\\ ") + QString::number(qint64(total)) + size + kCrLf + kCrLf;
}

QString DiskLine(const QString &root, const sys::VolumeInfo &v)
{
    if (!v.valid)
        return QString();
    const double blockMb = double(v.blockSize) / 1024.0 / 1024.0;
    const double freeMb = blockMb * double(v.blocksFree), totalMb = blockMb * double(v.blocksTotal);
    QString uFree, uTotal, uUsed;
    const QString f = megaOrGiga(freeMb, uFree), t = megaOrGiga(totalMb, uTotal),
                  u = megaOrGiga(totalMb - freeMb, uUsed);
    QString serial = v.id;
    // An id longer than four characters is split after its fourth: "ABCD1234" gives "ABCD-1234".
    if (serial.size() > 4)
        serial = serial.left(4) + QLatin1Char('-') + serial.mid(4);
    return kCrLf + QStringLiteral("/+\\Disk/-\\ ") + root + QStringLiteral("  /+\\Free:/-\\ ") + f + uFree
           + QStringLiteral("  /+\\Total:/-\\ ") + t + uTotal + QStringLiteral("  /+\\Used:/-\\ ") + u + uUsed
           + QStringLiteral("   /+\\Name:/-\\ ") + v.label + QStringLiteral("  /+\\/+\\/+\\") + v.fileSystem
           + QStringLiteral("/-\\/-\\/-\\   /+\\SerNumber:/-\\ ") + serial;
}

} // namespace renames
