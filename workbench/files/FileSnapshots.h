// Directory snapshot files: the walker's timed listing made relative to its root, the proposed file name, and
// what changed since a saved snapshot.
#pragma once
#include <QDate>
#include <QString>

// The snapshot text of a mode-1 listing of root (a path ending in "/"): every occurrence of root becomes "/",
// directory lines keep only their indentation.
QString SnapshotText(const QString &listing, const QString &root);

// "ddMM" & the folder with every "/" made "_" & ".snq", with "_." made "." (so "/" gives "ddMM.snq").
QString DefaultSnapshotName(const QDate &today, const QString &folder);

// The lines of now (a snapshot text of root) that the old snapshot does not hold, as full paths again, each
// ended by CRLF. Each old line of more than 8 characters takes away one equal line of now.
QString SnapshotChanges(const QString &oldText, const QString &now, const QString &root);
