// The script functions and statements that read and change the code of the IDE project handed over as
// HostIde: CODELINES(, DECLARATION(, PROCLINES(, FINDLINE(, READCODE(, COMPONENTS(, and REPLACELINE(,
// DELETECODE(, GOCODELINE(, INSERTCODE(, WRITE( and REPLACE(. Failures go to the error box.
#include "platform/ide/IdeProject.h"
#include "platform/text/ScriptValues.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptInterpreter.h"

#include <QImage>

namespace orvane {

using namespace vb;

namespace {

// Character 2 separates the arguments packed into one argument string, as each routine below
// splits them.
const QChar kC2(2);
const QString kNoObject = QStringLiteral("Object variable or With block variable not set");
const QString kNoItem = QStringLiteral("Subscript out of range");
const QString kMismatch = QStringLiteral("Type mismatch");

// HeadlessIde is expected to hold a QObject pointer. qobject_cast gives null when it holds none or
// a different class, and each routine below treats null as no project.
ide::IdeProject *Project(const QVariant &hostIde)
{
    return qobject_cast<ide::IdeProject *>(hostIde.value<QObject *>());
}

bool IsMe(const QString &name)
{
    // An empty name also counts as "Me", so an omitted component argument means the selected
    // component.
    return name.isEmpty() || name.compare(QLatin1String("Me"), Qt::CaseInsensitive) == 0;
}

// A line number of an argument: empty counts as 0; anything else that is no number fails.
bool LineNumber(const QString &text, int &line, QString &error)
{
    if (text.trimmed().isEmpty()) {
        line = 0;
        return true;
    }
    qint64 n = 0;
    // The text is trimmed before conversion, so " 12 " gives 12. A whole number outside the int
    // range fails as Type mismatch instead of wrapping; for example "3000000000" fails.
    if (!script::ToWhole(text.trimmed(), n) || n < INT_MIN || n > INT_MAX) {
        error = kMismatch;
        return false;
    }
    line = int(n);
    return true;
}

// How a routine finds its component: "Me" is the selected one; a name not in the project fails (strict),
// falls back to the selected one (fallBack), or fails with the message that names it (named).
enum class LookUp { Strict, FallBack, Named };

const ide::Component *FindComponent(ide::IdeProject *project, const QString &name, LookUp mode, QString &error)
{
    if (!project) {
        error = kNoObject;
        return nullptr;
    }
    // When the name is "Me", or with FallBack when the name is unknown, control falls through to
    // the selected component.
    if (!IsMe(name)) {
        if (const ide::Component *c = project->component(name))
            return c;
        if (mode == LookUp::Strict) {
            error = kNoItem;
            return nullptr;
        }
        if (mode == LookUp::Named) {
            error = name + vbCrLf + QStringLiteral("Component does not exists.");
            return nullptr;
        }
    }
    const ide::Component *selected = project->component(project->selected());
    // Returns null with an emptied error, so a caller that shows the error shows no description.
    if (!selected)
        error.clear(); // the IDE selected nothing: no description
    return selected;
}

QString TypeText(int type)
{
    // Maps the IDE's component type numbers to their names. Type 4 and any unlisted number give
    // empty text, which callers still join into "type.name" entries.
    switch (type) {
    case 1: return QStringLiteral("StdModule");
    case 2: return QStringLiteral("ClassModule");
    case 3: return QStringLiteral("MSForm");
    case 5: return QStringLiteral("VBForm");
    case 6: return QStringLiteral("VBMDIForm");
    case 7: return QStringLiteral("PropPage");
    case 8: return QStringLiteral("UserControl");
    case 9: return QStringLiteral("DocObject");
    case 10: return QStringLiteral("RelatedDocument");
    case 11: return QStringLiteral("ActiveXDesigner");
    default: return QString();
    }
}

// The object of an object.member form: a control of the selected designer (name or name!index), else a
// component of the project ("Me" the selected one).
struct IdeObject {
    const ide::Control *control = nullptr;
    const ide::Component *component = nullptr;
};

IdeObject FindObject(ide::IdeProject &project, const QString &object)
{
    IdeObject found;
    // "Me" or empty always gives the selected component, never a control.
    if (IsMe(object)) {
        found.component = project.component(project.selected());
        return found;
    }
    QString name = object;
    int index = -1;
    const qsizetype bang = object.indexOf(QLatin1Char('!'));
    // "Text1!3" looks up control Text1 with index 3 on the selected designer. A name without "!"
    // passes index -1, and a non-numeric index such as "Text1!x" skips the control search
    // entirely.
    if (bang >= 1) {
        name = object.left(bang);
        bool number = false;
        index = object.mid(bang + 1).toInt(&number);
        if (!number)
            index = -2; // no element matches
    }
    if (index != -2)
        found.control = project.control(project.selected(), name, index);
    // The component fallback uses the whole object text, "!" part included, not the stripped name.
    if (!found.control)
        found.component = project.component(object);
    return found;
}

QString ControlList(const ide::IdeProject &project, const QString &component, bool selectedOnly)
{
    QString list;
    for (const ide::Control *c : project.controls(component)) {
        if (selectedOnly && !c->selected)
            continue;
        // Gives "class.name|" per control, or "class.name!index|" when the index is 0 or more. For
        // example, Text1 with index 2 gives "<class>.Text1!2|".
        list += ide::IdeProject::ClassName(c->cls) + QLatin1Char('.') + c->name
                + (c->index >= 0 ? QLatin1Char('!') + QString::number(c->index) : QString()) + QLatin1Char('|');
    }
    return list;
}

} // namespace

QString ScriptInterpreter::ActiveProjectFile()
{
    const ide::IdeProject *project = Project(HostIde);
    // Gives empty text when no project is handed over.
    return project ? project->projectFile() : QString();
}

QString ScriptInterpreter::ActiveProjectName()
{
    const ide::IdeProject *project = Project(HostIde);
    return project ? project->name() : QString();
}

// COMPONENTS(, object.member, ADD( and READCODE( return their text directly. FINDLINE(,
// DECLARATION(, PROCLINES( and CODELINES( set EvalResult and return its text. Every other function
// goes to ScriptCore::IdeCall.
QString ScriptInterpreter::IdeCall(IdeFunction function, const QString &argument)
{
    ide::IdeProject *project = Project(HostIde);
    if (function == IdeFunction::Components) {
        // COMPONENTS(: "type.name|" entries, related documents left out; a failure ends the list quietly.
        QString list;
        if (!project)
            return list;
        // The filter is an upper-case substring of the type name. So "form" keeps MSForm, VBForm
        // and VBMDIForm.
        const QString filter = argument.toUpper();
        for (const ide::Component &c : project->components()) {
            if (c.type == 10)
                continue;
            const ide::Component *entry = &c;
            // With "Me" as the argument, the first component that is not a related document ends
            // the loop, and only the selected component is listed. If there is no such component,
            // the list stays empty.
            if (IsMe(argument) && !argument.isEmpty()) {
                entry = project->component(project->selected());
                if (entry)
                    list += TypeText(entry->type) + QLatin1Char('.') + entry->name + QLatin1Char('|');
                return list;
            }
            if (!filter.isEmpty() && !TypeText(c.type).toUpper().contains(filter))
                continue;
            list += TypeText(c.type) + QLatin1Char('.') + c.name + QLatin1Char('|');
        }
        return list;
    }
    if (function == IdeFunction::ControlProperty) {
        // object.member: the control lists, or a property of a control or component.
        const qsizetype dot = argument.indexOf(QLatin1Char('.'));
        if (dot < 1 || !project)
            return QString();
        const QString object = argument.left(dot);
        const QString member = argument.mid(dot + 1);
        const QString upper = member.toUpper();
        if (upper == QLatin1String("SELECTEDVBCONTROLS") || upper == QLatin1String("CONTROLS")) {
            const ide::Component *c = IsMe(object) ? project->component(project->selected()) : project->component(object);
            // The control lists exist only for designer components. A missing or non-designer
            // component gives empty text without an error box.
            if (!c || !ide::IdeProject::IsDesigner(c->type))
                return QString();
            return ControlList(*project, c->name, upper == QLatin1String("SELECTEDVBCONTROLS"));
        }
        const IdeObject found = FindObject(*project, object);
        QString value, error;
        if (found.control) {
            if (project->controlProperty(*found.control, member, value, &error))
                return value;
            // A member that is a variable holding a property name.
            const bool quiet = QuietLookup;
            QuietLookup = true;
            QString operand = member;
            const QString other = EvalOperand(operand);
            QuietLookup = quiet;
            if (other.size() > 1 && project->controlProperty(*found.control, other, value, &error))
                return value;
        } else if (found.component) {
            if (project->componentProperty(*found.component, member, value, &error))
                return value;
        } else {
            error = QStringLiteral("Component does not exists.");
        }
        // The message shown is the one left by the last failed lookup.
        ShowScriptError(argument + vbCrLf + error);
        return QString();
    }
    if (function == IdeFunction::Add) {
        // ADD(target, p1, ..., pk): a button on a toolbar, a picture in an image list; "True" when added.
        const qsizetype split = argument.indexOf(kC2);
        if (split < 1 || !project)
            return QStringLiteral("False");
        const QString target = argument.left(split);
        const qsizetype dot = target.indexOf(QLatin1Char('.'));
        const QString componentName = dot >= 1 ? target.left(dot) : project->selected();
        const QString controlName = dot >= 1 ? target.mid(dot + 1) : target;
        const ide::Component *component = project->component(componentName);
        const ide::Control *control = component ? project->control(component->name, controlName) : nullptr;
        if (!control)
            return QStringLiteral("False");
        const QStringList p = argument.mid(split + 1).split(kC2);
        QString error;
        auto failed = [&](const QString &message) {
            ShowScriptError(target + vbCrLf + message);
            return QStringLiteral("False");
        };
        // More than six parameters is an error; with no separator at all the call has already
        // returned "False".
        if (p.size() > 6)
            return failed(QStringLiteral("Wrong number of arguments or invalid property assignment"));
        const int k = int(p.size());
        const QString cls = ide::IdeProject::ClassName(control->cls).toUpper();
        qint64 index = 0;
        if (cls == QLatin1String("TOOLBAR")) {
            QString images;
            project->controlProperty(*control, QStringLiteral("ImageList"), images, nullptr);
            // A toolbar without an image list takes the last parameter as the name of an image
            // list control on the same component and assigns it. With a single parameter this
            // returns "False" without an error box.
            if (images.isEmpty()) {
                if (k == 1)
                    return QStringLiteral("False");
                if (!project->control(component->name, p.at(k - 1)))
                    return failed(QStringLiteral("Control ") + p.at(k - 1) + QStringLiteral(" not found."));
                if (!project->setControlProperty(*control, QStringLiteral("ImageList"), p.at(k - 1), &error))
                    return failed(error);
                control = project->control(component->name, controlName);
            }
            // Fields at the image list's place or beyond take their defaults.
            auto field = [&](int at, const QString &fallback) { return at < k - (k >= 2 ? 1 : 0) ? p.at(at) : fallback; };
            qint64 style = 0, image = 0;
            if (!script::ToWhole(p.at(0), index) || !script::ToWhole(field(3, QStringLiteral("0")), style)
                || !script::ToWhole(field(4, p.at(0)), image))
                return failed(kMismatch);
            const QString button = QString::number(index) + QLatin1Char(',') + field(1, QString()) + QLatin1Char(',')
                                   + field(2, QString()) + QLatin1Char(',') + QString::number(style) + QLatin1Char(',')
                                   + QString::number(image);
            if (!project->appendControlEntry(*control, QStringLiteral("Button"), button, &error))
                return failed(error);
        } else if (cls == QLatin1String("IMAGELIST")) {
            // An image list needs at least three parameters: index, p1 and a picture file path.
            if (k < 3 || !script::ToWhole(p.at(0), index))
                return failed(kMismatch);
            // QImage gives a null image when the file is missing or unreadable as a picture, so
            // the entry is refused before it is added.
            if (QImage(p.at(2)).isNull())
                return failed(QStringLiteral("File not found: ") + p.at(2));
            if (!project->appendControlEntry(*control, QStringLiteral("ListImage"),
                                             QString::number(index) + QLatin1Char(',') + p.at(1) + QLatin1Char(',') + p.at(2), &error))
                return failed(error);
        }
        // Controls of any other class are left unchanged and still report "True".
        return QStringLiteral("True");
    }
    if (function == IdeFunction::ReadCode) {
        // The argument is "component<2>from<2>to", and an empty argument reads "Me". The component
        // uses FallBack lookup, so an unknown name reads the selected component.
        QString text = argument.isEmpty() ? QStringLiteral("Me") : argument;
        const qsizetype first = text.indexOf(kC2);
        const QString name = first < 0 ? text : text.left(first);
        const QString rest = first < 0 ? QString() : text.mid(first + 1);
        const qsizetype second = rest.indexOf(kC2);
        int from = 0, to = 0;
        QString error;
        if (!LineNumber(second < 0 ? rest : rest.left(second), from, error)
            || !LineNumber(second < 0 ? QString() : rest.mid(second + 1), to, error)) {
            ShowScriptError(error);
            return QString();
        }
        from = std::max(from, 1);
        const ide::Component *c = FindComponent(project, name, LookUp::FallBack, error);
        ide::CodeModule module;
        QString lines;
        if (!c || !module.Load(*project, *c, &error)
            || !module.Lines(from, (to < 1 ? module.CountOfLines() : to) - from + 1, lines, &error)) {
            ShowScriptError(error);
            return QString();
        }
        return lines;
    }
    if (function != IdeFunction::FindLine && function != IdeFunction::Declaration && function != IdeFunction::ProcLines
        && function != IdeFunction::CodeLines)
        return ScriptCore::IdeCall(function, argument);

    // The querying modes: the value starts as 0 and stays so on a failure.
    EvalResult = 0;
    // The layout is "component<2>line<2>text" for FINDLINE(, and "component<2>procedure" for
    // PROCLINES(.
    const QString text = argument.isEmpty() ? QStringLiteral("Me") : argument;
    const qsizetype first = text.indexOf(kC2);
    const QString name = first < 0 ? text : text.left(first);
    QString lineText, tail, proc;
    // With three parts, the second is the line and the third the text searched. With two parts,
    // PROCLINES( takes the second as the procedure and the others take it as the line.
    if (first >= 0) {
        const QString rest = text.mid(first + 1);
        const qsizetype second = rest.indexOf(kC2);
        if (second >= 0) {
            lineText = rest.left(second);
            tail = rest.mid(second + 1);
        } else if (function == IdeFunction::ProcLines) {
            proc = rest;
        } else {
            lineText = rest;
        }
    }
    QString error;
    // CODELINES( never shows an error box; a failure simply leaves the value 0.
    const bool quiet = function == IdeFunction::CodeLines;
    auto fail = [&](const QString &message) {
        if (!quiet)
            ShowScriptError(message);
        // Returns the text of EvalResult, which is still 0 at every point where fail is called.
        return ResultText();
    };
    // The line is read only where it is used: PROCLINES( with three arguments has no procedure, whatever the second.
    int line = 0;
    // Only FINDLINE( parses the line, so a bad line part is ignored by the other functions.
    if (function == IdeFunction::FindLine && !LineNumber(lineText, line, error))
        return fail(error);
    line = std::max(line, 1);
    const ide::Component *c = FindComponent(project, name, LookUp::Strict, error);
    ide::CodeModule module;
    if (!c || !module.Load(*project, *c, &error))
        return fail(error);
    switch (function) {
    case IdeFunction::CodeLines:
        EvalResult = module.CountOfLines();
        break;
    case IdeFunction::Declaration:
        EvalResult = QString::number(module.CountOfDeclarationLines());
        break;
    case IdeFunction::FindLine: {
        const int hit = module.Find(tail, line);
        // A hit before the start line counts as none, and 0 from Find stays 0.
        EvalResult = hit >= line ? hit : 0;
        break;
    }
    default: {
        if (proc.isEmpty())
            return fail(QStringLiteral("There is not the name of procedure."));
        // A numeric procedure argument is a line number, and the result is the name of the
        // procedure holding it. When no procedure holds it, the result is empty text instead of 0.
        if (script::IsNumeric(proc)) {
            int at = 0;
            QString owner;
            EvalResult = LineNumber(proc, at, error) && module.ProcOfLine(at, owner) ? owner : QString();
            break;
        }
        // A body line of 0 means the procedure was not found, and the value stays 0.
        const int body = module.ProcBodyLine(proc);
        if (body == 0)
            break;
        // The result is "body|count", where count is the lines from the body line to the
        // procedure's end. For example, start 10, 8 lines and body 12 give "12|6".
        EvalResult = QString::number(body) + QLatin1Char('|')
                     + QString::number(module.ProcStartLine(proc) + module.ProcCountLines(proc) - body);
    }
    }
    return ResultText();
}

// The statements handled here return false so the run goes on. Only a successful GOCODELINE(
// returns true. REMOVE( of ACTIVEVBPROJECT and every unhandled name get the host's own answer.
bool ScriptInterpreter::IdeStatement(const QString &name, const QString &argument)
{
    ide::IdeProject *project = Project(HostIde);
    QString error;
    if (name == QLatin1String("REPLACELINE")) {
        const qsizetype first = argument.indexOf(kC2);
        const QString component = first < 0 ? argument : argument.left(first);
        const QString rest = first < 0 ? QString() : argument.mid(first + 1);
        const qsizetype second = rest.indexOf(kC2);
        int line = 0;
        ide::CodeModule module;
        const ide::Component *c = nullptr;
        if (!LineNumber(second < 0 ? rest : rest.left(second), line, error)
            || !(c = FindComponent(project, component, LookUp::Strict, error)) || !module.Load(*project, *c, &error)
            || !module.ReplaceLine(std::max(line, 1), second < 0 ? QString() : rest.mid(second + 1), &error))
            ShowScriptError(error);
        return false;
    }
    if (name == QLatin1String("DELETECODE")) {
        // The argument is "component<2>from<2>to", and an empty argument means "Me". Named lookup
        // puts the unknown name into the message.
        const QString text = argument.isEmpty() ? QStringLiteral("Me") : argument;
        const qsizetype first = text.indexOf(kC2);
        const QString rest = first < 0 ? QString() : text.mid(first + 1);
        const qsizetype second = rest.indexOf(kC2);
        int from = 0, to = 0;
        ide::CodeModule module;
        const ide::Component *c = nullptr;
        if (!LineNumber(second < 0 ? rest : rest.left(second), from, error)
            || !LineNumber(second < 0 ? QString() : rest.mid(second + 1), to, error)
            || !(c = FindComponent(project, first < 0 ? text : text.left(first), LookUp::Named, error))
            || !module.Load(*project, *c, &error)) {
            ShowScriptError(error);
            return false;
        }
        from = std::max(from, 1);
        if (to < 1)
            to = module.CountOfLines();
        if (!module.DeleteLines(from, to - from + 1, &error))
            ShowScriptError(error);
        return false;
    }
    if (name == QLatin1String("INSERTCODE") || name == QLatin1String("WRITE")) {
        QString component, code, lineText;
        const qsizetype first = argument.indexOf(kC2);
        // INSERTCODE( needs both separators, "component<2>code<2>line". Otherwise it fails with a
        // syntax message before any lookup.
        if (name == QLatin1String("INSERTCODE")) {
            const qsizetype second = first < 0 ? -1 : argument.indexOf(kC2, first + 1);
            if (second < 0) {
                ShowScriptError(QStringLiteral("Syntax error. Use InsertCode(Me,Str,nLin) syntax"));
                return false;
            }
            component = argument.left(first);
            code = argument.mid(first + 1, second - first - 1);
            lineText = argument.mid(second + 1);
        } else {
            component = first < 0 ? argument : argument.left(first);
            lineText = first < 0 ? QString() : argument.mid(first + 1);
            // WRITE( inserts the RESULT text preceded by a line break, at an optional line.
            code = vbCrLf + ResultVar;
        }
        int line = 0;
        ide::CodeModule module;
        const ide::Component *c = nullptr;
        if (!LineNumber(lineText, line, error) || !(c = FindComponent(project, component, LookUp::Named, error))
            || !module.Load(*project, *c, &error)) {
            ShowScriptError(error);
            return false;
        }
        // A line below 1, an empty line part included, appends after the last line.
        if (line < 1)
            line = module.CountOfLines() + 1;
        if (!module.InsertLines(line, code, &error))
            ShowScriptError(error);
        return false;
    }
    if (name == QLatin1String("GOCODELINE")) {
        const qsizetype first = argument.indexOf(kC2);
        // Without a separator, the whole argument is the line and the component is "Me".
        const QString component = first < 0 ? QStringLiteral("Me") : argument.left(first);
        int line = 0;
        if (!LineNumber(first < 0 ? argument : argument.mid(first + 1), line, error)) {
            ShowScriptError(error);
            return false;
        }
        line = std::max(line, 1);
        const ide::Component *c = FindComponent(project, component, LookUp::Strict, error);
        ide::CodeModule module;
        // An unknown component ends the statement here without an error box.
        if (!c)
            return false;
        if (!module.Load(*project, *c, &error) || line > std::max(module.CountOfLines(), 1)) {
            ShowScriptError(error.isEmpty() ? QStringLiteral("Invalid procedure call or argument") : error);
            return false;
        }
        // The shown component and line are recorded even when no openPane callback is set. The
        // callback is called only when it is set.
        project->shownComponent = c->name;
        project->shownLine = line;
        if (project->openPane)
            project->openPane(project->codePath(*c), line);
        return true;
    }
    if (name == QLatin1String("SETPROPERTY") && project) {
        // The argument is "object.member<2>value", and the target must hold a dot after at least
        // one character.
        const qsizetype split = argument.indexOf(kC2);
        const QString target = argument.left(split);
        const QString value = argument.mid(split + 1);
        const qsizetype dot = target.indexOf(QLatin1Char('.'));
        if (dot < 1)
            return false;
        const QString member = target.mid(dot + 1);
        const IdeObject found = FindObject(*project, target.left(dot));
        bool done = false;
        if (found.control) {
            done = project->setControlProperty(*found.control, member, value, &error);
            if (!done) {
                // A failed assignment is retried through an evaluated operand, exactly as reading
                // a property is.
                const bool quiet = QuietLookup;
                QuietLookup = true;
                QString operand = member;
            const QString other = EvalOperand(operand);
                QuietLookup = quiet;
                if (other.size() > 1)
                    done = project->setControlProperty(*found.control, other, value, &error);
            }
        } else if (found.component) {
            done = project->setComponentProperty(*found.component, member, value, &error);
        } else {
            error = QStringLiteral("Component does not exists.");
        }
        if (!done)
            ShowScriptError(target + vbCrLf + error);
        return false;
    }
    if (name == QLatin1String("CREATE") && project) {
        // CREATE(what, name): a component of a kind, or a control of a class on the selected designer.
        const qsizetype split = argument.indexOf(kC2);
        // Only the text up to the next separator is used as the name, and any further arguments
        // are dropped.
        const QString what = argument.left(split);
        QString newName = argument.mid(split + 1);
        const qsizetype extra = newName.indexOf(kC2);
        if (extra >= 0)
            newName.truncate(extra);
        static const QList<QPair<QString, int>> kinds{{"VBFORM", 5}, {"CLASSMODULE", 2}, {"DOCOBJECT", 9}, {"PROPPAGE", 7},
                                                      {"STDMODULE", 1}, {"USERCONTROL", 8}, {"VBMDIFORM", 6}};
        // A kind is matched case-insensitively and adds a component of that type. Any other text
        // is taken as a control class for the selected designer.
        for (const auto &[kind, type] : kinds)
            if (what.toUpper() == kind) {
                if (!project->addComponent(type, newName, &error))
                    ShowScriptError(what + vbCrLf + error);
                return false;
            }
        const ide::Component *designer = project->component(project->selected());
        if (!designer || !ide::IdeProject::IsDesigner(designer->type)) {
            ShowScriptError(what + vbCrLf + QStringLiteral("Control does not created."));
            return false;
        }
        QString container;
        // "container.name" places the new control inside the named container.
        const qsizetype dot = newName.indexOf(QLatin1Char('.'));
        if (dot >= 1) {
            container = newName.left(dot);
            newName = newName.mid(dot + 1);
        }
        // A bare class name is tried again as one of the IDE's own.
        if (!project->addControl(designer->name, what, newName, container, &error)
            && !project->addControl(designer->name, QStringLiteral("VB.") + what, newName, container, &error))
            ShowScriptError(what + vbCrLf + error);
        return false;
    }
    if (name == QLatin1String("REMOVE") && project) {
        // Removing the project itself is left to the host. Any other argument removes that control
        // from the selected component.
        if (argument.compare(QLatin1String("ACTIVEVBPROJECT"), Qt::CaseInsensitive) == 0)
            return host().IdeStatement(name, argument);
        if (!project->removeControl(project->selected(), argument, &error))
            ShowScriptError(error);
        return false;
    }
    if (name == QLatin1String("OPEN") && project) {
        const ide::Component *c = project->component(argument);
        if (!c) {
            ShowScriptError(kNoItem);
            return false;
        }
        project->shownComponent = c->name;
        project->shownLine = 1;
        if (project->openPane)
            project->openPane(project->codePath(*c), 1);
        return false;
    }
    if (name == QLatin1String("REPLACE") && project) {
        // REPLACE(find, line): the whole first line of the selected component that holds find.
        const qsizetype first = argument.indexOf(kC2);
        const QString find = argument.left(first);
        const ide::Component *c = project->component(project->selected());
        ide::CodeModule module;
        if (!c || !module.Load(*project, *c, &error)) {
            ShowScriptError(find + vbCrLf + (error.isEmpty() ? kNoObject : error));
            return false;
        }
        // An empty find never matches. When no line holds the text, nothing changes and no error
        // is shown.
        const int hit = find.isEmpty() ? 0 : module.FindText(find);
        if (hit > 0 && !module.ReplaceLine(hit, argument.mid(first + 1), &error))
            ShowScriptError(find + vbCrLf + error);
        return false;
    }
    // Any other statement name goes to the host, and the host's answer decides whether the run
    // stops.
    return host().IdeStatement(name, argument);
}

} // namespace orvane
