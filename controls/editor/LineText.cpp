#include "controls/editor/LineText.h"

#include "controls/editor/ColourMarks.h"
#include "platform/text/TextHelpers.h"

namespace editor {

QString GetLineText(const LineStore &store, const EditorState &st, int line, bool forAnalysis)
{
    using namespace vb;
    if (!store.isLine(line))
        return QString();
    QString s = store.text(line);
    if (forAnalysis) {
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    } else if (st.FindSkipComments != 0) {
        if (store.state(line) == 39) {
            const int p = InStr(s, QStringLiteral("*/"));
            s = p > 0 ? Mid(s, p) : QString();
        }
        int p = InStr(s, ClassMark(4) + QStringLiteral("--"));
        if (p == 0)
            p = InStr(s, ClassMark(6) + QStringLiteral("/*"));
        if (p > 0)
            s = Left(s, p - 1);
    }
    // Marks of both kinds in one pass (removing class marks first would join a Chr(5) of the text with the "~#"
    // after it). For analysis, the first end mark directly followed by a blank is wanted too.
    std::vector<qsizetype> ends;
    s = StripMarks(s, forAnalysis ? &ends : nullptr);
    if (forAnalysis) {
        for (qsizetype q : ends) {
            if (q < s.size() && s.at(q) == u' ') {
                if (!s.left(q).contains(QLatin1Char(',')))
                    s[q] = QLatin1Char('=');
                break;
            }
        }
    }
    if (forAnalysis) {
        s.replace(QStringLiteral("distinct "), QStringLiteral("distinct="), Qt::CaseInsensitive);
        s.replace(QStringLiteral(" into "), QStringLiteral(" into="), Qt::CaseInsensitive);
    }
    return s;
}

} // namespace editor
