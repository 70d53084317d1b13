#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"

#include "Common/Utility/ZeroByte.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pre_embed {

namespace {

constexpr std::array<const char*, kColumnCount> kTitles = {"埋单日期", "操作",     "证券代码", "证券名称", "报价方式",
                                                           "价格",     "交易数量", "交易单位", "股东代码", "帐号类型"};

std::string AccountKind(char market)
{
    switch (market) {
    case '0': return "深A股东";
    case '1': return "沪A股东";
    case '2': return "深B股东";
    case '3': return "沪B股东";
    case 'B': return "京A股东";
    default: return "";
    }
}

// A security code field as it is stored, up to its terminating zero.
std::string_view StoredCode(const SPreEmbedRecord& record)
{
    return {record.stkcode, strnlen(record.stkcode, sizeof record.stkcode)};
}

bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The short codes seen, each as the number of its bytes (zero the empty code): an open-addressed
// table kept at most half full, so a lookup is a multiplication and a probe or two.
class CShortCodeSet {
public:
    // True when the key was not in the set yet.
    bool Insert(std::uint64_t key)
    {
        if (key == 0)
            return !std::exchange(m_empty, true);
        std::size_t at = Home(key, m_slots.size());
        for (; m_slots[at] != 0; at = (at + 1) & (m_slots.size() - 1))
            if (m_slots[at] == key)
                return false;
        m_slots[at] = key;
        if (++m_count * 2 > m_slots.size())
            Grow();
        return true;
    }

private:
    static std::size_t Home(std::uint64_t key, std::size_t size)
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (size - 1);
    }
    void Grow()
    {
        std::vector<std::uint64_t> grown(m_slots.size() * 2, 0);
        for (const std::uint64_t key : m_slots) {
            if (key == 0)
                continue;
            std::size_t at = Home(key, grown.size());
            while (grown[at] != 0)
                at = (at + 1) & (grown.size() - 1);
            grown[at] = key;
        }
        m_slots = std::move(grown);
    }

    std::vector<std::uint64_t> m_slots = std::vector<std::uint64_t>(1024, 0);
    std::size_t m_count = 0;
    bool m_empty = false;
};

// The security code field as one short-code key: its bytes up to the terminating zero, when
// they are at most eight ASCII bytes, read as one little-endian number (zero the empty code).
// Nothing otherwise. One load of the field's first eight bytes: no length scan or copy per
// record.
std::optional<std::uint64_t> ShortCodeKey(const SPreEmbedRecord& record)
{
    static_assert(sizeof record.stkcode == 9, "eight bytes and the terminating zero");
    std::uint64_t word = 0;
    std::memcpy(&word, record.stkcode, sizeof word);
    const std::uint64_t zeros = zero_byte::Marks(word);
    if (zeros == 0) {
        if (record.stkcode[8] != 0)
            return std::nullopt;  // nine bytes: not a short code
    } else {
        const std::size_t length = zero_byte::BytesBefore(zeros);
        word = length == 0 ? 0 : word & (~0ULL >> (64 - 8 * length));
    }
    if ((word & zero_byte::kHighBits) != 0)
        return std::nullopt;
    return word;
}

std::string Formatted(const std::string& format, double value)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format.empty() ? "%.3f" : format.c_str(), value);
    return text.data();
}

}  // namespace

bool IsBondType(std::string_view stktype)
{
    return stktype.size() == 1 && std::string_view("123689ABCDHKejklnt").find(stktype[0]) != std::string_view::npos;
}

std::string OrderTypeName(std::string_view code)
{
    if (code.size() != 1)
        return "";
    switch (code[0]) {
    case 'B':
    case 'S': return "限价委托";
    case 'a':
    case 'f': return "对方最优价格";
    case 'b':
    case 'g': return "本方最优价格";
    case 'c':
    case 'h': return "即时成交剩余撤销";
    case 'd':
    case 'i': return "五档即成剩撤";
    case 'e':
    case 'j': return "全额成交或撤销";
    case 'q':
    case 'r': return "五档即成转限";
    default: return "";
    }
}

std::vector<std::uint64_t> FilterRows(const CPreEmbedBook& book, const std::string& filter)
{
    const bool all = QString::fromStdString(filter).compare(QString::fromUtf8(kShowAll), Qt::CaseInsensitive) == 0;
    // An ASCII code is stored as it is shown, and a stored code with any other byte never shows
    // as ASCII: such a filter is compared with the stored bytes, without converting each record.
    const bool ascii = IsAscii(filter);
    std::vector<std::uint64_t> rows;
    rows.reserve(all ? book.Entries().size() : 0);
    for (const CPreEmbedBook::Entry& entry : book.Entries())
        if (all || (ascii ? StoredCode(entry.record) == filter : Text(entry.record.stkcode) == filter))
            rows.push_back(entry.id);
    return rows;
}

std::vector<std::string> FilterCodes(const CPreEmbedBook& book)
{
    // A book holds thousands of records of a few hundred codes: each is looked up once in a set.
    // An ASCII code of up to eight bytes (every listed code) is its own text and is looked up as
    // one number; any other is converted first. The two kinds never show the same text.
    std::vector<std::string> codes;
    CShortCodeSet seenShort;
    std::unordered_set<std::string> seenOther;
    for (const CPreEmbedBook::Entry& entry : book.Entries()) {
        if (const std::optional<std::uint64_t> key = ShortCodeKey(entry.record)) {
            if (seenShort.Insert(*key))
                codes.emplace_back(StoredCode(entry.record));
            continue;
        }
        std::string code = Text(entry.record.stkcode);
        if (seenOther.insert(code).second)
            codes.push_back(std::move(code));
    }
    return codes;
}

std::string CellText(const SPreEmbedRecord& record, int column, const std::string& priceFormat)
{
    switch (column) {
    case 0: return std::to_string(record.orderdate);
    case 1: return record.buyflag != 0 ? "买入" : "卖出";
    case 2: return Text(record.stkcode);
    case 3: return Text(record.stkname);
    case 4: return OrderTypeName(Text(record.ordertype));
    case 5: return Formatted(priceFormat, record.price);
    case 6: return std::to_string(record.qty);
    case 7: return IsBondType(Text(record.stktype)) || Text(record.stktype) == "G" ? "张" : "股";
    case 8: return Text(record.secuid);
    case 9: return AccountKind(record.market);
    default: return "";
    }
}

std::string ColumnTitle(int column)
{
    return column >= 0 && column < kColumnCount ? kTitles[static_cast<std::size_t>(column)] : "";
}

std::optional<std::string> DeleteQuestion(const std::vector<int>& checkedRows, int rowCount)
{
    if (checkedRows.empty())
        return std::nullopt;
    if (static_cast<int>(checkedRows.size()) == rowCount)
        return "您确定要删除所有预埋单吗?";
    if (checkedRows.size() > 1)
        return "您确定要删除这些预埋单吗?";
    return "您确定要删除第" + std::to_string(checkedRows.back() + 1) + "个预埋单吗?";
}

}  // namespace pre_embed
