#include "workbench/dialogs/NameRules.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

#include <QHash>

#include <algorithm>
#include <climits>

namespace namerules {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A character that changes under upper-casing: a lower-case letter in the rules' sense.
bool isLower(QChar c) { return c.toUpper() != c; }

QString mark(const QString &name) { return QStringLiteral("/+\\") + name + QStringLiteral("/-\\"); }

} // namespace

QString Section(const QString &page, int n)
{
    // Example: the page "::2.Tables\r\ntbl=table\r\n::3." gives "tbl=table\r\n". The title line is
    // skipped, and the section runs to the next "::" or to the end of the text.
    const qsizetype at = page.indexOf(QStringLiteral("::") + QString::number(n) + u'.');
    if (at < 0)
        return QString();
    const qsizetype lineEnd = page.indexOf(CrLf, at);
    // A title with no CR LF after it gives an empty section.
    if (lineEnd < 0)
        return QString();
    const qsizetype start = lineEnd + 2;
    const qsizetype next = page.indexOf(QStringLiteral("::"), start);
    return page.mid(start, next < 0 ? -1 : next - start);
}

QString NameList(const QString &section)
{
    // Example: "tbl = table\r\nvw=view\r\n" splits into "tbl = table", "vw=view" and "". These
    // become "tbl", "vw" and "", which join to "tbl,vw,". A line without '=' is kept whole.
    QStringList lines = section.split(CrLf);
    for (QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        line.truncate(eq);
        while (line.endsWith(u' '))
            line.chop(1);
    }
    QString list = lines.join(u',');
    list.replace(QStringLiteral(",,"), QStringLiteral(","));
    return list;
}

RulesPage ReadRulesPage(const QString &pageText)
{
    RulesPage page;
    // A page of ten characters or fewer leaves loaded false and every section empty, and
    // CheckTables and CheckProcedures then return "".
    if (pageText.size() <= 10)
        return page;
    page.loaded = true;
    // Sections 1 to 6 are filled; a number with no "::n." title gets "".
    for (int n = 1; n <= 6; ++n)
        page.section[n] = Section(pageText, n);
    return page;
}

// varPrefixes and columnPrefixes return sections 1 and 6 with a CR LF in front.
QString RulesPage::varPrefixes() const { return CrLf + section[1]; }
QString RulesPage::columnPrefixes() const { return CrLf + section[6]; }
QString RulesPage::list(int n) const { return n >= 2 && n <= 5 ? NameList(section[n]) : QString(); }

QString RulesPage::dictionary() const
{
    // The leading ',' puts a separator before the first entry, which SpellName needs to accept a
    // match. Only lines holding '=' are taken from sections 2 to 5, each ending in CR LF.
    QString d = QStringLiteral(",");
    for (int n = 2; n <= 5; ++n)
        for (const QString &line : section[n].split(CrLf))
            if (line.contains(u'='))
                d += line + CrLf;
    return d;
}

WordList::WordList(const QString &list1, const QString &list2, const QString &list3)
{
    // The three lists become one comma list, with each CR LF turned into ','. The trailing ','
    // keeps list3's last word whole.
    QString all = list1 + u',' + list2 + u',' + list3 + u',';
    all.replace(CrLf, QStringLiteral(","));
    m_words = all.split(u',');
    for (int i = 0; i < m_words.size(); ++i) {
        const QString &w = m_words.at(i);
        // Empty and one-character entries keep their place in m_words but are not indexed, so they
        // never act in split.
        if (w.size() <= 1)
            continue;
        // A word found in several lists keeps all its positions. m_longest caps the substring
        // lengths that split looks up.
        m_index[w].append(i);
        m_longest = std::max(m_longest, int(w.size()));
    }
}

