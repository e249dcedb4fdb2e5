// The IDE project a wizard script works on, where no host IDE exists: a folder with the project file
// "Project.ide" (lines "Name=", "Selected=" and one "Component=type|name" a component) and a text file
// "<name>.txt" with each component's code. Code modules count lines from 1 as an IDE does and find their
// procedures (Sub, Function, Property); every change is written to the component's file at once, whole and
// atomically, and a failed write changes nothing. Names with path separators, "..", quotes or control
// characters are no component names, so nothing is ever written outside the folder.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace ide {

struct Component {
    int type = 1; // 1 module, 2 class, 3 MS form, 5 form, 6 MDI form, 7 property page, 8 user control, 9 document
    QString name;
};

// A control on a designer: its class ("VB.TextBox"), name, array index (-1 none), container (the component
// itself or a container control's name) and properties in the order set.
struct Control {
    QString component, cls, name, container;
    int index = -1;
    QList<QPair<QString, QString>> properties;
    bool selected = false;
};

class CodeModule;

class IdeProject : public QObject {
    Q_OBJECT
public:
    // nullptr, with the reason, when the folder or its project file cannot be read.
    static IdeProject *Open(const QString &folder, QString *error = nullptr);
    static bool ValidName(const QString &name);

    QString folder() const { return m_folder; }
    QString projectFile() const;
    QString name() const { return m_name; }
    QString selected() const { return m_selected; }
    const QList<Component> &components() const { return m_components; }
    // The component of that name (any case); nullptr when none or the name is no component name.
    const Component *component(const QString &name) const;
    QString codePath(const Component &c) const;

    // ---- Designers and their controls (forms and the other designer kinds); each change rewrites the
    // project file, and a failed write leaves the project as it was.
    static bool IsDesigner(int type);
    // The class name a control reports: its class after the last ".".
    static QString ClassName(const QString &cls);
    QList<const Control *> controls(const QString &component) const;
    // A control of the component by name and index (-1: the first of that name).
    const Control *control(const QString &component, const QString &name, int index = -1) const;
    // A property of a control: Name and Index, the properties its class has; false with the reason otherwise.
    bool controlProperty(const Control &c, const QString &property, QString &value, QString *error) const;
    bool setControlProperty(const Control &c, const QString &property, const QString &value, QString *error);
    bool componentProperty(const Component &c, const QString &property, QString &value, QString *error) const;
    bool setComponentProperty(const Component &c, const QString &property, const QString &value, QString *error);
    // Adds a control of a class (a class without "." is no class) to a designer, in a container control or
    // on the designer itself.
    bool addControl(const QString &component, const QString &cls, const QString &name, const QString &container, QString *error);
    bool removeControl(const QString &component, const QString &name, QString *error);
    // Appends an entry to a control's list property (a toolbar's "Button", an image list's "ListImage").
    bool appendControlEntry(const Control &c, const QString &property, const QString &value, QString *error);
    bool addComponent(int type, const QString &name, QString *error);

    // CodePane.Show: the line shown last and the component it is in.
    QString shownComponent;
    int shownLine = 0;
    // What opens a code file at a line; the desktop's text editor by default.
    std::function<bool(const QString &path, int line)> openPane;

private:
    explicit IdeProject(QObject *parent = nullptr) : QObject(parent) {}
    bool save(QString *error);
    Control *findControl(const QString &component, const QString &name, int index);

    QString m_folder, m_name, m_selected;
    QList<Component> m_components;
    QList<Control> m_controls;
    QList<QPair<QString, QPair<QString, QString>>> m_componentProperties; // component, property, value
};

// The code of one component, read from its file when made.
class CodeModule {
public:
    // false, with the reason, when the file cannot be read (a missing file is an empty module).
    bool Load(const IdeProject &project, const Component &component, QString *error);

    int CountOfLines() const { return int(m_lines.size()); }
    int CountOfDeclarationLines() const;
    // The lines from start, count of them, joined by CR LF; false for lines outside the module.
    bool Lines(int start, int count, QString &text, QString *error) const;
    bool InsertLines(int line, const QString &text, QString *error);
    bool DeleteLines(int start, int count, QString *error);
    bool ReplaceLine(int line, const QString &text, QString *error);
    // 0 when there is no procedure of that name.
    int ProcBodyLine(const QString &name) const;
    int ProcStartLine(const QString &name) const;
    int ProcCountLines(const QString &name) const;
    // The procedure that holds the line; false when the line is in no procedure or outside the module.
    bool ProcOfLine(int line, QString &name) const;
    // A case-insensitive wildcard pattern (* ? # [..]) searched from startLine on; the hit's line, or 0.
    int Find(const QString &pattern, int startLine) const;
    // A plain text (no pattern, any case) from the first line on; the hit's line, or 0.
    int FindText(const QString &text) const;

    const QStringList &lines() const { return m_lines; }

private:
    struct Proc {
        QString name;
        int start = 0, body = 0, end = 0;
    };
    void scan();
    bool save(QStringList lines, QString *error);

    QString m_path;
    QStringList m_lines;
    QList<Proc> m_procs;
    int m_declarations = 0;
};

} // namespace ide
