// "Print Info": the links of every table box of the schema map as a text for the look-up window.
#pragma once
#include <QString>
#include <QStringList>

namespace virmont {

class MapLinkTable;

// For each title: CR LF, "::", the title, CR LF, then its outgoing links ("   start --> end") and its incoming
// ones ("     end <-- start"). A link belongs to a box when the text before its endpoint's last "." is the title;
// a link of a box to itself is listed as outgoing only.
QString PrintInfoReport(const QStringList &titles, const MapLinkTable &links);

} // namespace virmont
