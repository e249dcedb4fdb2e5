/*
 * Converts text for the pane's recode menu: whole files between code pages through Qt's stateless
 * encoders, Cyrillic and Latin transliteration over one shared table string, the user's rule file
 * expanded into word-boundary variants and applied in order, and the insert and replace edits on a
 * file's text. Each function returns a new value; the only kept state is the tables built on first
 * use.
 */
#include "workbench/files/Recode.h"

#include "platform/text/CodePages.h"
#include "platform/text/TextFiles.h"

#include <QLoggingCategory>
#include <QStringEncoder>

Q_LOGGING_CATEGORY(lcRecode, "talvo.files.recode")

namespace recode {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Entries share their bars, so "|а-a|б-b|" holds two; where a letter has two entries, lookups take
// the earlier.
QString lowerTable()
{
    return QStringLiteral("|а-a|б-b|в-v|г-g|д-d|е-e|ж-j|з-z|и-i|й-y|к-k|л-l|м-m|н-n|о-o|п-p|р-r|с-s|т-t|у-u|"
                          "ф-f|х-h|ц-c|ч-ch|ш-sh|щ-sh|ъ-'|ь-'|э-e|ю-yu|я-ya|ы-i|в-w|к-q|х-x|");
}

QByteArray encode(const QString &text, const char *page)
{
    QStringEncoder enc(page, QStringConverter::Flag::Stateless);
    QByteArray out;
    out.reserve(text.size());
    // Character by character only where the page lacks one, so a missing letter becomes "?" as the system's
    // conversion gives it, not the converter's substitution byte.
    QByteArray all = enc.encode(text);
    // One byte per UTF-16 unit with no error means the page had every character. Otherwise each
    // character, a surrogate pair counting as one, is encoded alone, and one that fails or gives
    // other than one byte becomes "?".
    if (!enc.hasError() && all.size() == text.size())
        return all;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one(page, QStringConverter::Flag::Stateless);
        const QByteArray b = one.encode(QStringView(text).mid(i, n));
        out += (one.hasError() || b.size() != 1) ? QByteArray("?") : b;
        i += n - 1;
    }
    return out;
}

} // namespace

QString Table()
{
    const QString lower = lowerTable();
    return lower + lower.toUpper();
}

QString ToLatin(const QString &text)
{
    static const QString table = Table();
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const qsizetype at = table.indexOf(QLatin1Char('|') + c + QLatin1Char('-'));
        if (at < 0) {
            out += c;
            continue;
        }
        // The two characters after "|c-" are the Latin side; a one-letter entry brings the next
        // bar along, which is dropped. Example: "|а-a|" gives "a|", then "a"; "|ш-sh|" gives "sh".
        QString to = table.mid(at + 3, 2);
        to.remove(QLatin1Char('|'));
        out += to;
    }
    return out;
}

QString ToCyrillic(const QString &text)
{
    // Apostrophes are taken out so "ъ" and "ь" have no Latin side to be found by.
    static const QString table = QString(Table()).remove(QLatin1Char('\''));
    QString t = text;
    // The two-letter sounds become single letters first, because the lookup below matches only
    // one-letter Latin sides.
    t.replace(QStringLiteral("sh"), QStringLiteral("ш"))
        .replace(QStringLiteral("Sh"), QStringLiteral("Ш"))
        .replace(QStringLiteral("ch"), QStringLiteral("ч"))
        .replace(QStringLiteral("Ch"), QStringLiteral("Ч"));
    QString out;
    out.reserve(t.size());
    for (QChar c : std::as_const(t)) {
        // indexOf takes the first entry, so "e" gives "е", not "э", and "i" gives "и", not "ы".
        const qsizetype at = table.indexOf(QLatin1Char('-') + c + QLatin1Char('|'));
        out += at > 0 ? table.at(at - 1) : c;
    }
    return out;
}

namespace {

// A rule, then the variants its blanks stand for (each with its own variants), as the rule file's order gives them.
void expandRule(const QString &rule, QStringList &rules)
{
    // Character 1 stands for a literal blank: it is emitted as a blank but, not being " ", is
    // never expanded.
    rules << QString(rule).replace(QChar(1), QLatin1Char(' '));
    if (!rule.contains(QLatin1Char(' ')))
        return;
    QStringList variants{QString(rule).replace(QLatin1Char(' '), QLatin1Char('-'))};
    // p puts "=" in front so the leading blank also matches "= "; mid(1) drops that "=". Example:
    // " ab= x" with mark "." gives ".ab=.x".
    if (rule.startsWith(QLatin1Char(' '))) {
        const QString p = QLatin1Char('=') + rule;
        QList<QChar> marks;
        if (rule.endsWith(QLatin1Char(' ')))
            marks << QChar(1);
        marks << QLatin1Char('\n') << QLatin1Char('?') << QLatin1Char(')') << QLatin1Char('(') << QLatin1Char('!')
              << QLatin1Char('.');
        // The rule's leading blank and a blank after its "=" both stand for the mark.
        for (QChar x : std::as_const(marks))
            variants << QString(p).replace(QStringLiteral("= "), QLatin1Char('=') + x).mid(1);
    } else {
        for (QChar x : {QLatin1Char('\r'), QLatin1Char('?'), QLatin1Char(')'), QLatin1Char('('), QLatin1Char('!'),
                        QLatin1Char('.')})
            variants << QString(rule).replace(QLatin1Char(' '), x);
    }
    // Every variant has fewer blanks than the rule (the leading one at least is gone), so this ends.
    for (const QString &v : std::as_const(variants))
        expandRule(v, rules);
}

} // namespace

