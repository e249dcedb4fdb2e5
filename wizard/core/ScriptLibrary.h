// The script library LibCode.txt: header lines of "+" titles, then a body of items, each a label line
// "{NAME}" followed by its script text up to the next line that begins with "{".
#pragma once
#include <QString>

namespace orvane {

class ScriptLibrary {
public:
    // What a look-up read: the body up to and including the item's label line (the whole body when the
    // item is not there) and the item's text.
    struct Item {
        bool found = false;
        QString bodyRead;
        QString code;
    };

    // LibCode.txt in the library's folder.
    static QString DefaultPath();
    // A missing or unreadable file finds nothing.
    static Item Find(const QString &path, const QString &label);
    // Header lines and the body as the workshop keeps them: body lines trimmed, label lines made
    // "{" + upper-case label + "}"; lines inside a "[[ … ]]" literal are kept as they stand.
    static void Split(const QString &text, QString &header, QString &body);
    // Writes header and body as the new library, whole and atomically: a failed save keeps the old file and
    // gives the reason in *error.
    static bool Save(const QString &path, const QString &header, const QString &body, QString *error);
};

} // namespace orvane
