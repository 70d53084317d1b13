/*
 * Answers name lookups and flag tests from two sources: constant tables in this file, scanned by
 * the static methods, and three member maps that others fill through the accessors. The const
 * methods hand out pointers into the maps' strings or a table's cells, and a miss yields a shared
 * empty literal instead of null. Flag names are searched under the key BsFlagKey builds, so the
 * map has to be filled under that same padded form. Order states are an ordinary dictionary lookup
 * under a fixed key.
 */
#include "Business/Corvana/Lookups/CManagerLookups.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/SafeString.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kEmpty = "";

struct SMarketName {
    char code;
    const char* name;
};

// The size must equal the number of rows: a spare row would have a null name under code '\0', and
// GetMarketName would assign that null to a string.
constexpr std::array<SMarketName, 11> kMarketNames{{
    {'0', "深圳A股"},
    {'1', "上海A股"},
    {'2', "深圳B股"},
    {'3', "上海B股"},
    {'5', "沪港通"},
    {'6', "三板A"},
    {'7', "三板B"},
    {'A', "非交易所债券"},
    {'B', "北京A股"},
    {'J', "开放式基金"},
    {'S', "深港通"},
}};

// Business flags that buy, as the server's two-character flags.
constexpr std::array<std::string_view, 26> kBuyBsFlags{
    "0B", "0R", "0D", "0J", "0T", "0a", "0b", "0c", "0d", "0e", "0q", "1E", "1G",
    "1I", "1O", "82", "1K", "1T", "1V", "1X", "1g", "1j", "03", "01", "0P", "3m",
};

// The order flags the session's own order count treats as buying and as selling.
constexpr std::array<std::string_view, 15> kBuyOrderFlags{
    "B", "0B", "d", "0d", "q", "0q", "a", "0a", "b", "0b", "c", "0c", "e", "0e", "3m",
};
// Letter flags stand both bare and zero-led because the order tests do not pad as IsBuyBsFlag
// does. A spare slot here would be an empty view, and an empty flag would then count as listed.
constexpr std::array<std::string_view, 15> kSellOrderFlags{
    "S", "0S", "i", "0i", "r", "0r", "f", "0f", "g", "0g", "h", "0h", "j", "0j", "3n",
};

template <std::size_t N> BOOL IsListed(const std::array<std::string_view, N>& list, std::string_view flag)
{
    return std::find(list.begin(), list.end(), flag) != list.end() ? TRUE : FALSE;
}

// The answer points into the map's own string, so it survives the map growing but not a change or
// removal of that entry.
const char* ValueOr(const CManagerLookups::TextMap& map, const char* key)
{
    if (key == nullptr)
        return kEmpty;
    const auto it = map.find(key);
    return it != map.end() ? it->second.c_str() : kEmpty;
}

}  // namespace

CManagerLookups::CManagerLookups() = default;
CManagerLookups::~CManagerLookups() = default;

BOOL CManagerLookups::GetMarketName(char market, std::string* name)
{
    for (const SMarketName& m : kMarketNames) {
        if (m.code == market) {
            if (name != nullptr)
                *name = m.name;
            return TRUE;
        }
    }
    return FALSE;
}

std::string CManagerLookups::GetCurrencyName(char currency)
{
    switch (currency) {
    case '0': return "人民币";
    case '1': return "港币";
    case '2': return "美元";
    default: return {};
    }
}

BOOL CManagerLookups::IsBuyBsFlag(const char* bsflag)
{
    if (bsflag == nullptr)
        return FALSE;
    // "B" becomes "0B" and is found; "S" becomes "0S" and is not. An empty flag is not padded and
    // matches nothing.
    std::string flag = bsflag;
    if (flag.size() == 1)
        flag.insert(0, 1, '0');
    return IsListed(kBuyBsFlags, flag);
}

std::string CManagerLookups::GetPriceFormat(int priceUnit)
{
    // The step is reckoned in single precision, where 10 thousandths come out a hair above
    // 0.01; so steps of 1 to 9 get three decimals and 10 upwards two.
    const float factor = 0.001f;
    const float step = static_cast<float>(priceUnit) * factor;
    return step < 0.01 ? "%.3f" : "%.2f";
}

BOOL CManagerLookups::IsBuyOrderFlag(const char* bsflag)
{
    return bsflag != nullptr ? IsListed(kBuyOrderFlags, bsflag) : FALSE;
}

BOOL CManagerLookups::IsSellOrderFlag(const char* bsflag)
{
    return bsflag != nullptr ? IsListed(kSellOrderFlags, bsflag) : FALSE;
}

std::string CManagerLookups::BsFlagKey(const char* bsflag)
{
    if (bsflag == nullptr)
        return {};
    // "%02s" pads a text with zeros in the Windows dialect of printf, which SafeFormat speaks.
    const std::size_t length = std::max<std::size_t>(std::strlen(bsflag), 2);
    // The width is a minimum, so "B" needs three bytes for "0B" and its terminator, while a
    // three-character flag gets four and is kept whole. The resize then cuts the terminator off; a
    // failed format leaves an empty key.
    std::string key(length + 1, '\0');
    const int written = SafeFormat(key.data(), static_cast<int>(key.size()), kSafeTruncate, "%02s", bsflag);
    key.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return key;
}

const char* CManagerLookups::GetBsFlagName(const char* bsflag) const
{
    if (bsflag == nullptr)
        return kEmpty;
    return ValueOr(m_flagNames, BsFlagKey(bsflag).c_str());
}

const char* CManagerLookups::GetMappedText(const char* key) const
{
    return ValueOr(m_codeNames, key);
}

const char* CManagerLookups::GetDictItemName(const char* dictKey, const char* subitem) const
{
    if (dictKey == nullptr || subitem == nullptr)
        return kEmpty;
    const auto it = m_dictionaries.find(dictKey);
    // A key may be present with no table behind it; that counts as an unknown dictionary.
    if (it == m_dictionaries.end() || !it->second)
        return kEmpty;
    const CTextTable& table = *it->second;
    // The title row is walked too: asking for the item "subitem" answers the title
    // "subitemname", as it always has.
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const char* item = table.GetValue(row, "subitem");
        if (item != nullptr && std::strcmp(item, subitem) == 0) {
            const char* name = table.GetValue(row, "subitemname");
            return name != nullptr ? name : kEmpty;
        }
    }
    return kEmpty;
}

std::string CManagerLookups::GetOrderStatusText(char status) const
{
    const char subitem[2] = {status, '\0'};
    // The text is copied into the returned string, so unlike GetDictItemName's answer it outlives
    // the table.
    return GetDictItemName(kOrderStatusDictKey, subitem);
}

void CManagerLookups::FreeDictionaries()
{
    // The temporary takes the tables and destroys them at the end of this statement, which ends
    // every pointer GetDictItemName gave out. Flag and code names stay.
    Dictionaries().swap(m_dictionaries);
}
