// Rich lists ("mList" lines, the rich list control taken from the page window's list array) and list boxes
// ("List" lines, added to the window by name), and the list tail that they and the combo boxes share:
// place the control, fonts, colours, width and height, the caption label, the items of LIST= and the
// selection of INDEX=, the registry entry and the running position.
#pragma once
#include "controls/ucListBox.h"
#include "wizard/pages/PageBuilder.h"

#include <QListWidget>

namespace orvane::pages {

// Heights in twips the controls have before a line sizes them: the rich list as the window designs it, the
// list box as the window adds it (2.033 rows of its font; HEIGHT= n makes it n rows).
inline constexpr double kRichListHeight = 1230;
inline constexpr double kListBoxHeight = 450;

void BuildRichList(PageLine &line);
void BuildListBox(PageLine &line);
// Continues a list-type line whose control was just added to the page (index into page.controls). Rich lists
// register as "MLIS", list boxes and combo boxes as "COMB".
void ListTail(PageLine &line, qsizetype control);

// A list box of a page: its value is the selected item's text, its index that item's from 0 (-1 none).
class PageListBox : public QListWidget {
    Q_OBJECT
public:
    explicit PageListBox(const PageControl &control, QWidget *parent = nullptr);
    QString value() const;
    int listIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }
};

// A rich list of a page. Its value is the list's value (the marked items, or the current item), its index the
// current row less one and its item the current row's text. A double click on a list whose tag is "(" + name
// raises the page event "DBL_" + name.
class PageRichList : public ucListBox {
    Q_OBJECT
public:
    explicit PageRichList(const PageControl &control, QWidget *parent = nullptr);
    QString value() const { return getValue(); }
    int listIndex() const { return ListIndex() - 1; }
    QString listItem() const { return List(ListIndex()); }

signals:
    void pageEvent(const QString &name);
};

} // namespace orvane::pages
