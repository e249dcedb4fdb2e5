// Recorded page values: the store's records, what a closing page reads from each control kind (arrays,
// numbered combos, rich lists, boxes on an editor element), what Previous puts back, the value a script
// reads and the list members of combos, and the page event's queue.
#include "wizard/pages/PageArrays.h"
#include "wizard/pages/PageEvents.h"
#include "wizard/pages/PageValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

const QString C6(QChar(6)), C10(QChar(10)), C11(QChar(11));

TEST(PageValues, RecordsPerPage)
{
    QString store;
    p::StorePageValues(store, 1, p::EncodePageValue("TEXT", "A", "Ann") + p::EncodePageValue("CHEC", "C", "1"));
    p::StorePageValues(store, 2, p::EncodePageValue("TEXT", "B", "x"));
    p::StorePageValues(store, 3, QString()); // nothing recorded
    EXPECT_EQ(store, "<(1|TEXT.A=Ann" + C6 + "CHEC.C=1" + C6 + "<(2|TEXT.B=x" + C6);

    const auto one = p::PageValues(store, 1);
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[1].typeCode, "CHEC");
    EXPECT_EQ(one[1].name, "C");
    EXPECT_EQ(one[1].value, "1");
    EXPECT_TRUE(p::PageValues(store, 3).isEmpty());

    p::CutPageValues(store, 1);
    EXPECT_EQ(store, "<(2|TEXT.B=x" + C6);
    p::CutPageValues(store, 2);
    EXPECT_EQ(store, "");
}

TEST(PageValues, AValueCannotOpenAPageMarker)
{
    QStringList warnings;
    const auto warn = [&](const QString &m) { warnings << m; };
    EXPECT_EQ(p::CheckPageValue("x<(2|y", warn), "x");
    EXPECT_EQ(warnings, QStringList{"x<(2|y contains wrong symbols '<(' "});
    EXPECT_EQ(p::CheckPageValue("a<b(c", warn), "a<b(c");
    EXPECT_EQ(warnings.size(), 1);
}

