// The connection chooser exchange with the wizard library: the chooser script asks the user for a server and a
// database, and the answer becomes a connection text through the profile's "Connect" template. The grid tool
// window uses it when it is created without a connection, the grid pane's database button for its own database.
#pragma once
#include <QString>
#include <optional>

namespace grid {

struct PickedConnection {
    QString server;
    QString database;
    QString connText;
};

// Makes sure the wizard library object exists (RURereza::LangObj); false when it cannot be created.
bool EnsureLangObject();

// Sends one command to the wizard library with LangCtx; "" when there is no library.
QString LangCommand(const QString &command);

// The chooser's raw answer (its "SERVER=", "DATABASE=", "PROFILE=" lines); 2 characters or fewer: nothing chosen.
QString RunChooser();

// The connection text of the loaded profile for a server and database.
QString ConnectText(const QString &server, const QString &database);

// The whole exchange: the chooser, the profile it calls for, and the connection text; nothing when the user
// chose nothing or the answer lacks a server or a database.
std::optional<PickedConnection> PickConnection();

} // namespace grid