QStringList ExpandRules(const QString &rulesText)
{
    QString r = rulesText;
    // Line breaks are removed, so a rule may be wrapped across lines.
    r.remove(kCrLf);
    QStringList parts = r.split(QLatin1Char('|'));
    // A last rule without a closing "|" counts too; an empty tail is nothing.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList rules;
    for (const QString &e : std::as_const(parts))
        expandRule(e, rules);
    return rules;
}

QString ApplyRules(const QString &text, const QString &rulesText, qsizetype maxLength)
{
    QString result = text;
    int passedOver = 0;
    for (const QString &e : ExpandRules(rulesText)) {
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        if (eq < 1)
            continue; // no "=", or nothing before it
        const QString from = e.left(eq), to = e.mid(eq + 1);
        // Only a growing rule is checked, against the size all its hits would give. Example: 10
        // characters and "a=bb" with 3 hits gives 13; past maxLength the rule is skipped and
        // counted.
        if (to.size() > from.size()) {
            const qsizetype hits = result.count(from);
            if (result.size() + hits * (to.size() - from.size()) > maxLength) {
                ++passedOver;
                continue;
            }
        }
        result.replace(from, to);
    }
    if (passedOver > 0)
        qCWarning(lcRecode) << passedOver << "recode rules passed over: the text would grow too long";
    return result;
}

QString RecodedPath(const QString &path, Page page)
{
    static const char *const suffix[] = {"", "_ASCII", "_OEM", "_WIN"};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot at or before the last slash is not the name's, so the suffix goes at the end. Example:
    // "/d/a.txt" with Win gives "/d/a_WIN.txt"; "/d.x/a" gives "/d.x/a_WIN".
    if (dot <= slash)
        dot = path.size();
    return path.left(dot) + QLatin1String(suffix[int(page)]) + path.mid(dot);
}

QByteArray ToCp1251(const QString &text)
{
    return encode(text, "windows-1251");
}

QByteArray ToCp866(const QString &text)
{
    return encode(text, "IBM866");
}

QByteArray RecodeBytes(const QByteArray &bytes, Page page)
{
    switch (page) {
    case Page::Ascii:
        return ToCp1251(textfiles::DecodeText(bytes));
    case Page::Oem:
        return ToCp866(textfiles::DecodeText(bytes));
    case Page::Win: {
        QString text = textfiles::FromCp866(bytes);
        text.replace(QChar(0), QChar(1));
        return ToCp1251(text);
    }
    }
    return QByteArray();
}

std::optional<EditAnswer> ParseEditAnswer(const QString &answer)
{
    // Fewer than five characters cannot hold a find, the "|<|" separator and a what.
    if (answer.size() < 5)
        return std::nullopt;
    QString a = answer;
    // Stray character 1s are removed so only the replaced separators split the answer.
    a.remove(QChar(1));
    a.replace(QStringLiteral("|<|"), QString(QChar(1)));
    const QStringList parts = a.split(QChar(1));
    EditAnswer e;
    e.find = parts.value(0);
    e.what = parts.value(1);
    const QString before = parts.mid(2).join(QChar(1)).trimmed();
    e.before = before.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || before == QLatin1String("-1")
               || before == QLatin1String("1");
    if (e.find.isEmpty() || e.what.isEmpty())
        return std::nullopt;
    return e;
}

QString ReplaceScript(const QString &insertScript)
{
    return QString(insertScript)
        .replace(QStringLiteral("Insert what"), QStringLiteral("Replace with"))
        .replace(QStringLiteral("Insert"), QStringLiteral("Replace"));
}

std::optional<QString> InsertLine(const QString &text, const QString &find, const QString &what, bool before)
{
    const qsizetype pos = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (pos < 0 || find.isEmpty())
        return std::nullopt;
    const QString line = what + kCrLf;
    if (before) {
        const qsizetype q = pos == 0 ? -1 : text.lastIndexOf(kCrLf, pos - 1);
        // No break before the hit: it is on the first line, so the new line goes first and a break
        // is added at the end.
        if (q < 0)
            return line + text + kCrLf;
        // q + 2 is the start of the hit's line. Example: "a\r\nbX" with find "X" gives q 1, so the
        // line follows "a\r\n".
        return text.left(q + 2) + line + text.mid(q + 2);
    }
    const qsizetype q = text.indexOf(kCrLf, pos);
    if (q < 0)
        return text + kCrLf + line;
    return text.left(q + 2) + line + text.mid(q + 2);
}

std::optional<QString> ReplaceText(QString text, const QString &find, const QString &what, const ConfirmReplace &confirm)
{
    if (find.isEmpty())
        return std::nullopt;
    bool changed = false;
    qsizetype start = 0;
    for (;;) {
        qsizetype pos = text.indexOf(find, start, Qt::CaseInsensitive);
        if (pos < 0)
            break;
        if (confirm(text.mid(pos, 400))) {
            text.replace(pos, find.size(), what);
            changed = true;
            pos += what.size();
        }
        // After a replacement pos already points past what, so the search resumes two characters
        // beyond it and what is not searched again.
        start = pos + 2;
    }
    if (!changed)
        return std::nullopt;
    return text;
}

} // namespace recode
