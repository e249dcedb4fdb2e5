#include "platform/ide/IdeProject.h"

#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ide {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QStringList SplitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(kCrLf);
    if (lines.last().isEmpty())
        lines.removeLast(); // the break after the last line
    return lines;
}

bool CodeLine(const QString &line)
{
    const QString t = line.trimmed();
    return !t.isEmpty() && !t.startsWith(QLatin1Char('\'')) && t.left(4).compare(QLatin1String("REM "), Qt::CaseInsensitive) != 0;
}

// A wildcard pattern as the IDE's pattern search reads it: * any run, ? one character, # one digit, [..] a
// class ([!..] its complement); everything else literal.
QRegularExpression PatternExpression(const QString &pattern)
{
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else if (c == QLatin1Char('#'))
            rx += QStringLiteral("\\d");
        else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                rx += QRegularExpression::escape(pattern.mid(i));
                break;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            const bool negate = set.startsWith(QLatin1Char('!'));
            if (negate)
                set.remove(0, 1);
            QString escaped;
            for (QChar s : set)
                escaped += s == QLatin1Char('-') ? QString(s) : QRegularExpression::escape(QString(s));
            rx += QLatin1Char('[') + QString(negate ? QStringLiteral("^") : QString()) + escaped + QLatin1Char(']');
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption);
}

} // namespace

bool IdeProject::ValidName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255 || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("/\\:\"'|;[]*?<>").contains(c))
            return false;
    return true;
}

IdeProject *IdeProject::Open(const QString &folder, QString *error)
{
    const QString file = QDir(folder).filePath(QStringLiteral("Project.ide"));
    QString text, why;
    if (!QFileInfo(file).isFile() || !textfiles::GetFileText(file, text, &why)) {
        if (error)
            *error = QStringLiteral("Project not found: ") + file + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
        return nullptr;
    }
    auto *project = new IdeProject;
    project->m_folder = QDir(folder).absolutePath();
    project->openPane = [](const QString &path, int) { return sys::OpenInTextEditor(path); };
    for (const QString &line : SplitLines(text)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 1)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("name")) {
            project->m_name = value;
        } else if (key == QLatin1String("selected")) {
            project->m_selected = value;
        } else if (key == QLatin1String("component")) {
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            Component c;
            bool number = false;
            c.type = value.left(bar).toInt(&number);
            c.name = value.mid(bar + 1).trimmed();
            // A name that could leave the folder is no component.
            if (bar > 0 && number && ValidName(c.name) && !project->component(c.name))
                project->m_components << c;
        }
    }
    return project;
}

QString IdeProject::projectFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("Project.ide"));
}

const Component *IdeProject::component(const QString &name) const
{
    if (!ValidName(name))
        return nullptr;
    for (const Component &c : m_components)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString IdeProject::codePath(const Component &c) const
{
    return QDir(m_folder).filePath(c.name + QStringLiteral(".txt"));
}

// ---- code modules

bool CodeModule::Load(const IdeProject &project, const Component &component, QString *error)
{
    m_path = project.codePath(component);
    QString text;
    if (!textfiles::GetFileText(m_path, text, error))
        return false;
    m_lines = SplitLines(text);
    scan();
    return true;
}

void CodeModule::scan()
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*(?:(?:Public|Private|Friend)\\s+)?(?:Static\\s+)?(?:Sub|Function|Property\\s+(?:Get|Let|Set))\\s+([A-Za-z_]\\w*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tail(QStringLiteral("^\\s*End\\s+(?:Sub|Function|Property)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    m_procs.clear();
    int lastCode = 0;
    Proc *open = nullptr;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (!open) {
            const QRegularExpressionMatch m = head.match(line);
            if (m.hasMatch()) {
                Proc p;
                p.name = m.captured(1);
                p.body = i + 1;
                // Comments and blanks above a procedure belong to it.
                p.start = lastCode + 1;
                m_procs << p;
                open = &m_procs.last();
                continue;
            }
            if (CodeLine(line))
                lastCode = i + 1;
        } else if (tail.match(line).hasMatch()) {
            open->end = i + 1;
            lastCode = i + 1;
            open = nullptr;
        }
    }
    if (open)
        open->end = int(m_lines.size());
    m_declarations = m_procs.isEmpty() ? lastCode : m_procs.first().start - 1;
}

int CodeModule::CountOfDeclarationLines() const
{
    return m_declarations;
}

bool CodeModule::Lines(int start, int count, QString &text, QString *error) const
{
    if (start < 1 || count < 0 || start - 1 + qint64(count) > m_lines.size()) {
        if (error)
            *error = QStringLiteral("Invalid procedure call or argument");
        return false;
    }
    text = m_lines.mid(start - 1, count).join(kCrLf);
    return true;
}

bool CodeModule::save(QStringList lines, QString *error)
{
    if (!textfiles::PutFileText(m_path, lines.join(kCrLf) + (lines.isEmpty() ? QString() : kCrLf), error))
        return false;
    m_lines = std::move(lines);
    scan();
    return true;
}

bool CodeModule::InsertLines(int line, const QString &text, QString *error)
{
    if (line < 1 || line > m_lines.size() + 1) {
        if (error)
            *error = QStringLiteral("Invalid procedure call or argument");
        return false;
    }
    QStringList lines = m_lines;
    const QStringList added = QString(text).replace(QLatin1Char('\r'), QString()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < added.size(); ++i)
        lines.insert(line - 1 + i, added.at(i));
    return save(std::move(lines), error);
}

bool CodeModule::DeleteLines(int start, int count, QString *error)
{
    if (start < 1 || count < 0 || start - 1 + qint64(count) > m_lines.size()) {
        if (error)
            *error = QStringLiteral("Invalid procedure call or argument");
        return false;
    }
    QStringList lines = m_lines;
    lines.remove(start - 1, count);
    return save(std::move(lines), error);
}

bool CodeModule::ReplaceLine(int line, const QString &text, QString *error)
{
    if (line < 1 || line > m_lines.size()) {
        if (error)
            *error = QStringLiteral("Invalid procedure call or argument");
        return false;
    }
    QStringList lines = m_lines;
    const QStringList parts = QString(text).replace(QLatin1Char('\r'), QString()).split(QLatin1Char('\n'));
    lines.replace(line - 1, parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        lines.insert(line - 1 + i, parts.at(i));
    return save(std::move(lines), error);
}

int CodeModule::ProcBodyLine(const QString &name) const
{
    for (const Proc &p : m_procs)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.body;
    return 0;
}

int CodeModule::ProcStartLine(const QString &name) const
{
    for (const Proc &p : m_procs)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.start;
    return 0;
}

int CodeModule::ProcCountLines(const QString &name) const
{
    for (const Proc &p : m_procs)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.end - p.start + 1;
    return 0;
}

bool CodeModule::ProcOfLine(int line, QString &name) const
{
    for (const Proc &p : m_procs)
        if (line >= p.start && line <= p.end) {
            name = p.name;
            return true;
        }
    return false;
}

int CodeModule::Find(const QString &pattern, int startLine) const
{
    const QRegularExpression rx = PatternExpression(pattern);
    if (!rx.isValid())
        return 0;
    for (int i = std::max(startLine, 1) - 1; i < m_lines.size(); ++i)
        if (rx.match(m_lines.at(i)).hasMatch())
            return i + 1;
    return 0;
}

int CodeModule::FindText(const QString &text) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).contains(text, Qt::CaseInsensitive))
            return i + 1;
    return 0;
}

} // namespace ide
