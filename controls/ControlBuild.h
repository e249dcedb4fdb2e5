// Which deliverable a shared control is built into; one source serves all, the variant is chosen at construction.
#pragma once

enum class ControlBuild {
    Workbench,      // Talvo
    HelpViewer,     // Nelgar
    CommandLibrary, // Virmont
    WizardLibrary,  // Orvane
    DtsTool,        // Brindlet
    SchemeEditor,   // Fennoral
};
