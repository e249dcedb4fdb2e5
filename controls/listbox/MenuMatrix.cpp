/*
 * Answers per-build questions about the list control from one bit per build. An item missing from
 * the table of partial items is in every build, and a listed item is in the builds whose bits it
 * holds. The same bits decide whether a build formats lines and which print layout it uses.
 */
#include "controls/listbox/MenuMatrix.h"

#include <QHash>

namespace listbox {

namespace {

// Items that some builds lack; every other item is in every build. The scheme editor hosts the workbench's.
enum : unsigned { Work = 1, Help = 2, Cmd = 4, Wiz = 8, Dts = 16 };

unsigned BuildBit(ControlBuild build)
{
    // The scheme editor shares the workbench's bit, so every answer below treats the two alike; a
    // value outside the enum falls back to the workbench bit.
    switch (build) {
    case ControlBuild::Workbench:
    case ControlBuild::SchemeEditor:
        return Work;
    case ControlBuild::HelpViewer:
        return Help;
    case ControlBuild::CommandLibrary:
        return Cmd;
    case ControlBuild::WizardLibrary:
        return Wiz;
    case ControlBuild::DtsTool:
        return Dts;
    }
    return Work;
}

} // namespace

bool BuildHasItem(ControlBuild build, const QString &name)
{
    static const QHash<QString, unsigned> partial{
        {QStringLiteral("mnuBookMark"), Work | Dts},     {QStringLiteral("mnuGotoBM"), Work | Dts},
        {QStringLiteral("mnuFSL"), Work | Cmd | Dts},    {QStringLiteral("mnuRFlt"), Work | Cmd | Dts},
        {QStringLiteral("mnuSSL"), Work | Cmd | Dts},    {QStringLiteral("mnuUnPocList"), Work},
        {QStringLiteral("mnuFromCBrd"), Work},           {QStringLiteral("mnuPaste"), Work | Dts},
        {QStringLiteral("mnuNull"), Work | Dts},         {QStringLiteral("mnuPaste1"), Work | Dts},
    };
    const auto it = partial.constFind(name);
    // Example: "mnuFSL" holds Work, Cmd and Dts, so the help viewer's and the wizard library's
    // menus lack it.
    return it == partial.constEnd() || (*it & BuildBit(build)) != 0;
}

bool BuildFormats(ControlBuild build)
{
    // Only the workbench and scheme editor give false; each other build formats.
    return BuildBit(build) != Work;
}

PrintLayout BuildPrintLayout(ControlBuild build)
{
    // The help viewer, command library and wizard library all fall to the two-pass layout.
    switch (BuildBit(build)) {
    case Work:
        return PrintLayout::Workbench;
    case Dts:
        return PrintLayout::DtsTool;
    default:
        return PrintLayout::TwoPass;
    }
}

} // namespace listbox