TEST(PageValues, LookUp)
{
    const QString store = "<(1|TEXT.A=Ann" + C6 + "CHEC.C=1" + C6 + "CHEC.G=2" + C6 + "RADI.R=False" + C6 + "COMB.K=Blue" + C11
                          + "2" + C6 + "MLIS.L=v1" + C11 + "4" + C10 + "Item five" + C6 + "TEXT.E=";
    struct Case {
        const char *name;
        const char *value;
        int index;    // -9: not a list
        const char *item;
    } cases[] = {
        {"a", "Ann", -9, ""},
        {"C", "True", -9, ""},
        {"G", "False", -9, ""}, // grey is not ticked
        {"R", "False", -9, ""},
        {"K", "Blue", 2, "Blue"},
        {"L", "v1", 4, "Item five"},
        {"E", "", -9, ""}, // no closing character 6
    };
    for (const Case &c : cases) {
        QString value, item;
        int index = -9;
        ASSERT_TRUE(p::LookupPageValue(store, c.name, value, index, item)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(item, c.item) << c.name;
    }
    QString value, item;
    int index = -1;
    EXPECT_FALSE(p::LookupPageValue(store, "Z", value, index, item));
    // An entry disabled by a page shown again under the same name no longer matches.
    EXPECT_FALSE(p::LookupPageValue("<(1|TEXT." + QString(QChar(5)) + "A=x" + C6, "A", value, index, item));
    // During a page event the page as it stands is read first, and the store still answers the rest.
    const QString now = "<(1|TEXT.A=Bea" + C6;
    ASSERT_TRUE(p::LookupPageValue(store, "A", value, index, item, now));
    EXPECT_EQ(value, "Bea");
    ASSERT_TRUE(p::LookupPageValue(store, "R", value, index, item, now));
    EXPECT_EQ(value, "False");
}

// A rich list as the values see it: its value, the selected row (from 1) and the rows.
class RichList : public p::PageControlPort {
public:
    QString value;
    int row = 0;
    QStringList rows;
    bool GetValue(QString &v) const override
    {
        v = value;
        return true;
    }
    bool ListIndex(int &i) const override
    {
        i = row;
        return true;
    }
    bool List(int i, QString &item) const override
    {
        if (i < 1 || i > rows.size())
            return false;
        item = rows.at(i - 1);
        return true;
    }
};

// The hidden box of a name whose text shows on an editor element.
class HiddenBox : public p::PageControlPort {
public:
    QString text;
    bool Text(QString &t) const override
    {
        t = text;
        return true;
    }
    bool SetText(const QString &t) override
    {
        text = t;
        return true;
    }
};

// A page window of real Qt controls, reached by name and by array element.
class Window : public p::PageControls {
public:
    QHash<QString, QWidget *> named;
    QHash<QString, QWidget *> elements;
    QHash<QString, p::PageControlPort *> ports; // kinds that are ports themselves
    QHash<QWidget *, std::shared_ptr<p::PageControlPort>> cache;
    p::PageControlPort *Control(const QString &name) override
    {
        return ports.contains(name) ? ports.value(name) : p::PortOf(named.value(name), cache);
    }
    p::PageControlPort *Element(const QString &array, int index) override
    {
        const QString key = array + QString::number(index);
        return ports.contains(key) ? ports.value(key) : p::PortOf(elements.value(key), cache);
    }
};

class PageControlsFixture : public ::testing::Test {
protected:
    Window window;
    QLineEdit text;
    HiddenBox hiddenBox;
    QPlainTextEdit editor;
    QCheckBox check, grey, arrayCheck;
    QRadioButton radio;
    QComboBox combo, numbered, eventCombo;
    RichList rich;
    QStringList warnings;

    void SetUp() override
    {
        window.named = {{"T", &text}, {"C", &check}, {"G", &grey}, {"R", &radio}, {"K", &combo}};
        window.elements = {{"tbx3", &editor}, {"achk5", &arrayCheck}, {"arCmb0", &numbered}, {"arCmb2", &eventCombo}};
        window.ports = {{"m_lst1", &rich}, {"M", &hiddenBox}};
        text.setText("Ann");
        editor.setPlainText("one\ntwo   ");
        check.setChecked(true);
        grey.setTristate(true);
        grey.setCheckState(Qt::PartiallyChecked);
        arrayCheck.setChecked(true);
        radio.setChecked(true);
        combo.addItems({"red", "green", "blue"});
        combo.setCurrentIndex(2);
        numbered.addItem("One", 1);
        numbered.addItem("Two", 7);
        numbered.setCurrentIndex(1);
        numbered.setToolTip(" "); // the mark of a numbered combo
        eventCombo.addItems({"x", "y"});
        eventCombo.setCurrentIndex(-1);
        rich.value = "v1";
        rich.row = 3;
        rich.rows = {"first", "second", "third"};
    }
    std::optional<QString> save(const QString &list)
    {
        return p::SavePageValues(list, window, "|M=3|", [this](const QString &m) { warnings << m; });
    }
};

TEST_F(PageControlsFixture, EveryKindIsRecordedInItsForm)
{
    const auto entries = save("TEXT.T|TEXT.M|CHEC.C|CHEC.G|CHEC.(A&5)|RADI.R|COMB.K|COMB.(N&0)|COMB.(E&2)|MLIS.(L&1)|FRAM.F|");
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, "TEXT.T=Ann" + C6
                            // the editor's text, trailing blanks gone, and a final CR LF for several lines
                            + "TEXT.M=one\r\ntwo\r\n" + C6 + "CHEC.C=1" + C6 + "CHEC.G=2" + C6 + "CHEC.A=1" + C6 + "RADI.R=True"
                            + C6 + "COMB.K=blue" + C11 + "2" + C6
                            + "COMB.N=7" + C11 + "1" + C6 // a numbered combo gives the selected item's data
                            + "COMB.E=" + C11 + "-1" + C6 + "MLIS.L=v1" + C11 + "2" + C10 + "third" + C6);
    EXPECT_EQ(hiddenBox.text, "one\r\ntwo\r\n") << "the hidden box of the name holds it";

    // What a script then reads, INDEX and ITEM included.
    QString store;
    p::StorePageValues(store, 1, *entries);
    QString value, item;
    int index = 0;
    ASSERT_TRUE(p::LookupPageValue(store, "N", value, index, item));
    EXPECT_EQ(value, "7");
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(p::LookupPageValue(store, "A", value, index, item));
    EXPECT_EQ(value, "True");
    ASSERT_TRUE(p::LookupPageValue(store, "L", value, index, item));
    EXPECT_EQ(value, "v1");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(item, "third");
}

