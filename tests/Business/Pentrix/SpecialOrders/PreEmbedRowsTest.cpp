#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace pre_embed;

SPreEmbedRecord RowOrder(const char* code, char market = '1', const char* stktype = "0")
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
    const auto a = book.Append(RowOrder("600000"));
    const auto b = book.Append(RowOrder("000001"));
    const auto c = book.Append(RowOrder("600000"));
    EXPECT_EQ(FilterRows(book, "600000"), (std::vector<std::uint64_t>{a, c}));
    EXPECT_EQ(FilterRows(book, kShowAll), (std::vector<std::uint64_t>{a, b, c}));
    EXPECT_TRUE(FilterRows(book, "300001").empty());
    EXPECT_EQ(FilterCodes(book), (std::vector<std::string>{"600000", "000001"}));
}

// Codes as a book file may hold them: bytes left after the terminating zero, a field filled to
// its last byte without one, a code in Chinese characters. Each counts once, by the text it shows,
// in the order the book first holds it, and the filter finds its records.
TEST(PreEmbedRows, CodesOfEveryStoredFormComeOnceAndFilter)
{
    TempFolder temp;
    CPreEmbedBook book(temp.Path());
    SPreEmbedRecord trailing = RowOrder("600000");
    trailing.stkcode[7] = 'x';  // after the zero: not part of the code
    SPreEmbedRecord trailingHigh = RowOrder("600000");
    trailingHigh.stkcode[7] = '\xD6';  // nor a byte of a Chinese character there
    SPreEmbedRecord full = RowOrder("");
    std::memcpy(full.stkcode, "123456789", sizeof full.stkcode);  // nine bytes, no zero
    const auto a = book.Append(RowOrder("600000"));
    const auto b = book.Append(RowOrder("浦发"));
    const auto c = book.Append(trailing);
    const auto d = book.Append(full);
    const auto e = book.Append(RowOrder("12345678"));
    const auto f = book.Append(RowOrder("浦发"));
    const auto g = book.Append(RowOrder(""));
    (void)book.Append(RowOrder(""));
    const auto h = book.Append(trailingHigh);
    EXPECT_EQ(FilterCodes(book), (std::vector<std::string>{"600000", "浦发", "123456789", "12345678", ""}));
    EXPECT_EQ(FilterRows(book, "600000"), (std::vector<std::uint64_t>{a, c, h}));
    EXPECT_EQ(FilterRows(book, "浦发"), (std::vector<std::uint64_t>{b, f}));
    EXPECT_EQ(FilterRows(book, "123456789"), (std::vector<std::uint64_t>{d}));
    EXPECT_EQ(FilterRows(book, "12345678"), (std::vector<std::uint64_t>{e}));
    EXPECT_EQ(FilterRows(book, "").front(), g);

    // Thousands of codes, each twice: every one once, in the book's order.
    CPreEmbedBook many(temp.Path());
    std::vector<std::string> codes;
    for (int i = 0; i < 3'000; ++i)
        codes.push_back(std::to_string(100000 + i * 7));
    for (int round = 0; round < 2; ++round)
        for (const std::string& code : codes)
            (void)many.Append(RowOrder(code.c_str()));
    EXPECT_EQ(FilterCodes(many), codes);
}

TEST(PreEmbedRows, CellTexts)
{
    SPreEmbedRecord r = RowOrder("600000", 'B', "G");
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
    EXPECT_EQ(CellText(RowOrder("1", '5', "7"), 7, "%.2f"), "股");
    EXPECT_EQ(CellText(RowOrder("1", '5', "7"), 9, "%.2f"), "");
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
