// The save of the command library's editor pane: views, triggers and procedures recognised after CREATE, the
// check script and then the real script both run through the profile's analyzer program, and Oracle texts
// executed on the library's connection. A check that reports an error, or says nothing within its wait, runs
// nothing further; a failed save leaves the text and its changed state as they were.
#pragma once
#include <QString>

class ucEdit;
namespace ado {
class Connection;
}
namespace grid {
class LibraryHost;
}

namespace objedit {

class LibSave {
public:
    LibSave(ucEdit &pane, grid::LibraryHost &host) : p(pane), h(host) {}

    // recognise false (the run button): the text goes through both analyzer runs as it stands, without drops,
    // grants or the change to ALTER.
    void Run(bool recognise);

    // How long the analyzer may take for one run.
    static constexpr int WaitMs = 9000;

private:
    void oracle(const QString &text, bool useTarget);
    bool openOwn(ado::Connection &conn, QString *error);
    bool exists(const QString &name);
    bool collectGrants(const QString &name, bool useTarget, QString &grants);
    // Runs one script through the analyzer; false after an error (shown) or no answer.
    bool analyze(const QString &script, bool newer);
    void showError(const QString &text);
    void saved();

    ucEdit &p;
    grid::LibraryHost &h;
};

} // namespace objedit
