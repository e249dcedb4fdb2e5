// Searching a list of substrings in the files of the pane's file list: the items of the list, the files a list
// text names, the hit lines and the items found nowhere.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The items of a list text: every line, empty ones included, in order.
QStringList SearchItems(const QString &list);

// The full paths of the file lines of a list text (nesting by 3 blanks a level under directory lines "* ").
QStringList ListedFilePaths(const QString &curDir, const QString &listText);

// One line "item" & Tab & path & CRLF per item found in a file, files in order and items in list order; the
// search ignores case and reads each file once. pump runs after each file; a true *cancel stops the search.
QString SearchHits(const QStringList &items, const QStringList &files, const std::function<void()> &pump = {},
                   const bool *cancel = nullptr);

// CRLF & "/+\/+\/+\Not Found:/-\/-\/-\" & CRLF & the items of more than one character that report lacks, each
// with CRLF; "" when there are none.
QString NotFoundText(const QStringList &items, const QString &report);
