/*
 * Lists, for each given title in order, the links whose start or end belongs to that box, read
 * from the link table by number; a box's outgoing lines all come before its incoming ones, and an
 * empty title list gives an empty text.
 */
#include "cmdlib/MapReport.h"

#include "cmdlib/MapLinks.h"

namespace virmont {

QString PrintInfoReport(const QStringList &titles, const MapLinkTable &links)
{
    const QString crlf = QStringLiteral("\r\n");
    QString report;
    for (const QString &t : titles) {
        QString outgoing, incoming;
        for (int k = 1; k <= links.LinkCount(); ++k) {
            const LinkRecord &r = links.Link(k);
            if (EndpointOfBox(r.sStart, t))
                outgoing += QStringLiteral("   ") + r.sStart + QStringLiteral(" --> ") + r.sEnd + crlf;
            else if (EndpointOfBox(r.sEnd, t))
                incoming += QStringLiteral("     ") + r.sEnd + QStringLiteral(" <-- ") + r.sStart + crlf;
        }
        report += crlf + QStringLiteral("::") + t + crlf + outgoing + incoming;
    }
    return report;
}

} // namespace virmont
