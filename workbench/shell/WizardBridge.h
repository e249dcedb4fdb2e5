// The bridge to the wizard library (LangObj, "Orvane.clsAction"): creating it, the command calls, the scripts the
// shell writes itself (the schema map of a database and the question for the library's folder), and the
// built-in texts.
#pragma once
#include "platform/data/Ado.h"

#include <QString>

namespace RURereza {

// Creates LangObj when it is empty and tells it the program folder. "" on success, else why it could not be
// created (the callers report it).
QString InitLangObject();

// LangObj.Command(text, LangCtx); an "Error: …" text when LangObj is missing or the call itself failed.
QString LangCommand(const QString &text);

// Lends connection to LangObj ("Set:") for the life of the loan and takes it back ("Reset:") on every way out;
// the library may hand back another handle in the argument, which connection then takes. Without LangObj nothing
// is lent.
class ConnectionLoan {
public:
    explicit ConnectionLoan(ado::Connection &connection);
    ~ConnectionLoan();
    ConnectionLoan(const ConnectionLoan &) = delete;
    ConnectionLoan &operator=(const ConnectionLoan &) = delete;

private:
    void call(const QString &word);
    ado::Connection &m_connection;
};

// The text of a double-quoted literal of a wizard script: every double quote doubled.
QString ScriptLiteral(const QString &text);
// A multi-line text as a script expression that holds it whatever it contains: a [[ ]] literal, or quoted lines
// joined by vbcrlf when the text holds "]]".
QString ScriptTextValue(const QString &text);

// The schema-map script for database on server asking for what; fileOption is ",File=" and the layout file, or "".
// Names are escaped for the literal or connection value they stand in, so none can change the script's shape.
QString SchemaMapScript(const QString &what, const QString &database, const QString &server,
                        const QString &fileOption, bool oracle);

// The ",File=" option of the map of database from the setting "NELGAR:DataBase=<database>," ("" when none).
QString SchemaMapFileOption(const QString &database);

// Asks the command library (through the wizard library) for the schema map of database on server; openName gets
// the object the user chose to open from the map, "" when none. For Oracle the explorer's connection (ConOra)
// is lent to the library for the run and taken back on every way out.
void ShowSchemaMap(const QString &what, const QString &database, const QString &server, QString &openName);

// The wizard library's program folder ($LvPath), asked once per run; the program folder while it cannot be asked.
QString GetLvPath();

// Makes folder the process's current directory; "" means GetLvPath() & "/UpDate". Failures are ignored.
void SetCurDir(const QString &folder);

// Shows the wizard list (Wizards/WizList.txt of the program folder) in the master-detail dialog, looking up "::".
// A missing list shows nothing; nothing is reported.
void ShowWizList();

// Built-in text number (1 to 18); "" otherwise.
QString GetScript(int number);

} // namespace RURereza
