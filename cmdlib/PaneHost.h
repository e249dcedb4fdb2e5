// What the library lends the workbench panes it shows: its shared connection, its caller's folder, its menu
// picker and its profile's connection template.
#pragma once
#include "workbench/grid/GridVariant.h"

namespace virmont {

class PaneHost : public grid::LibraryHost {
public:
    std::optional<ado::Connection> SharedConnection() const override;
    void ReopenShared(const QString &connText) override;
    QString CallerFolder() const override;
    QString PickMenu(const QString &items) override;
    QString ConnectText(const QString &server, const QString &database) override;
    QString ConnectionText(const QString &server, const QString &database) override;
    QString ProfileItem(const QString &name) override;
    QString Password() const override;
    QString ObjectNames(const QString &kind) override;
    QString ListText(ado::Connection &conn, const QString &sql, QString *error) override;
    bool ObjectExists(ado::Connection &conn, const QString &name) override;
    long MasterDetail(QString &text, long mode, QString &word, bool ora) override;
    QString Prompt(const QString &items) override;
    void ShowGrid(const QString &sql, bool ora) override;
};

// Puts the library's shared connection on a connection text: closed when open, command time-out 300 s, opened.
// A failure leaves it as the reopening left it.
void ReopenSharedConnection(const QString &connText);

} // namespace virmont
