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
    // Class marks: the prefix and the character after it, in one pass (removing them one by one moved the rest
    // of a long line once per mark). The search goes on right after each mark, as it did.
    const QString &pre = MarkPrefix();
    if (qsizetype p = s.indexOf(pre); p >= 0) {
        QString out;
        out.reserve(s.size());
        qsizetype from = 0;
        for (; p >= 0; p = s.indexOf(pre, from)) {
            out += QStringView(s).mid(from, p - from);
            from = std::min(p + 3, s.size());
        }
        out += QStringView(s).mid(from);
        s = out;
    }
    if (forAnalysis) {
        const qsizetype q = s.indexOf(EndMark() + QLatin1Char(' '));
        if (q >= 0 && !s.left(q).contains(QLatin1Char(',')))
            s[q + 3] = QLatin1Char('=');
    }
    s.remove(EndMark());
    if (forAnalysis) {
        s.replace(QStringLiteral("distinct "), QStringLiteral("distinct="), Qt::CaseInsensitive);
        s.replace(QStringLiteral(" into "), QStringLiteral(" into="), Qt::CaseInsensitive);
    }
    return s;
}

} // namespace editor
