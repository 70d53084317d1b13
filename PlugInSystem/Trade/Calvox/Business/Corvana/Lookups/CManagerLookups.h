#pragma once

// The names and side tests the manager offers every plug-in: markets, currencies, order
// states, business flags, dictionary items, price formats, and the order-side tests of the
// central object's own bookkeeping (also the Beijing check of the send path). The fixed tables are static; the
// downloaded ones (business- flag names, the second code-name dictionary, the dictionaries by key) are held here and
// filled by the post-login downloads. Texts handed out as const char* stay valid until their
// entry changes; callers copy them. Lookups never fail: an unknown key answers "" or FALSE.
// UI thread only.
#include "Platform/Win32Types.h"

#include <memory>
#include <string>
#include <unordered_map>

class CTextTable;

class CManagerLookups {
public:
    using TextMap = std::unordered_map<std::string, std::string>;
    using Dictionaries = std::unordered_map<std::string, std::unique_ptr<CTextTable>>;

    // The key of the order-state dictionary.
    static constexpr const char* kOrderStatusDictKey = "Ewtzt";

    CManagerLookups();
    ~CManagerLookups();
    CManagerLookups(const CManagerLookups&) = delete;
    CManagerLookups& operator=(const CManagerLookups&) = delete;

    // Filled by the downloads: flag key ("0B") -> name, code -> name, dictionary key -> table.
    [[nodiscard]] TextMap& FlagNames() { return m_flagNames; }
    [[nodiscard]] TextMap& CodeNames() { return m_codeNames; }
    [[nodiscard]] Dictionaries& DictionaryTables() { return m_dictionaries; }

    // TRUE and the name for a listed market code; FALSE with name untouched otherwise.
    static BOOL GetMarketName(char market, std::string* name);
    // "" for an unlisted code.
    [[nodiscard]] static std::string GetCurrencyName(char currency);
    // A one-character flag is taken with a leading "0" ("B" is "0B").
    [[nodiscard]] static BOOL IsBuyBsFlag(const char* bsflag);
    // "%.3f" for price steps (in thousandths) below 0.01, else "%.2f".
    [[nodiscard]] static std::string GetPriceFormat(int priceUnit);
    // Exact, case-sensitive matches against the order-side lists; FALSE for null. The one list
    // of order flags of either side: the send path's Beijing check asks these too.
    [[nodiscard]] static BOOL IsBuyOrderFlag(const char* bsflag);
    [[nodiscard]] static BOOL IsSellOrderFlag(const char* bsflag);
    // The key a flag is named under: the flag zero-padded to two characters.
    [[nodiscard]] static std::string BsFlagKey(const char* bsflag);

    [[nodiscard]] const char* GetBsFlagName(const char* bsflag) const;
    [[nodiscard]] const char* GetMappedText(const char* key) const;
    // The "subitemname" of the first row (title row included) whose "subitem" is subitem.
    [[nodiscard]] const char* GetDictItemName(const char* dictKey, const char* subitem) const;
    [[nodiscard]] std::string GetOrderStatusText(char status) const;

    // Frees the tables and forgets their keys (end of session).
    void FreeDictionaries();

private:
    TextMap m_flagNames;
    TextMap m_codeNames;
    Dictionaries m_dictionaries;
};