SplitResult WordList::split(const QString &name, int mode) const
{
    SplitResult r;
    // The appended blank gives a word at the end of the name a character after it.
    QString rest = name + u' ';
    // The words are tried in the list's order. Only words that stand in the rest can act, so the next one is
    // found among the rest's pieces in a hashed index instead of by walking the whole list.
    int k = -1;
    // A name of at most one character is not split and ends up accepted.
    bool stop = rest.size() < 3;
    while (!stop) {
        int next = INT_MAX;
        const int n = int(rest.size());
        // Every substring of rest from 2 to m_longest characters is looked up. next becomes the
        // smallest list position above k among them, which is the word a walk of the list from k +
        // 1 would reach first.
        for (int i = 0; i < n; ++i)
            for (int len = 2; len <= std::min(m_longest, n - i); ++len) {
                const auto it = m_index.constFind(rest.mid(i, len));
                if (it == m_index.cend())
                    continue;
                for (int place : *it)
                    if (place > k && place < next)
                        next = place;
            }
        if (next == INT_MAX)
            break;
        // Example: with the list "Order,Detail" and the name "OrderDetail", Order (position 0)
        // leaves "Detail " and Detail (position 1) leaves " ". That is shorter than 3, so the loop
        // stops with found "Order,Detail," and the name is accepted.
        k = next;
        const QString &word = m_words.at(k);
        // Occurrences of the word are removed one after another. The first one that fails a test
        // ends this word, and the next list position is tried.
        for (;;) {
            const qsizetype at = rest.indexOf(word);
            if (at < 0)
                break;
            if (at > 0) {
                // A word that does not start in lower case is not taken right after a capital A to
                // Z, so it does not cut into an upper-case run. An occurrence at index 0 has no
                // such test.
                const QChar before = rest.at(at - 1);
                if (before >= u'A' && before <= u'Z' && !isLower(word.at(0)))
                    break;
            }
            QChar after = at + word.size() < rest.size() ? rest.at(at + word.size()) : QChar(u' ');
            // A word ending in '_' skips the test on the character after it.
            if (word.endsWith(u'_'))
                after = u'_';
            // A lower-case letter after the word stops it: with the list "Order", the name
            // "Orders" is left whole.
            if (isLower(after))
                break;
            rest.remove(at, word.size());
            r.found += word + u',';
            if (rest.size() < 3) {
                stop = true;
                break;
            }
        }
    }
    r.rest = rest.trimmed();
    // A name is accepted when its remains, with '_' removed and trimmed, are shorter than 3
    // characters. Mode 0 outputs only what was not matched ("" when accepted). Mode 1 outputs the
    // found words, put after the remains when the name is not accepted.
    r.accepted = QString(rest).remove(u'_').trimmed().size() < 3;
    if (mode == 0)
        r.output = r.accepted ? QString() : r.rest;
    else
        r.output = r.accepted ? r.found : r.rest + u',' + r.found;
    return r;
}

SplitResult SplitName(const QString &name, const QString &list1, const QString &list2, const QString &list3, int mode)
{
    // Builds a WordList on each call; CheckTables and CheckProcedures build one for the whole list
    // instead.
    return WordList(list1, list2, list3).split(name, mode);
}

QString SpellName(const QString &words, const QString &dictionary)
{
    QString out;
    QStringList items = words.split(u',');
    items.removeLast(); // the text after the last "," is not read
    for (const QString &item : items) {
        // Items of fewer than two characters add nothing, not even their comma.
        if (item.size() < 2)
            continue;
        QString description;
        bool found = false;
        // Each place where the item stands is tried until one fits. It must follow a blank, ',',
        // CR or LF and be followed by a blank, ',', '=', CR or LF, so "Ord" is not found inside
        // "Order".
        for (qsizetype at = dictionary.indexOf(item); at >= 0 && !found; at = dictionary.indexOf(item, at + 1)) {
            const QChar before = at > 0 ? dictionary.at(at - 1) : QChar();
            const qsizetype end = at + item.size();
            const QChar after = end < dictionary.size() ? dictionary.at(end) : QChar();
            if (!QStringLiteral(" ,\r\n").contains(before) || before.isNull())
                continue;
            if (after.isNull() || !QStringLiteral(" ,=\r\n").contains(after))
                continue;
            qsizetype lineEnd = dictionary.indexOf(CrLf, at);
            if (lineEnd < 0)
                lineEnd = dictionary.size();
            // The description is the text after the first '=' behind the match, up to the end of
            // the line. A match whose line has no '=' is passed over.
            const qsizetype eq = dictionary.indexOf(u'=', at + 1);
            if (eq < 0 || eq >= lineEnd)
                continue;
            description = dictionary.mid(eq + 1, lineEnd - eq - 1);
            found = true;
        }
        out += description + u',';
    }
    return out + QStringLiteral(" (/+\\/+\\/+\\") + words + QStringLiteral("/-\\/-\\/-\\)");
}

