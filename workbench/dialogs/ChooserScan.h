// The code-insertion chooser's reading of the editor text: the word at the caret, the statement position, a
// qualifier with its dot, the declared variables and the tables and procedures the text names, ordered by their
// distance from the caret. Window-free: the chooser's state goes in and comes out, catalogue look-ups go
// through callbacks, so every rule runs in a test without a connection.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace chooser {

// One opening of the chooser. Lists are CR LF separated lines; the scanner's catalogue lists are framed with a
// CR LF in front while the opening is built.
struct Fields {
    QString mText;
    qint64 mCaret = 0;        // characters before the caret
    QString mTables;
    QString mProcs;
    bool mOracle = false;
    bool mHtml = false;
    QString mVarList;
    QString mVarCopy;
    QString mPrefix;
    int mAtWord = 0;
    QString mQualifier;
    QString mQualUpper;
    QString mMember;
    int mContext = 0;         // 0 none, 1 table position, 2 procedure call, 100 qualifier resolved to a table
    int mPreset = 0;
    int mNoFrom = 0;
    QString mFoundTables;     // "ddd|name" lines
    QString mFoundProcs;
    QString mFirstProc;
    QString mTableFields;
    bool mAliasHit = false;
    QString mProcName;
    QString mPackItems;
    QString mSchema;
    QString mDetailItem;
    QString mDetailOverride;
    QString mResult;
};

// What the scanner reads besides the text: the dialect's function names, the profile's "InLine" item, and the
// field list of a table (names only, one a line; false when it cannot be read).
struct ScanContext {
    QString functions;
    QString inlineItem;
    std::function<bool(const QString &table, QString &fields)> fieldList;
};

// The word being completed at position pos (1-based, the character left of the caret). Sets mAtWord; moves
// mCaret to a qualifier's dot when the caret stands on the member behind it.
QString GetWordBeforeCaret(Fields &f, const QString &text, qint64 pos);

// Fills the outputs of the SQL-mode scan (prefix, context, qualifier, variables, found names, alias table).
void ScanSqlText(Fields &f, const ScanContext &ctx);

// Found-name lines ordered by distance, then by name: CR LF, then each name and CR LF. With setFirst the nearest
// name becomes mFirstProc.
QString SortByKey(Fields &f, const QString &found, bool setFirst);

// Reorders the main list (lines of the first category) for the typed prefix; packages is the Oracle package
// cache. Returns the new main list, or lines unchanged when nothing was promoted.
QString PromotePrefixMatches(Fields &f, const QString &lines, const QString &packages);

// The HTML template's parts: the text of its sections (kept in mTables), the tag list (mProcs) and the in-line
// snippets ("------------" line first, kept in mVarList). Nothing is set for an empty text.
void LoadHtmlTemplate(Fields &f, const QString &fileText);

// The HTML counterpart of the scan: the tag at the caret, its attributes and the matching tags go in front of
// mVarList and the tag list.
void ScanHtmlTag(Fields &f);

} // namespace chooser
