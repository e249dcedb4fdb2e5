// Rich lists ("mList" lines, the rich list control taken from the page window's list array) and list boxes
// ("List" lines, added to the window by name), and the list tail that they and the combo boxes share:
// place the control, fonts, colours, width and height, the caption label, the items of LIST= and the
// selection of INDEX=, the registry entry and the running position.
#pragma once
#include "controls/ucListBox.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageValues.h"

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

// A list box of a page, filled from its line; its value is the selected item's text, its index that item's
// from 0 (-1 none), as a stock list widget reads.
class PageListBox : public QListWidget {
    Q_OBJECT
public:
    explicit PageListBox(const PageControl &control, QWidget *parent = nullptr);
};

// A rich list of a page, read through its port: its value is the list's value (the marked items, or the
// current item), its index the current row from 1 and its item a row's text. The page window turns a double
// click on a list whose tag is "(" + name into the page event "DBL_" + name.
class PageRichList : public ucListBox, public PageControlPort {
    Q_OBJECT
public:
    explicit PageRichList(const PageControl &control, QWidget *parent = nullptr);

    using ucListBox::List;
    using ucListBox::ListIndex;
    using ucListBox::Text;
    bool GetValue(QString &value) const override;
    bool ListIndex(int &index) const override;
    bool List(int index, QString &item) const override;
};

} // namespace orvane::pages