QString PrefixesForType(const QString &section, const QString &type)
{
    // Callers pass the type in upper case; an empty type has no prefixes.
    if (type.isEmpty())
        return QString();
    // Searched in upper case, read from the section as written: prefixes keep their case.
    QString upper = section;
    for (QChar &c : upper)
        c = c.toUpper();
    for (qsizetype at = upper.indexOf(type); at >= 0; at = upper.indexOf(type, at + 1)) {
        // A match counts only after a blank, ',' or '=' and never at index 0, so INT is not found
        // inside SMALLINT.
        if (at == 0 || !QStringLiteral(" ,=").contains(upper.at(at - 1)))
            continue;
        const qsizetype breakAt = section.lastIndexOf(CrLf, at);
        const qsizetype lineStart = breakAt < 0 ? 0 : breakAt + 2;
        // head runs from the start of the line to the second character of the match, and the
        // prefixes are the text before its '='. Example: the line "i = INT,SMALLINT" with type
        // SMALLINT gives head "i = INT,SM" and the prefixes "i".
        const QString head = section.mid(lineStart, at + 1 - lineStart + 1);
        const qsizetype eq = head.indexOf(u'=');
        // A match with no '=' before it on its line, or with '=' as the line's first character, is
        // passed over and the search goes on.
        if (eq < 1)
            continue;
        return head.left(eq).trimmed();
    }
    // No match gives a null string, and callers skip a null result.
    return QString();
}

QString WrongNames(const QStringList &names)
{
    QString list;
    for (const QString &n : names)
        list += n + u',';
    // Every name ends in ','. A list longer than 70 characters is passed to WrapList with 65.
    return list.size() > 70 ? textutils::WrapList(list, 65) : list;
}

namespace {

bool hasPrefix(const QString &name, const QString &prefixes, int from)
{
    // Prefixes are comma separated and trimmed. from 1 skips a variable's '@'. The startsWith test
    // is case-sensitive.
    for (const QString &p : prefixes.split(u',')) {
        const QString t = p.trimmed();
        if (!t.isEmpty() && name.mid(from).startsWith(t))
            return true;
    }
    return false;
}

QString tableReport(const QString &name, const SplitResult &r, int mode, const QString &dictionary)
{
    // Mode 0 reports only names that are not accepted, with what is left of them; mode 1 reports
    // every name with its spelled words.
    if (mode == 0)
        return r.accepted ? QString()
                          : mark(name) + QStringLiteral(": Wrong Table name./+\\/+\\/+\\(") + r.output
                                + QStringLiteral(")/-\\/-\\/-\\") + CrLf;
    return mark(name) + QStringLiteral(":Table ") + SpellName(r.output, dictionary) + CrLf;
}

} // namespace

