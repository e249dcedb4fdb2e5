// The schema map's query builder on texts: the SELECT statement written from the chosen fields, the selected
// links and the texts of parameter boxes, with table aliases and column order asked through callbacks.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace virmont::query {

// Stands for the point between an owner and a table while the texts are built.
inline constexpr QChar kOwnerMark = QChar(2);

// The endpoint with its first "." turned into the owner mark when it holds a later "." too.
QString MarkOwnerDot(const QString &endpoint);
// A condition without its leading " AND" or " OR" (the blank after the word stays).
QString DropLeadingAndOr(const QString &condition);
// The table list ("," after each) with each table that has a permanent alias given as its alias line
// ("Orders=o"; an owner-qualified table keeps its owner: "dbo.Orders=o").
QString AliasPromptText(const QString &tables, const QString &tableAliases);
// Replaces the table `name` by `alias` where "name." starts an item of the text (at its start or after one of
// CR, LF, ",", blank, "=", ">", "<", "(", "["), and " owner.table." written with a real dot.
void ApplyAlias(const QString &name, const QString &alias, QString &text);
// Adds the endpoint's table to the list ("," after each) when it is missing.
void AddQueryTable(const QString &endpoint, QString &tables);
// Lines longer than 50 characters broken after their commas from the 30th character on; texts under 60
// characters stay as they are.
QString WrapQueryLines(const QString &text);

struct QueryBox {
    QString title;
    QString list; // selected items, each followed by CR LF
    bool visible = true;
};

struct QueryLink {
    QString start;
    QString end;
    bool selected = false;
};

// The dialogs of one run. Each answers as its window does.
struct QueryDialogs {
    std::function<QString(const QString &items)> aliasPrompt;    // parameter prompt; "" on Cancel
    std::function<QString(const QString &items)> columnPicker;   // list picker; "" on Cancel
    std::function<bool(const QString &question)> keepAlias;      // OK of "Make new Table Alias as permanent?"
    std::function<void(const QString &tableAliases)> storeAliases;
};

struct QueryInput {
    QList<QueryBox> boxes;
    QList<QueryLink> links;
    QStringList paramTexts; // by parameter box index
};

struct QueryResult {
    enum Status { NoTables, NoFields, Cancelled, Built } status = NoTables;
    QString statement;
};

// Offers each table that got a new alias in the answer for keeping; kept lines (without owner) go to
// `tableAliases`, which is stored at once. Empty aliases are not offered.
void OfferPermanentAliases(const QString &prompt, const QString &answer, QString &tableAliases,
                           const QueryDialogs &dialogs);

// One run of "Select". `tableAliases` may grow by aliases the user keeps.
QueryResult BuildSelect(const QueryInput &input, QString &tableAliases, const QueryDialogs &dialogs);

} // namespace virmont::query
