#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace pre_embed;

SPreEmbedRecord Order(const char* code, char market = '1', const char* stktype = "0")
{
    SPreEmbedRecord r;
    r.market = market;
    SetText(r.stkcode, code);
    SetText(r.stktype, stktype);
    return r;
}

TEST(PreEmbedRows, FilterShowsOneCodeOrAllAndCodesComeOnce)
{
    TempFolder temp;
    CPreEmbedBook book(temp.Path());
    const auto a = book.Append(Order("600000"));
    const auto b = book.Append(Order("000001"));
    const auto c = book.Append(Order("600000"));
    EXPECT_EQ(FilterRows(book, "600000"), (std::vector<std::uint64_t>{a, c}));
    EXPECT_EQ(FilterRows(book, kShowAll), (std::vector<std::uint64_t>{a, b, c}));
    EXPECT_TRUE(FilterRows(book, "300001").empty());
    EXPECT_EQ(FilterCodes(book), (std::vector<std::string>{"600000", "000001"}));
}

TEST(PreEmbedRows, CellTexts)
{
    SPreEmbedRecord r = Order("600000", 'B', "G");
    r.orderdate = 20261215;
    r.buyflag = 1;
    SetText(r.ordertype, "r");
    r.price = 10.5;
    r.qty = 300;
    SetText(r.secuid, "A123");
    const std::vector<std::string> expected = {"20261215", "买入", "600000", "",     "五档即成转限",
                                               "10.50",    "300",  "张",     "A123", "京A股东"};
    for (int column = 0; column < kColumnCount; ++column)
        EXPECT_EQ(CellText(r, column, "%.2f"), expected[static_cast<std::size_t>(column)]) << column;
    EXPECT_EQ(CellText(Order("1", '5', "7"), 7, "%.2f"), "股");
    EXPECT_EQ(CellText(Order("1", '5', "7"), 9, "%.2f"), "");
    EXPECT_EQ(CellText(r, 10, "%.2f"), "");

    struct Case {
        const char* code;
        const char* name;
    };
    for (const Case& c :
         {Case{"B", "限价委托"}, Case{"S", "限价委托"}, Case{"f", "对方最优价格"}, Case{"g", "本方最优价格"},
          Case{"c", "即时成交剩余撤销"}, Case{"i", "五档即成剩撤"}, Case{"j", "全额成交或撤销"},
          Case{"q", "五档即成转限"}, Case{"b ", ""}, Case{"A", ""}, Case{"", ""}})
        EXPECT_EQ(OrderTypeName(c.code), c.name) << c.code;
}

TEST(PreEmbedRows, DeleteQuestionNamesTheSingleRowByItsListNumber)
{
    EXPECT_EQ(DeleteQuestion({}, 3), std::nullopt);
    EXPECT_EQ(DeleteQuestion({0, 1, 2}, 3), "您确定要删除所有预埋单吗?");
    EXPECT_EQ(DeleteQuestion({0, 2}, 3), "您确定要删除这些预埋单吗?");
    EXPECT_EQ(DeleteQuestion({1}, 3), "您确定要删除第2个预埋单吗?");
    EXPECT_EQ(DeleteQuestion({0}, 1), "您确定要删除所有预埋单吗?");
}

}  // namespace
