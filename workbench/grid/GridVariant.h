// Which build of the grid pane a host makes: the workbench's, or the command library's reduced one. The library
// hands its panes what they need of it through LibraryHost, so that the workbench core never links the library.
#pragma once
#include "platform/data/Ado.h"

#include <QString>
#include <optional>

namespace grid {

enum class GridVariant {
    Workbench,
    Library,
};

class LibraryHost {
public:
    virtual ~LibraryHost() = default;
    // The library's shared connection, when it has one.
    virtual std::optional<ado::Connection> SharedConnection() const = 0;
    // Puts the shared connection on another connection text (closed first when open, command time-out 300 s).
    virtual void ReopenShared(const QString &connText) = 0;
    // The folder the library was started for (INIT).
    virtual QString CallerFolder() const = 0;
    // The library's menu picker over "|"-ended items: the picked "position|text", or "" when cancelled.
    virtual QString PickMenu(const QString &items) = 0;
    // The profile's connection template with this server and database put in, values quoted; the library's
    // current server and database become these (the grid's database button switches to them).
    virtual QString ConnectText(const QString &server, const QString &database) = 0;

    // ---- what the library's editor pane asks of it
    // The same connection text, leaving the library's current server and database alone.
    virtual QString ConnectionText(const QString &server, const QString &database) = 0;
    // A profile item as the library reads it ("" when missing).
    virtual QString ProfileItem(const QString &name) = 0;
    // The password of the library's login, for a check program that reads it from its standard input.
    virtual QString Password() const = 0;
    // The names of the database's objects of a kind ("TABLE", "VIEW" or "PROCEDURE"), one a line, read on the
    // shared connection through the profile's "Tables" and "Procedures" items.
    virtual QString ObjectNames(const QString &kind) = 0;
    // Rows of a query on a connection, one a line, fields joined by ","; *error set on a failure.
    virtual QString ListText(ado::Connection &conn, const QString &sql, QString *error) = 0;
    // True when the object's text can be read on the connection.
    virtual bool ObjectExists(ado::Connection &conn, const QString &name) = 0;
    // The library's master-detail dialog (1 tables, 2 procedures, 3 look-up, 4 triggers): its result number.
    virtual long MasterDetail(QString &text, long mode, QString &word, bool ora) = 0;
    // The library's parameter prompt: the answered items, "" when cancelled.
    virtual QString Prompt(const QString &items) = 0;
    // The library's grid window on a statement.
    virtual void ShowGrid(const QString &sql, bool ora) = 0;
};

} // namespace grid