// A value is read by its whole entry: what is typed into one box never reads as another control's value,
// whether it spells an entry's name or carries the character that ends an entry.
TEST_F(PageControlsFixture, TypedTextNeverReadsAsAnotherControl)
{
    QLineEdit other;
    window.named.insert("T2", &other);
    other.setText("real");
    rich.value = "x.T2=rich";
    rich.rows[2] = "y" + C6 + "TEXT.T2=item";
    struct Case {
        QString typed;
        QString readBack;
    } cases[] = {
        {"x.T2=evil", "x.T2=evil"},
        {"TEXT.T2=evil", "TEXT.T2=evil"},
        {"a" + C6 + "TEXT.T2=evil", "aTEXT.T2=evil"},
        {C6 + "TEXT.T2=evil" + C6, "TEXT.T2=evil"},
        {"=T2=", "=T2="},
    };
    for (const Case &c : cases) {
        text.setText(c.typed);
        const auto entries = save("TEXT.T|MLIS.(L&1)|TEXT.T2|");
        ASSERT_TRUE(entries);
        QString store;
        p::StorePageValues(store, 1, *entries);
        p::StorePageValues(store, 2, p::EncodePageValue("TEXT", "Q", c.typed));
        QString value, item;
        int index = 0;
        ASSERT_TRUE(p::LookupPageValue(store, "T2", value, index, item));
        EXPECT_EQ(value, "real") << c.typed.toStdString();
        ASSERT_TRUE(p::LookupPageValue(store, "T", value, index, item));
        EXPECT_EQ(value, c.readBack);
        // During a page event the page as it stands is read the same way.
        ASSERT_TRUE(p::LookupPageValue(QString(), "t2", value, index, item, "<(1|" + *entries));
        EXPECT_EQ(value, "real");
        ASSERT_TRUE(p::LookupPageValue(store, "L", value, index, item));
        EXPECT_EQ(value, "x.T2=rich");
        EXPECT_EQ(item, "yTEXT.T2=item");
        // What comes back after Previous is the box's own value too.
        const auto restored = p::PageValues(store, 1);
        ASSERT_EQ(restored.size(), 3);
        EXPECT_EQ(restored[2].name, "T2");
        EXPECT_EQ(restored[2].value, "real");
    }
}

TEST_F(PageControlsFixture, OneLineAndSingleLineEditorTexts)
{
    struct Case {
        const char *typed;
        QString kept;
    } cases[] = {
        {"single   ", "single"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\n", "a\r\n"},      // nothing after the first break: kept as it is
        {"a\nb\n", "a\r\nb\r\n"},
        {"", ""},
    };
    for (const Case &c : cases) {
        editor.setPlainText(c.typed);
        const auto entries = save("TEXT.M|");
        ASSERT_TRUE(entries) << c.typed;
        EXPECT_EQ(*entries, "TEXT.M=" + c.kept + C6) << c.typed;
    }
}

TEST_F(PageControlsFixture, AControlThatCannotBeReadAbandonsTheSaveButACombo)
{
    EXPECT_FALSE(save("TEXT.T|TEXT.NOSUCH|"));
    EXPECT_FALSE(save("CHEC.(A&9)|"));
    EXPECT_FALSE(save("CHEC.(A9)|")) << "no element index";
    EXPECT_FALSE(save("MLIS.(L&4)|"));
    const auto entries = save("COMB.NOSUCH|COMB.(Z&7)|TEXT.T|");
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, "COMB.NOSUCH=" + C11 + C6 + "COMB.Z=" + C11 + C6 + "TEXT.T=Ann" + C6);
    // Entries end at a "|" before the sixth character.
    EXPECT_EQ(*save("TEXT.T|X|TEXT.T|"), "TEXT.T=Ann" + C6);
    EXPECT_EQ(*save("TE|"), "");

    text.setText("a<(1|b");
    EXPECT_EQ(*save("TEXT.T|"), "TEXT.T=a" + C6);
    EXPECT_EQ(warnings, QStringList{"a<(1|b contains wrong symbols '<(' "});
}

TEST_F(PageControlsFixture, PreviousPutsTheValuesBack)
{
    text.clear();
    check.setChecked(false);
    radio.setChecked(false);
    combo.setCurrentIndex(0);
    const QString store = "<(1|TEXT.T=old" + C6 + "<(2|TEXT.T=Bea" + C6 + "CHEC.C=True" + C6 + "CHEC.G=0" + C6 + "RADI.R=1" + C6
                          + "COMB.K=blue" + C11 + "2" + C6 + "MLIS.L=v" + C11 + "0" + C6 + "TEXT.M=x" + C6;
    p::RestorePageValues(store, 2, window);
    EXPECT_EQ(text.text(), "Bea");
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(grey.checkState(), Qt::Unchecked);
    EXPECT_TRUE(radio.isChecked());
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(hiddenBox.text, "x");

    // A combo recorded without a selection gets the first item; one without character 11 stays.
    p::RestorePageValues("<(1|COMB.K=" + C11 + "-1" + C6, 1, window);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.setCurrentIndex(1);
    p::RestorePageValues("<(1|COMB.K=blue" + C6 + "COMB.NOSUCH=" + C11 + "1" + C6 + "TEXT.T=after" + C6, 1, window);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(text.text(), "after") << "a combo that fails does not stop the rest";

    // Any other control that refuses ends the restore there.
    p::RestorePageValues("<(1|TEXT.NOSUCH=x" + C6 + "TEXT.T=never" + C6, 1, window);
    EXPECT_EQ(text.text(), "after");
    p::RestorePageValues("<(1|CHEC.T=1" + C6 + "TEXT.T=never" + C6, 1, window);
    EXPECT_EQ(text.text(), "after") << "a text box has no check value";
}

