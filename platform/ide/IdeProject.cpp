/*
 * Loads a project folder's Project.ide file into lists of components, component properties and
 * controls, and writes the whole file back from those lists after every change. The file is CR LF
 * separated key=value lines; property values are percent-coded so that the field separators
 * survive. Each changing method copies the list it edits, changes it, calls save(), and puts the
 * copy back if writing fails, so the model holds nothing the file lacks. CodeModule reads a
 * component's .txt code file, finds its procedures in one scan, and edits through its own save(),
 * which writes the file before adopting the new lines and scanning again. All line numbers are
 * 1-based.
 */
#include "platform/ide/IdeProject.h"

#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ide {

namespace {

// Both the line separator that reading splits on and the one writing joins with, so a lone LF
// stays inside a line.
const QString kCrLf = QStringLiteral("\r\n");

// Example: "a\r\nb\r\n" gives ["a", "b"], because the empty piece after the final break is
// dropped. Empty text gives no lines rather than one empty line.
QStringList SplitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(kCrLf);
    if (lines.last().isEmpty())
        lines.removeLast(); // the break after the last line
    return lines;
}

// True unless the line is blank, starts with an apostrophe, or begins with the four characters
// "REM " in any case.
bool CodeLine(const QString &line)
{
    const QString t = line.trimmed();
    return !t.isEmpty() && !t.startsWith(QLatin1Char('\'')) && t.left(4).compare(QLatin1String("REM "), Qt::CaseInsensitive) != 0;
}

// A wildcard pattern as the IDE's pattern search reads it: * any run, ? one character, # one digit, [..] a
// class ([!..] its complement); everything else literal.
QRegularExpression PatternExpression(const QString &pattern)
{
    // The expression is built piece by piece and is not anchored, so it matches anywhere in a
    // line. Example: "Sub*Click" becomes "Sub.*Click".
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
            // A "[" with no closing bracket makes the rest of the pattern literal and ends the
            // loop.
            if (close < 0) {
                rx += QRegularExpression::escape(pattern.mid(i));
                break;
            }
            // A leading "!" becomes "^". "-" stays unescaped so that ranges work, while every
            // other character is escaped to stay literal. Example: "[!0-9]" becomes "[^0-9]".
            QString set = pattern.mid(i + 1, close - i - 1);
            const bool negate = set.startsWith(QLatin1Char('!'));
            if (negate)
                set.remove(0, 1);
            QString escaped;
            for (QChar s : set)
                escaped += s == QLatin1Char('-') ? QString(s) : QRegularExpression::escape(QString(s));
            rx += QLatin1Char('[') + QString(negate ? QStringLiteral("^") : QString()) + escaped + QLatin1Char(']');
            // Continues after the closing bracket once the loop's ++i runs.
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption);
}

