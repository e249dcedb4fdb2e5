// The grid's text and column makers: a CREATE TABLE or typed SELECT list from the result's fields, the parameters
// of the report wizard, a "Union all" SELECT from tab-separated text, and a template filled once per row.
#pragma once
#include "workbench/grid/RowWalk.h"

#include <QList>
#include <QString>
#include <functional>

namespace grid {

struct FieldDef {
    QString name;
    int type = 0; // ADO type code
    int definedSize = 0;
    int precision = 0;
    int numericScale = 0;
    bool visible = true;
};

using TypeNameOf = std::function<QString(int typeCode)>;

// "decimal" with a scale as decimal(p,s); a name holding "var" or "char" with its size; others as they are.
QString SizedTypeName(const QString &typeName, const FieldDef &field);
// The typed empty value of the SELECT list ("0 ", "0.0 ", "'' ", "GetDate() ").
QString DefaultValue(const QString &typeName, const FieldDef &field);

enum class TableTextKind { CreateTable, SelectList };
// The statement of the visible fields; "" when none is visible.
QString MakeTableText(TableTextKind kind, const QList<FieldDef> &fields, const TypeNameOf &typeName);
// The note that goes with it: its first 12 characters and " statement placed into ClipBoard.".
QString TableTextNote(const QString &text);

// The report wizard's parameters: server, database, profile kind, query and the visible columns (name "|" type
// name CR LF), joined by character 2. lastSource is shortened as it is kept: a leading "Set RowCount " line and a
// trailing CR LF go.
QString ShortenedSource(const QString &lastSource);
QString WizardParams(const QString &server, const QString &database, const QString &profile,
                     const QString &source, const QList<FieldDef> &fields, const TypeNameOf &typeName);

// One SELECT per non-empty line of tab-separated text, joined by "Union all"; "" for text of fewer than 3
// characters. Fields are quoted literals named f1, f2, ...; Oracle lines end with " FROM Dual". The command
// library's pane joins them by "Union".
QString MakeUnionSelect(const QString &selected, bool oracle, bool library = false);

// The template once per row with [Name] and [&Name] placeholders replaced by the row's values (quotes doubled,
// NULL as NULL), each copy followed by an empty line. error gets the placeholder name that names no field. With
// literals.anyProfile (the command library's pane) "&" is no mark and dates are adapted on every server.
QString FillTemplate(const QString &templ, RowSource &rows, const QList<qint64> &rowList, bool oracle,
                     LiteralContext &literals, QString *error);

} // namespace grid