TEST_F(PageControlsFixture, LongListsAndLongValues)
{
    const QString home = QString::fromUtf8("Дом 🏠");
    text.setText(home);
    QString list;
    for (int i = 0; i < 20000; ++i)
        list += "TEXT.T|";
    const auto entries = save(list);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 20000 * ("TEXT.T=" + home + C6).size());
    QString store;
    p::StorePageValues(store, 1, *entries);
    text.setText(QString(30000, QChar(u'ж')));
    p::StorePageValues(store, 2, *save("TEXT.T|"));
    p::RestorePageValues(store, 1, window);
    EXPECT_EQ(text.text(), home);
    QString value, item;
    int index = 0;
    ASSERT_TRUE(p::LookupPageValue(store, "T", value, index, item));
    EXPECT_EQ(value, home);
    p::CutPageValues(store, 1);
    ASSERT_TRUE(p::LookupPageValue(store, "T", value, index, item));
    EXPECT_EQ(value.size(), 30000);
}

TEST(PageArrays, ElementsLoadByIndexAndCountersRunOnAcrossPages)
{
    p::PageArrays window;
    EXPECT_TRUE(window.Has("arCmb", 0)) << "element 0 is in the design";
    EXPECT_TRUE(window.Load("arCmb", 5));
    EXPECT_TRUE(window.Load("arCmb", 2)) << "indexes need not be consecutive";
    EXPECT_FALSE(window.Load("arCmb", 5)) << "an element already present";
    EXPECT_FALSE(window.Load("arCmb", 0));
    EXPECT_TRUE(window.Load("achk", 5)) << "each array has its own elements";

    p::PageArrayCounters counters;
    p::PageArrays first;
    EXPECT_EQ(first.Take("arCmb", counters["arCmb"]), 0);
    EXPECT_EQ(first.Take("arCmb", counters["arCmb"]), 1);
    p::PageArrays second; // the next page's fresh window
    EXPECT_EQ(second.Take("arCmb", counters["arCmb"]), 2);
    EXPECT_TRUE(second.Has("arCmb", 2));
    EXPECT_FALSE(second.Has("arCmb", 1));
    second.Load("arCmb", 3);
    EXPECT_EQ(second.Take("arCmb", counters["arCmb"]), -1) << "loading an element that is there fails the line";
    EXPECT_EQ(counters["arCmb"], 3);
}

TEST(PageEventQueue, DoubleClicksWaitClicksAreDropped)
{
    QStringList ran, states;
    int saves = 0;
    p::PageEvents *self = nullptr;
    p::PageEvents events({[&]() -> std::optional<QString> { return "TEXT.A=" + QString::number(++saves) + C6; },
                          [] { return QStringLiteral("ASK"); },
                          [&](QString &statement) {
                              ran << statement;
                              EXPECT_TRUE(self->InPageEvent());
                              EXPECT_EQ(self->EventPageValues(), "<(1|TEXT.A=" + QString::number(saves) + C6);
                              if (ran.size() == 1) {
                                  // Events that arrive while this one runs.
                                  self->FormEvent("DBL_L1");
                                  self->FormEvent("B1");
                                  self->FormEvent("DBL_L2");
                                  self->FormEvent("B2");
                                  EXPECT_EQ(self->QueuedEvent(), "DBL_L2");
                              }
                          },
                          [&](bool on) { states << (on ? "on" : "off"); }});
    self = &events;
    events.FormEvent("B0");
    EXPECT_EQ(ran, (QStringList{"Call Form_Click(\"ASK\",\"B0\"):", "Call Form_Click(\"ASK\",\"DBL_L2\"):"}));
    EXPECT_FALSE(events.InPageEvent());
    EXPECT_EQ(states.last(), "off");
    EXPECT_EQ(saves, 2) << "each event reads the page anew";
    events.FormEvent("B3");
    EXPECT_EQ(ran.size(), 3) << "a later click runs";
}

} // namespace
