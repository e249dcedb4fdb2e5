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
    // The profile's connection template with this server and database put in, values quoted.
    virtual QString ConnectText(const QString &server, const QString &database) = 0;
};

} // namespace grid