QString CheckTables(const RulesPage &page, const QString &tableList, int mode, const FieldList &fieldList)
{
    if (!page.loaded)
        return QString();
    const QString prefixes = page.list(2);
    const WordList words(page.list(3), page.list(4), QString());
    const QString dictionary = mode == 1 ? page.dictionary() : QString();
    const QString columnSection = page.columnPrefixes();
    // Columns are checked only in mode 0, with a section 6 of at least two characters and a
    // field-list callback.
    const bool checkColumns = mode == 0 && page.section[6].size() >= 2 && fieldList;
    QString out;
    for (const QString &line : vb::CompleteLines(tableList)) {
        // The first line starting with CHECK_CONSTR ends the check; no line after it is read.
        if (line.startsWith(QStringLiteral("CHECK_CONSTR")))
            break;
        // Title lines such as "::Views" name no table.
        if (line.size() <= 1 || line.left(3).toUpper() == QLatin1String("SYS") || line.startsWith(QStringLiteral("::")))
            continue;
        // With no table prefix list, the whole name is split.
        if (prefixes.size() < 2) {
            out += tableReport(line, words.split(line, mode), mode, dictionary);
        } else {
            bool counted = false;
            bool splitDone = false;
            // "###" is put after the page's prefixes. It is reached only when no prefix matched,
            // and the whole name is then split once.
            for (const QString &item : (prefixes + QStringLiteral(",###,")).split(u',')) {
                if (item.isEmpty())
                    continue;
                if (item == QLatin1String("###")) {
                    if (!splitDone) {
                        out += tableReport(line, words.split(line, mode), mode, dictionary);
                        splitDone = true;
                    }
                    continue;
                }
                if (!line.startsWith(item))
                    continue;
                // A prefix counts only when the character after it is not lower case, unless the
                // prefix ends in '_'. With the prefix tbl, tblOrders is split as Orders, while
                // tblorders falls through to the whole-name split.
                QChar after = item.size() < line.size() ? line.at(item.size()) : QChar(u' ');
                const bool sys = item.toUpper() == QLatin1String("SYS");
                if (item.endsWith(u'_') || sys)
                    after = u'_';
                if (isLower(after))
                    continue;
                // A matched prefix is counted, and the name without it is split.
                counted = true;
                if (!sys) {
                    out += tableReport(line, words.split(line.mid(item.size()), mode), mode, dictionary);
                    splitDone = true;
                }
                break;
            }
            // In mode 0, a name that no prefix matched is also reported, after its whole-name
            // report.
            if (mode == 0 && !counted)
                out += mark(line) + QStringLiteral(": Unknown Table Prefix.") + CrLf;
        }
        if (!checkColumns)
            continue;
        QString fields;
        if (!fieldList(line, fields))
            continue;
        QStringList wrong;
        // A CR LF is added when the field list lacks a final one, so its last line is read like
        // the others.
        for (const QString &f : vb::CompleteLines(fields.endsWith(CrLf) ? fields : fields + CrLf)) {
            const qsizetype comma = f.indexOf(u',');
            if (comma < 1)
                continue;
            const QString name = f.left(comma);
            // Each field line is a name, a type and more, comma separated. The second field,
            // upper-cased, picks the prefixes from section 6, and types with no rule are skipped.
            const QString prefix = PrefixesForType(columnSection, f.section(u',', 1, 1).toUpper());
            if (prefix.isNull())
                continue;
            if (!hasPrefix(name, prefix, 0))
                wrong << name;
        }
        const QString list = WrongNames(wrong);
        // Only a list longer than three characters is reported.
        if (list.size() > 3)
            out += mark(line) + QStringLiteral(": Wrong FieldPrefix(/+\\/+\\/+\\") + list + QStringLiteral("/-\\/-\\/-\\)") + CrLf;
    }
    return out;
}

QString CheckProcedures(const RulesPage &page, const QString &tableList, const QString &procList, int mode)
{
    if (!page.loaded)
        return QString();
    // Procedure names are split by the table names and by lists 4 and 5, so a table name counts as
    // a known word.
    const WordList words(tableList, page.list(4), page.list(5));
    const QString dictionary = mode == 1 ? page.dictionary() : QString();
    QString out;
    for (const QString &line : vb::CompleteLines(procList)) {
        if (line.size() <= 1)
            continue;
        const SplitResult r = words.split(line, mode);
        // Procedure names get two marks on each side, while table names get one.
        const QString name = QStringLiteral("/+\\/+\\") + line + QStringLiteral("/-\\/-\\");
        // Mode 0 lists only names that are not accepted; mode 1 spells every name.
        if (mode == 0) {
            if (!r.accepted)
                out += name + QStringLiteral(": Wrong Procedure name./+\\/+\\/+\\(") + r.output + QStringLiteral(")/-\\/-\\/-\\") + CrLf;
        } else {
            out += name + QStringLiteral(":Procedure ") + SpellName(r.output, dictionary) + CrLf;
        }
    }
    return out;
}