// Property values in the project file: the characters that separate its fields are percent-coded.
QString Encode(const QString &value)
{
    QString out;
    for (QChar c : value) {
        // Example: ";" becomes "%3B" and "%" becomes "%25"; the hex code is uppercase and padded
        // to two digits.
        if (c == QLatin1Char('%') || c == QLatin1Char(';') || c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            out += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString Decode(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        bool ok = false;
        // A "%" followed by two hex digits becomes that character and the digits are skipped.
        // Otherwise the "%" is kept as it stands, so "50%" decodes to "50%".
        const int code = value.at(i) == QLatin1Char('%') ? value.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok && value.mid(i + 1, 2).size() == 2) {
            out += QChar(code);
            i += 2;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

// The properties a class has besides the common ones; an unknown class takes any property.
bool ClassHas(const QString &className, const QString &property)
{
    // The common names are accepted for every class; the own lists are keyed by the upper-cased
    // class name, and all comparisons ignore case.
    static const QStringList common{"Name", "Index", "Left", "Top", "Width", "Height", "Visible", "Enabled", "Tag",
                                    "TabIndex", "ToolTipText", "Container"};
    static const QHash<QString, QStringList> own{
        {"TEXTBOX", {"Text", "MultiLine", "Locked", "MaxLength", "Alignment", "ForeColor", "BackColor"}},
        {"LABEL", {"Caption", "Alignment", "AutoSize", "ForeColor", "BackColor"}},
        {"COMMANDBUTTON", {"Caption", "Default", "Cancel", "Picture"}},
        {"CHECKBOX", {"Caption", "Value"}},
        {"OPTIONBUTTON", {"Caption", "Value"}},
        {"FRAME", {"Caption"}},
        {"COMBOBOX", {"Text", "ListIndex", "Style", "List"}},
        {"LISTBOX", {"ListIndex", "List", "MultiSelect"}},
        {"PICTUREBOX", {"Picture", "AutoSize"}},
        {"IMAGE", {"Picture", "Stretch"}},
        {"TOOLBAR", {"ImageList", "Button", "Style"}},
        {"IMAGELIST", {"ListImage", "ImageWidth", "ImageHeight"}},
    };
    for (const QString &p : common)
        if (p.compare(property, Qt::CaseInsensitive) == 0)
            return true;
    const auto it = own.constFind(className.toUpper());
    if (it == own.constEnd())
        return true;
    for (const QString &p : *it)
        if (p.compare(property, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const QString kNoProperty = QStringLiteral("Object doesn't support this property or method");

} // namespace

bool IdeProject::ValidName(const QString &name)
{
    // Names end up as file names (codePath) and as "|", ";" and "," separated fields in the
    // project file. For that reason path separators, field separators, wildcards, control
    // characters and ".." are refused.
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
    // The reason from the read, when there is one, is appended in parentheses to the error.
    if (!QFileInfo(file).isFile() || !textfiles::GetFileText(file, text, &why)) {
        if (error)
            *error = QStringLiteral("Project not found: ") + file + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
        return nullptr;
    }
    auto *project = new IdeProject;
    project->m_folder = QDir(folder).absolutePath();
    // The default pane opener ignores its int argument and hands the path to the system text
    // editor.
    project->openPane = [](const QString &path, int) { return sys::OpenInTextEditor(path); };
    for (const QString &line : SplitLines(text)) {
        // Skips lines with no "=" or with nothing before it. Keys ignore case and values are
        // trimmed; a later Name or Selected line overwrites an earlier one.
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
            // "Component=type|name": the type must be a number with at least one character before
            // the bar. A name already present (ignoring case) is skipped, so the first entry wins.
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            Component c;
            bool number = false;
            c.type = value.left(bar).toInt(&number);
            c.name = value.mid(bar + 1).trimmed();
            // A name that could leave the folder is no component.
            if (bar > 0 && number && ValidName(c.name) && !project->component(c.name))
                project->m_components << c;
        } else if (key == QLatin1String("control")) {
            // component|class|name|index|container|Prop=value;Prop=value
            const QStringList f = value.split(QLatin1Char('|'));
            // Needs at least five fields, with a valid component and control name; the class field
            // is not checked. Example: "Form1|VB.TextBox|Text1|0|Frame1|Text=a%3Bb;Locked=1".
            if (f.size() < 5 || !ValidName(f.at(0)) || !ValidName(f.at(2)))
                continue;
            Control c;
            c.component = f.at(0);
            c.cls = f.at(1).trimmed();
            c.name = f.at(2);
            bool number = false;
            c.index = f.at(3).toInt(&number);
            // -1 marks a control that is not part of an array; controlProperty then answers
            // "Object not an array" for Index.
            if (!number)
                c.index = -1;
            // An empty container field means the control sits directly on its component.
            c.container = f.at(4).isEmpty() ? c.component : f.at(4);
            // Fields after the fifth are joined back with "|" and split on ";". Entries with
            // nothing before "=" are dropped, and only values are decoded, not names.
            for (const QString &entry : f.mid(5).join(QLatin1Char('|')).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const qsizetype at = entry.indexOf(QLatin1Char('='));
                if (at > 0)
                    c.properties.append({entry.left(at), Decode(entry.mid(at + 1))});
            }
            project->m_controls << c;
        } else if (key == QLatin1String("property")) {
            // component|Prop=value
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            // Example "Form1|Caption=Main": the property name is the non-empty text between the
            // bar and the first "=" after it.
            const qsizetype at = value.indexOf(QLatin1Char('='), bar);
            if (bar > 0 && at > bar + 1)
                project->m_componentProperties.append({value.left(bar), {value.mid(bar + 1, at - bar - 1), Decode(value.mid(at + 1))}});
        } else if (key == QLatin1String("selectedcontrols")) {
            // Only controls already read are marked, so this relies on Control lines coming
            // earlier in the file, which is the order save() writes.
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            for (const QString &name : value.mid(bar + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                for (Control &c : project->m_controls)
                    if (c.component.compare(value.left(bar), Qt::CaseInsensitive) == 0 && c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                        c.selected = true;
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
    // An invalid name returns null without searching the list.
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
    // The path is set even when the read fails.
    m_path = project.codePath(component);
    QString text;
    if (!textfiles::GetFileText(m_path, text, error))
        return false;
    m_lines = SplitLines(text);
    scan();
    return true;
}

// In one pass, start takes in the blank and comment lines after the last code line above a header.
// Body is the header line; end is the End line, or the last line when the procedure is unclosed.
// Example: "Option Explicit", "", "' doc", "Sub A()", "End Sub" gives start 2, body 4, end 5 and 1
// declaration line.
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
        // Headers are looked for only while no procedure is open; a header inside a body is
        // ignored.
        if (!open) {
            const QRegularExpressionMatch m = head.match(line);
            if (m.hasMatch()) {
                Proc p;
                p.name = m.captured(1);
                p.body = i + 1;
                // Comments and blanks above a procedure belong to it.
                p.start = lastCode + 1;
                m_procs << p;
                // The pointer stays valid because nothing is appended to m_procs again until this
                // procedure is closed.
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
    // With no procedures, the declarations run to the last code line, so trailing comments are not
    // counted.
    m_declarations = m_procs.isEmpty() ? lastCode : m_procs.first().start - 1;
}

int CodeModule::CountOfDeclarationLines() const
{
    return m_declarations;
}

bool CodeModule::Lines(int start, int count, QString &text, QString *error) const
{
    // qint64 keeps start - 1 + count from overflowing for a huge count. With 10 lines, Lines(9, 2)
    // succeeds, Lines(10, 2) fails, and a count of 0 gives empty text.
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
    // The trailing CR LF matches what SplitLines drops. m_lines changes only after a successful
    // write, so a failed write leaves the module as it was.
    if (!textfiles::PutFileText(m_path, lines.join(kCrLf) + (lines.isEmpty() ? QString() : kCrLf), error))
        return false;
    m_lines = std::move(lines);
    scan();
    return true;
}

bool CodeModule::InsertLines(int line, const QString &text, QString *error)
{
    // One past the last line is allowed, and appends.
    if (line < 1 || line > m_lines.size() + 1) {
        if (error)
            *error = QStringLiteral("Invalid procedure call or argument");
        return false;
    }
    QStringList lines = m_lines;
    // CRs are removed and the text is split on LF, so "a\r\nb" inserts two lines and empty text
    // inserts one empty line.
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
    // The first part replaces the line; any further parts are inserted after it.
    lines.replace(line - 1, parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        lines.insert(line - 1 + i, parts.at(i));
    return save(std::move(lines), error);
}

int CodeModule::ProcBodyLine(const QString &name) const
{
    // The first procedure whose name matches, ignoring case, is used; a name not found gives 0.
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
    // Counts from start, leading comments included, through the End line.
    for (const Proc &p : m_procs)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.end - p.start + 1;
    return 0;
}

bool CodeModule::ProcOfLine(int line, QString &name) const
{
    // A line in the declarations, or between procedures, gives false.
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
    // A startLine below 1 is taken as 1; an invalid expression, or no match, gives 0.
    for (int i = std::max(startLine, 1) - 1; i < m_lines.size(); ++i)
        if (rx.match(m_lines.at(i)).hasMatch())
            return i + 1;
    return 0;
}

int CodeModule::FindText(const QString &text) const
{
    // Plain substring search, ignoring case, always from the first line.
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).contains(text, Qt::CaseInsensitive))
            return i + 1;
    return 0;
}

// ---- designers

bool IdeProject::IsDesigner(int type)
{
    // Only component types 3, 5 to 9 and 11 hold controls and component properties.
    return type == 3 || (type >= 5 && type <= 9) || type == 11;
}

QString IdeProject::ClassName(const QString &cls)
{
    // Text after the last dot: "VB.TextBox" gives "TextBox", and a class without a dot is returned
    // whole.
    return cls.mid(cls.lastIndexOf(QLatin1Char('.')) + 1);
}

QList<const Control *> IdeProject::controls(const QString &component) const
{
    QList<const Control *> out;
    for (const Control &c : m_controls)
        if (c.component.compare(component, Qt::CaseInsensitive) == 0)
            out << &c;
    return out;
}

const Control *IdeProject::control(const QString &component, const QString &name, int index) const
{
    // A negative index matches any index, so the first control with that name is returned.
    for (const Control &c : m_controls)
        if (c.component.compare(component, Qt::CaseInsensitive) == 0 && c.name.compare(name, Qt::CaseInsensitive) == 0
            && (index < 0 || c.index == index))
            return &c;
    return nullptr;
}

Control *IdeProject::findControl(const QString &component, const QString &name, int index)
{
    return const_cast<Control *>(control(component, name, index));
}

bool IdeProject::controlProperty(const Control &c, const QString &property, QString &value, QString *error) const
{
    // Name and Index are answered from the control's fields and bypass the class check.
    if (property.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        value = c.name;
        return true;
    }
    if (property.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0) {
        if (c.index < 0) {
            if (error)
                *error = QStringLiteral("Object not an array");
            return false;
        }
        value = QString::number(c.index);
        return true;
    }
    if (!ClassHas(ClassName(c.cls), property)) {
        if (error)
            *error = kNoProperty;
        return false;
    }
    value.clear();
    // A property that is allowed but absent reads as empty; when the name appears more than once,
    // the last entry wins.
    for (const auto &p : c.properties)
        if (p.first.compare(property, Qt::CaseInsensitive) == 0)
            value = p.second;
    return true;
}

bool IdeProject::setControlProperty(const Control &c, const QString &property, const QString &value, QString *error)
{
    // Index can never be set, and the class decides which other names are allowed.
    if (!ClassHas(ClassName(c.cls), property) || property.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0) {
        if (error)
            *error = kNoProperty;
        return false;
    }
    const QList<Control> before = m_controls;
    // QList shares its buffer implicitly; without the detach, editing through target would also
    // change the copy kept for the rollback.
    m_controls.detach(); // the copy above must keep the old values
    Control *target = findControl(c.component, c.name, c.index);
    if (!target)
        return false;
    if (property.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        if (!ValidName(value)) {
            if (error)
                *error = QStringLiteral("Invalid property value");
            return false;
        }
        target->name = value;
    } else {
        bool set = false;
        // Every entry with that name is updated; the property is appended only when none exists.
        for (auto &p : target->properties)
            if (p.first.compare(property, Qt::CaseInsensitive) == 0) {
                p.second = value;
                set = true;
            }
        if (!set)
            target->properties.append({property, value});
    }
    if (!save(error)) {
        m_controls = before;
        return false;
    }
    return true;
}

bool IdeProject::componentProperty(const Component &c, const QString &property, QString &value, QString *error) const
{
    if (property.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        value = c.name;
        return true;
    }
    // A component that is not a designer answers only Name.
    if (!IsDesigner(c.type)) {
        if (error)
            *error = kNoProperty;
        return false;
    }
    value.clear();
    for (const auto &p : m_componentProperties)
        if (p.first.compare(c.name, Qt::CaseInsensitive) == 0 && p.second.first.compare(property, Qt::CaseInsensitive) == 0)
            value = p.second.second;
    return true;
}

bool IdeProject::setComponentProperty(const Component &c, const QString &property, const QString &value, QString *error)
{
    if (property.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 || !IsDesigner(c.type)) {
        // A component is renamed with its file; the model keeps names as the project file gives them.
        if (error)
            *error = kNoProperty;
        return false;
    }
    // The loop below detaches the list through non-const iteration, so this copy keeps the old
    // values for the rollback.
    const auto before = m_componentProperties;
    bool set = false;
    for (auto &p : m_componentProperties)
        if (p.first.compare(c.name, Qt::CaseInsensitive) == 0 && p.second.first.compare(property, Qt::CaseInsensitive) == 0) {
            p.second.second = value;
            set = true;
        }
    if (!set)
        m_componentProperties.append({c.name, {property, value}});
    if (!save(error)) {
        m_componentProperties = before;
        return false;
    }
    return true;
}

bool IdeProject::addControl(const QString &component, const QString &cls, const QString &name, const QString &container,
                            QString *error)
{
    const Component *owner = this->component(component);
    if (!owner || !IsDesigner(owner->type)) {
        if (error)
            *error = QStringLiteral("Object variable or With block variable not set");
        return false;
    }
    // The class needs text before a dot and after the last one: "VB.Label" passes, while "Label",
    // ".Label" and "VB." fail.
    if (cls.indexOf(QLatin1Char('.')) < 1 || cls.endsWith(QLatin1Char('.'))) {
        if (error)
            *error = QStringLiteral("Invalid class string");
        return false;
    }
    // A name taken by any control of the component, whatever its index, is a conflict; a given
    // container must already exist.
    if (!ValidName(name) || control(component, name) || (!container.isEmpty() && !control(component, container))) {
        if (error)
            *error = !ValidName(name) ? QStringLiteral("Invalid property value")
                     : control(component, name) ? QStringLiteral("Ambiguous name detected: ") + name
                                                : QStringLiteral("Control ") + container + QStringLiteral(" not found.");
        return false;
    }
    Control c;
    c.component = owner->name;
    c.cls = cls;
    c.name = name;
    // The stored names take the casing of the existing component and container, not of the
    // arguments.
    c.container = container.isEmpty() ? owner->name : control(component, container)->name;
    const QList<Control> before = m_controls;
    m_controls << c;
    if (!save(error)) {
        m_controls = before;
        return false;
    }
    return true;
}

bool IdeProject::appendControlEntry(const Control &c, const QString &property, const QString &value, QString *error)
{
    const QList<Control> before = m_controls;
    m_controls.detach();
    Control *target = findControl(c.component, c.name, c.index);
    if (!target)
        return false;
    // Unlike setControlProperty, this always appends another entry, even when the name exists, and
    // skips the class check; reads return the last such entry.
    target->properties.append({property, value});
    if (!save(error)) {
        m_controls = before;
        return false;
    }
    return true;
}

bool IdeProject::removeControl(const QString &component, const QString &name, QString *error)
{
    const QList<Control> before = m_controls;
    const qsizetype count = m_controls.size();
    // Removes every control with that name in the component, all array indices included.
    m_controls.removeIf([&](const Control &c) {
        return c.component.compare(component, Qt::CaseInsensitive) == 0 && c.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (m_controls.size() == count) {
        if (error)
            *error = QStringLiteral("Control ") + name + QStringLiteral(" not found.");
        return false;
    }
    if (!save(error)) {
        m_controls = before;
        return false;
    }
    return true;
}

bool IdeProject::addComponent(int type, const QString &name, QString *error)
{
    if (!ValidName(name) || component(name)) {
        if (error)
            *error = ValidName(name) ? QStringLiteral("Name conflicts with existing module, project, or object library")
                                     : QStringLiteral("Invalid property value");
        return false;
    }
    m_components << Component{type, name};
    if (!save(error)) {
        // Undoes the append so that the list matches the file again.
        m_components.removeLast();
        return false;
    }
    return true;
}

bool IdeProject::save(QString *error)
{
    // Written in the order Open needs: SelectedControls come after all Control lines. A non-array
    // control writes its index as -1, which reads back as -1.
    QString text = QStringLiteral("Name=") + m_name + kCrLf + QStringLiteral("Selected=") + m_selected + kCrLf;
    for (const Component &c : m_components)
        text += QStringLiteral("Component=") + QString::number(c.type) + QLatin1Char('|') + c.name + kCrLf;
    for (const auto &p : m_componentProperties)
        text += QStringLiteral("Property=") + p.first + QLatin1Char('|') + p.second.first + QLatin1Char('=') + Encode(p.second.second) + kCrLf;
    // QHash iteration order is unspecified, so the SelectedControls lines may come in any order;
    // Open does not depend on it.
    QHash<QString, QStringList> selected;
    for (const Control &c : m_controls) {
        text += QStringLiteral("Control=") + c.component + QLatin1Char('|') + c.cls + QLatin1Char('|') + c.name + QLatin1Char('|')
                + QString::number(c.index) + QLatin1Char('|') + c.container + QLatin1Char('|');
        QStringList props;
        for (const auto &p : c.properties)
            props << p.first + QLatin1Char('=') + Encode(p.second);
        text += props.join(QLatin1Char(';')) + kCrLf;
        if (c.selected)
            selected[c.component] << c.name;
    }
    for (auto it = selected.cbegin(); it != selected.cend(); ++it)
        text += QStringLiteral("SelectedControls=") + it.key() + QLatin1Char('|') + it.value().join(QLatin1Char(',')) + kCrLf;
    return textfiles::PutFileText(projectFile(), text, error);
}

} // namespace ide
