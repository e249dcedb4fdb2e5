/*
 * Builds the editor's colour tables. BuiltIn picks the light or dark palette for a build.
 * ApplyDefFile lays the entries of a ColorSch.def text over those tables. LoadColourScheme starts
 * from the built-in palette and reads the file only for the Workbench build with the setting USER.
 */
#include "controls/editor/ColourScheme.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScheme, "talvo.editor.scheme")

namespace editor {


ColourScheme ColourScheme::BuiltIn(int scheme, ControlBuild build)
{
    ColourScheme s;
    // The HelpViewer build always uses the light palette, even when scheme 2 is asked for.
    const bool dark = scheme == 2 && build != ControlBuild::HelpViewer;
    if (!dark) {
        s.text = {0x000000, 0xFF0000, 0xFF00FF, 0x0000FF, 0x808000, 0x008000,
                  0x808000, 0x808080, 0x800000, 0x008080, 0x000080};
        s.back = {0xFFFFFF, 0xC0FFFF, 0x000000, 0x80000016, 0x80C0FF, 0x0080FF, 0xC0C0C0, 0xE6FFD2, 0x00FF00};
    } else {
        s.text = {0xFFFFFF, 0xFFFF00, 0xFCAFFC, 0x396BFF, 0xB0B000, 0x00FF00,
                  0xB0B000, 0x808080, 0xFF0000, 0x008080, 0x000080};
        s.back = {0x000000, 0x755555, 0xFFFFFF, 0x80000016, 0xFF8080, 0xFF0000, 0x757565, 0xFF80FF, 0x00FF00};
        // These two builds differ from the other dark palettes only in background entries 1 and 6.
        if (build == ControlBuild::CommandLibrary || build == ControlBuild::SchemeEditor) {
            s.back[1] = 0x353535;
            s.back[6] = 0xC0C0C0;
        }
    }
    return s;
}

void ColourScheme::ApplyDefFile(const QString &fileText)
{
    // A text of 50 characters or fewer is ignored completely, so a twelve-character file leaves
    // the built-in scheme.
    if (fileText.size() <= 50)
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype eol = fileText.indexOf(QStringLiteral("\r\n"), from);
        if (eol < 0)
            break; // a last line without CR LF is not read
        const QString line = vb::Trim(fileText.mid(from, eol - from));
        from = eol + 2;
        // Lines of two characters or fewer carry no colour number and are skipped.
        if (line.size() <= 2)
            continue;
        const QChar digit = line.at(0);
        if (digit < u'0' || digit > u'9') {
            qCDebug(lcScheme) << "skipped scheme line without an entry digit:" << line;
            continue;
        }
        const int entry = digit.digitValue();
        // Example: "10255" is entry 1, text colour 255; "0116777215" is entry 0, background
        // 16777215. Any second character other than '1' means a text colour.
        const bool background = line.at(1) == u'1';
        bool ok = false;
        const qlonglong value = vb::Trim(line.mid(2)).toLongLong(&ok);
        // Both signed and unsigned 32-bit forms are accepted; through quint32, -1 becomes
        // 0xFFFFFFFF.
        if (!ok || value < -2147483648LL || value > 4294967295LL) {
            qCDebug(lcScheme) << "skipped scheme line without a colour number:" << line;
            continue;
        }
        const forms::Color colour = forms::Color(quint32(value));
        // A text entry past the end of the table is dropped without a message.
        if (background)
            back[size_t(entry)] = colour;
        else if (entry < int(text.size()))
            text[size_t(entry)] = colour;
    }
}

ColourScheme LoadColourScheme(int scheme, ControlBuild build, const QString &colorSchemeSetting)
{
    ColourScheme s = ColourScheme::BuiltIn(scheme, build);
    // The dark scheme 2 never reads the file, whatever the setting.
    if (scheme != 2 && build == ControlBuild::Workbench && colorSchemeSetting == QLatin1String("USER"))
        s.ApplyDefFile(textfiles::GetFileText(ProgramFolder::file(QStringLiteral("\\ColorSch.def"))));
    return s;
}

} // namespace editor
