// The permanent table aliases of a schema map: section "::7." of the map file's check page. The line after the
// section's title is its caption; loading skips it and writing keeps it, so a loaded list saved back is the same
// list.
#pragma once
#include <QString>

namespace virmont {

// The check page beside a map file: "Map" before the extension becomes "Chk".
QString CheckPagePath(const QString &mapFile);
// The aliases of the page, one per line, each followed by CR LF; "" without a section.
QString LoadAliasSection(const QString &page);
// The page with the section's body replaced by `text`; the page unchanged without a section.
QString WriteAliasSection(const QString &page, const QString &text);
// Loads (text empty) or writes the section of the map file's check page; a missing page does nothing. Writing
// replaces the page atomically. Answers the loaded aliases.
QString SyncAliasSection(const QString &mapFile, const QString &text);

} // namespace virmont
