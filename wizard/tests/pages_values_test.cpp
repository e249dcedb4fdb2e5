// Recorded page values: the store's records, the value a script reads and the list members of combos.
#include "wizard/pages/PageValues.h"

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

const QChar C6(6), C10(10), C11(11);

TEST(PageValues, RecordsPerPage)
{
    QString store;
    p::StorePageValues(store, 1, p::EncodePageValue("TEXT", "A", "Ann") + p::EncodePageValue("CHEC", "C", "1"));
    p::StorePageValues(store, 2, p::EncodePageValue("TEXT", "B", "x<(2|y"));
    p::StorePageValues(store, 3, QString()); // nothing recorded
    EXPECT_EQ(store, "<(1|TEXT.A=Ann" + QString(C6) + "CHEC.C=1" + C6 + "<(2|TEXT.B=x" + C6);

    const auto one = p::PageValues(store, 1);
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[1].typeCode, "CHEC");
    EXPECT_EQ(one[1].name, "C");
    EXPECT_EQ(one[1].value, "1");
    EXPECT_TRUE(p::PageValues(store, 3).isEmpty());

    p::CutPageValues(store, 1);
    EXPECT_EQ(store, "<(2|TEXT.B=x" + QString(C6));
    p::CutPageValues(store, 2);
    EXPECT_EQ(store, "");
}

TEST(PageValues, LookUp)
{
    const QString store = "<(1|TEXT.A=Ann" + QString(C6) + "CHEC.C=1" + C6 + "RADI.R=False" + C6 + "COMB.K=Blue" + C11
                          + "2" + C6 + "MLIS.L=v1" + C11 + "4" + C10 + "Item five" + C6 + "TEXT.E=";
    QString value, item;
    int index = -1;
    ASSERT_TRUE(p::LookupPageValue(store, "a", value, index, item));
    EXPECT_EQ(value, "Ann");
    ASSERT_TRUE(p::LookupPageValue(store, "C", value, index, item));
    EXPECT_EQ(value, "True");
    ASSERT_TRUE(p::LookupPageValue(store, "R", value, index, item));
    EXPECT_EQ(value, "False");
    ASSERT_TRUE(p::LookupPageValue(store, "K", value, index, item));
    EXPECT_EQ(value, "Blue");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(item, "Blue");
    ASSERT_TRUE(p::LookupPageValue(store, "L", value, index, item));
    EXPECT_EQ(value, "v1");
    EXPECT_EQ(index, 4);
    EXPECT_EQ(item, "Item five");
    ASSERT_TRUE(p::LookupPageValue(store, "E", value, index, item));
    EXPECT_EQ(value, ""); // no closing character 6
    EXPECT_FALSE(p::LookupPageValue(store, "Z", value, index, item));
    // An entry disabled by a page shown again under the same name no longer matches.
    EXPECT_FALSE(p::LookupPageValue("<(1|TEXT." + QString(QChar(5)) + "A=x" + C6, "A", value, index, item));
}

} // namespace