QString ProcVariables(const QString &procText)
{
    QString text = procText;
    // Commas become blanks, so a variable in a comma list is also followed by a blank before its
    // type.
    text = textutils::StripSqlComments(text, false);
    text.replace(u',', u' ');
    static const QString separators = QStringLiteral(" ,'+-=/\\()*.<>\"%");
    QString list;
    const qsizetype n = text.size();
    for (qsizetype at = text.indexOf(u'@'); at >= 0 && at < n; at = text.indexOf(u'@', at + 1)) {
        qsizetype end = at + 1;
        // "@@" names are skipped to their end and never listed.
        if (end < n && text.at(end) == u'@') {
            while (end < n && !separators.contains(text.at(end)))
                ++end;
            at = end - 1;
            continue;
        }
        while (end < n && !separators.contains(text.at(end)))
            ++end;
        // A name not followed by a blank, such as "@id)" or one at the end of the text, is
        // skipped.
        if (end >= n || text.at(end) != u' ')
            continue;
        // Only the first "@name " is listed, so later uses such as "@id = 1" do not add the name
        // again.
        if (list.contains(text.mid(at, end + 1 - at)))
            continue;
        qsizetype stop = end + 1;
        // The type runs to the next blank or '('. Example: "@id int, @name varchar(20) as" gives
        // the lines "@id int" and "@name varchar".
        while (stop < n && text.at(stop) != u' ' && text.at(stop) != u'(')
            ++stop;
        // A type that runs to the end of the text is dropped.
        if (stop >= n)
            continue;
        list += text.mid(at, stop - at) + CrLf;
    }
    return list;
}

QString CheckProcVariables(const QString &procName, const QString &procText, const QString &varPrefixes)
{
    // A procedure text beginning with "Error:" is reported as one line, with its CR LFs turned
    // into blanks.
    if (procText.startsWith(QStringLiteral("Error:")))
        return mark(procName) + QStringLiteral(": ") + QString(procText).replace(CrLf, QStringLiteral(" ")).trimmed() + CrLf;
    const QString vars = ProcVariables(procText);
    if (vars.size() < 3)
        return mark(procName) + QStringLiteral(": Variables are not found.") + CrLf;
    if (varPrefixes.trimmed().size() < 2)
        return QStringLiteral("There is no list of variables prefixes.") + CrLf;
    const QString &section = varPrefixes;
    QStringList wrong;
    for (const QString &entry : vb::CompleteLines(vars)) {
        // Each entry is "@name type". The name is the part before the blank, and the type,
        // upper-cased, picks its prefixes from the section.
        const qsizetype blank = entry.indexOf(u' ');
        const QString name = entry.left(blank);
        const QString prefix = PrefixesForType(section, entry.mid(blank + 1).toUpper());
        if (prefix.isNull())
            continue;
        // Example: with the section line "i = INT", "@id int" passes because "id" starts with i,
        // while "@count int" is listed as wrong.
        if (!hasPrefix(name, prefix, 1))
            wrong << name;
    }
    const QString list = WrongNames(wrong);
    // Nothing is returned when every variable passes.
    if (list.size() <= 3)
        return QString();
    return mark(procName) + QStringLiteral(": Wrong VarPrefix(/+\\/+\\/+\\") + list + QStringLiteral("/-\\/-\\/-\\)") + CrLf;
}

QStringList DictionaryEntries(const QString &dictionary)
{
    QStringList out;
    for (const QString &line : dictionary.split(CrLf)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString d = line.mid(eq + 1).trimmed();
        // Descriptions of one character are left out. Duplicates stay, and the list is sorted
        // without regard to case.
        if (d.size() > 1)
            out << d;
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QString LinesWith(const QString &text, const QString &description)
{
    QString out;
    // The description is matched case-sensitively anywhere in the line.
    for (const QString &line : vb::CompleteLines(text))
        if (line.contains(description))
            out += line + CrLf;
    return out;
}

} // namespace namerules
