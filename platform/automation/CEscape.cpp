#include "platform/automation/CEscape.h"

namespace automation {

QString cEscape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        // A surrogate without its partner has no UTF-8 form: it travels as \uNNNN.
        if (c.isSurrogate()) {
            const bool paired = c.isHighSurrogate() ? i + 1 < s.size() && s.at(i + 1).isLowSurrogate()
                                                    : i > 0 && s.at(i - 1).isHighSurrogate();
            if (!paired) {
                out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
                continue;
            }
        }
        switch (u) {
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        default:
            // Example: ESC (0x1b) becomes "\x1b" and DEL becomes "\x7f".
            if (u < 0x20 || u == 0x7f)
                out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString cUnescape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar n = s.at(++i);
        switch (n.unicode()) {
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case '0': out += QChar(0); break;
        case 'x':
        case 'u': {
            const int len = n == QLatin1Char('x') ? 2 : 4;
            bool ok = false;
            const uint v = s.mid(i + 1, len).toUInt(&ok, 16);
            // Too few digits left is checked by length. Example: "\x4" at the end of the text
            // yields "\x" here, and the "4" is copied on the next pass.
            if (ok && s.mid(i + 1, len).size() == len) {
                out += QChar(char16_t(v));
                i += len;
            } else {
                out += QLatin1Char('\\');
                out += n;
            }
            break;
        }
        default:
            out += QLatin1Char('\\');
            out += n;
        }
    }
    return out;
}

} // namespace automation
