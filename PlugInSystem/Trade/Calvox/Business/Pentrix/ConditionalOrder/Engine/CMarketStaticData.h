#pragma once

// The market static data of the conditional-order engine: the code tables and the opening
// information of both exchanges as the server sends them in answers 503, the four requests
// that ask for them with the copy already held, and the lookups on them.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

class CTradeCalendar;

inline constexpr WORD kStaticKindOpening = 5;
inline constexpr WORD kStaticKindCodeTable = 6;
inline constexpr std::size_t kCodeTableRecordSize = 48;
inline constexpr std::size_t kOpeningRecordSize = 20;
inline constexpr std::size_t kStaticRequestSize = 42;
// A code record below this value at bytes 42-45 is not a tradable line of the table.
inline constexpr DWORD kCodeRecordMinimum = 99'999'999;

using CodeTableRecord = std::array<BYTE, kCodeTableRecordSize>;
using OpeningRecord = std::array<BYTE, kOpeningRecordSize>;

struct SStaticRequestItem {
    unsigned requestId = 0;
    bool done = false;
    DWORD market = 0;  // "SHHQ" or "SZHQ", first character in the lowest byte
    WORD kind = 0;
    DWORD date = 0;  // of the copy held, from the last answer
    std::array<BYTE, 16> tag{};
    std::string text;
};

// The 18 treasury reverse-repo codes, which a buy may never name.
[[nodiscard]] bool IsReverseRepoCode(std::string_view code);
// Class 301, 501 or 560 of the security classifier.
[[nodiscard]] bool IsAShareCode(DWORD type, std::string_view code);

class CMarketStaticData {
public:
    CMarketStaticData();

    [[nodiscard]] std::array<SStaticRequestItem, 4>& Items() { return m_items; }
    [[nodiscard]] const std::array<SStaticRequestItem, 4>& Items() const { return m_items; }
    [[nodiscard]] static std::array<BYTE, kStaticRequestSize> RequestBody(const SStaticRequestItem& item);

    // An answer 503 for the item of requestId: false when no item waits for it, or with a text
    // when the answer is shorter than its head or than the records it announces (nothing of
    // such an answer is stored; the item is answered either way).
    bool OnStaticAnswer(unsigned requestId, std::span<const BYTE> answer, std::string& text);

    [[nodiscard]] const CodeTableRecord* FindCode(std::string_view code) const;
    [[nodiscard]] std::string GetStockName(std::string_view code) const;
    // A copy of the record; false and a zeroed record when the code is not held.
    [[nodiscard]] bool GetCodeTableItem(std::string_view code, CodeTableRecord& record) const;
    [[nodiscard]] bool GetCodeInfo(std::string_view code, std::string& name, int& type) const;
    [[nodiscard]] bool HasRiskFlag(std::string_view code) const;
    // In the code table; for a buy (strict) also without risk flag, not a new listing (name
    // beginning with 'N') and not a reverse repo.
    [[nodiscard]] bool IsCodeAllowed(std::string_view code, bool strict) const;

    [[nodiscard]] DWORD OpeningDate() const { return m_openingDate; }
    // The previous close of the opening information for its own date; on the next trading day,
    // once that day's close has passed on the server clock, the holdings' last price stands in.
    [[nodiscard]] float GetPreClosePrice(std::string_view code, DWORD date, const CTradeCalendar& calendar,
                                         const std::function<float(std::string_view)>& holdingLastPrice) const;

    [[nodiscard]] std::size_t CodeCount() const { return m_codes.size(); }

private:
    std::array<SStaticRequestItem, 4> m_items;
    std::unordered_map<std::string, CodeTableRecord> m_codes;
    std::unordered_map<DWORD, OpeningRecord> m_openings;
    DWORD m_openingDate = 0;
};
