/*
 * Holds the market's code table and opening records in memory and answers questions about a
 * security from them. RequestBody turns a request item into bytes; OnStaticAnswer finds the item
 * by its request id, checks the answer and copies its records into two maps, one keyed by code,
 * the other by the number in a record's first four bytes. The lookups go through FindCode, so a
 * code without a stored code-table record gives an empty name, false or a price of 0.
 * GetPreClosePrice joins the maps: the number that opens a code's record finds its opening record.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBucketCount = 1001;

// The answer's head.
constexpr std::size_t kAnswerContentAt = 6;
constexpr std::size_t kAnswerCountAt = 9;
constexpr std::size_t kAnswerDateAt = 13;
constexpr std::size_t kAnswerTagAt = 17;
constexpr std::size_t kAnswerRecordsAt = 45;

// The code-table record.
constexpr std::size_t kTypeAt = 4;
constexpr std::size_t kCodeAt = 8, kCodeWidth = 13;
constexpr std::size_t kNameAt = 21, kNameWidth = 21;
constexpr std::size_t kMinimumAt = 42;
constexpr std::size_t kRiskAt = 44;
// Either bit alone is enough for HasRiskFlag.
constexpr DWORD kRiskBits = (1u << 28) | (1u << 29);

// The opening record.
constexpr std::size_t kPreCloseAt = 4;

constexpr DWORD kAfterClose = 150000;

constexpr std::string_view kReverseRepoCodes[] = {"204001", "204002", "204003", "204004", "204007", "204014",
                                                  "204028", "204091", "204182", "131800", "131801", "131802",
                                                  "131803", "131805", "131806", "131809", "131810", "131811"};

std::string FieldText(std::span<const BYTE> record, std::size_t at, std::size_t width)
{
    return GetRecordText(record.subspan(at, width));
}

// A code of any other class is not put into m_codes, so IsCodeAllowed refuses it even when not
// strict.
bool IsStoredClass(int securityClass)
{
    return securityClass == 301 || securityClass == 321 || securityClass == 501 || securityClass == 520 ||
           securityClass == 550 || securityClass == 560;
}

}  // namespace

bool IsReverseRepoCode(std::string_view code)
{
    return std::ranges::find(kReverseRepoCodes, code) != std::end(kReverseRepoCodes);
}

bool IsAShareCode(DWORD type, std::string_view code)
{
    const int securityClass = ClassifySecurity(type, code);
    return securityClass == 301 || securityClass == 501 || securityClass == 560;
}

CMarketStaticData::CMarketStaticData() : m_codes(kBucketCount), m_openings(kBucketCount)
{
    const DWORD sh = MarketWord("SHHQ");
    const DWORD sz = MarketWord("SZHQ");
    // The items take this order: both openings, then both code tables. The loop below runs over
    // m_items, so an added item needs an entry here.
    const std::pair<DWORD, WORD> order[] = {
        {sh, kStaticKindOpening}, {sz, kStaticKindOpening}, {sh, kStaticKindCodeTable}, {sz, kStaticKindCodeTable}};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].market = order[i].first;
        m_items[i].kind = order[i].second;
    }
}

std::array<BYTE, kStaticRequestSize> CMarketStaticData::RequestBody(const SStaticRequestItem& item)
{
    std::array<BYTE, kStaticRequestSize> body{};
    le::Put32(body.data(), item.market);
    le::Put16(body.data() + 4, item.kind);
    // The date and tag are those OnStaticAnswer took from the item's last accepted answer with
    // content.
    le::Put32(body.data() + 6, item.date);
    std::ranges::copy(item.tag, body.begin() + 10);
    return body;
}

// True means the answer belonged to a waiting item, not that it was good: a refused answer also
// returns true, with the reason in text and in the item.
bool CMarketStaticData::OnStaticAnswer(unsigned requestId, std::span<const BYTE> answer, std::string& text)
{
    text.clear();
    // An answered item's id goes back to 0, so an answer numbered 0 would otherwise match an item
    // that waits for nothing.
    if (requestId == 0)
        return false;
    const auto item = std::ranges::find(m_items, requestId, &SStaticRequestItem::requestId);
    if (item == m_items.end())
        return false;
    item->requestId = 0;
    item->done = true;
    if (answer.size() < kAnswerRecordsAt) {
        // A zero content byte makes a short answer complete: seven bytes ending in 0 give no
        // error, six bytes do.
        text = answer.size() > kAnswerContentAt && answer[kAnswerContentAt] == 0 ? "" : "静态文件数据不完整。";
        item->text = text;
        return true;
    }
    if (answer[kAnswerContentAt] == 0)
        return true;
    const WORD kind = le::Get16(answer.data() + 4);
    const std::size_t recordSize = kind == kStaticKindCodeTable ? kCodeTableRecordSize : kOpeningRecordSize;
    // Held in 64 bits so that a large count times the record size cannot wrap and pass the length
    // check below. The subtraction there cannot wrap either, as the head's length is already
    // checked.
    const std::uint64_t count = le::Get32(answer.data() + kAnswerCountAt);
    if (kind != kStaticKindCodeTable && kind != kStaticKindOpening) {
        text = "静态文件类型未知。";
    } else if (count * recordSize > answer.size() - kAnswerRecordsAt) {
        text = "静态文件数据不完整。";
    }
    if (!text.empty()) {
        item->text = text;
        return true;
    }
    // Reached only once the kind and length have passed, so a refused answer changes neither the
    // maps nor the item's date and tag.
    const DWORD date = le::Get32(answer.data() + kAnswerDateAt);
    item->date = date;
    std::copy_n(answer.begin() + kAnswerTagAt, item->tag.size(), item->tag.begin());
    const std::span<const BYTE> records =
        answer.subspan(kAnswerRecordsAt, static_cast<std::size_t>(count) * recordSize);
    for (std::size_t at = 0; at < records.size(); at += recordSize) {
        const std::span<const BYTE> record = records.subspan(at, recordSize);
        if (kind == kStaticKindCodeTable) {
            if (le::Get32(record.data() + kMinimumAt) < kCodeRecordMinimum)
                continue;
            const std::string code = FieldText(record, kCodeAt, kCodeWidth);
            if (!IsStoredClass(ClassifySecurity(le::Get32(record.data() + kTypeAt), code)))
                continue;
            // A record replaces the one stored under its code, and nothing is erased: a code
            // absent from a new answer keeps its old record.
            CodeTableRecord& stored = m_codes[code];
            std::ranges::copy(record, stored.begin());
        } else {
            OpeningRecord& stored = m_openings[le::Get32(record.data())];
            std::ranges::copy(record, stored.begin());
        }
    }
    // GetPreClosePrice reads 0 here as no openings held; a code-table answer leaves the date
    // alone.
    if (kind == kStaticKindOpening)
        m_openingDate = date;
    return true;
}

// The pointer is to the stored record itself, which a later answer for the same code overwrites.
const CodeTableRecord* CMarketStaticData::FindCode(std::string_view code) const
{
    if (code.empty())
        return nullptr;
    const auto found = m_codes.find(std::string(code));
    return found != m_codes.end() ? &found->second : nullptr;
}

std::string CMarketStaticData::GetStockName(std::string_view code) const
{
    const CodeTableRecord* record = FindCode(code);
    return record != nullptr ? FieldText(*record, kNameAt, kNameWidth) : std::string();
}

bool CMarketStaticData::GetCodeTableItem(std::string_view code, CodeTableRecord& record) const
{
    const CodeTableRecord* found = FindCode(code);
    // A miss zeroes the caller's record, so no earlier content is left in it.
    record = found != nullptr ? *found : CodeTableRecord{};
    return found != nullptr;
}

bool CMarketStaticData::GetCodeInfo(std::string_view code, std::string& name, int& type) const
{
    name.clear();
    type = 0;
    const CodeTableRecord* record = FindCode(code);
    if (record == nullptr)
        return false;
    name = FieldText(*record, kNameAt, kNameWidth);
    type = static_cast<int>(le::Get32(record->data() + kTypeAt));
    return true;
}

bool CMarketStaticData::HasRiskFlag(std::string_view code) const
{
    const CodeTableRecord* record = FindCode(code);
    return record != nullptr && (le::Get32(record->data() + kRiskAt) & kRiskBits) != 0;
}

bool CMarketStaticData::IsCodeAllowed(std::string_view code, bool strict) const
{
    const CodeTableRecord* record = FindCode(code);
    if (record == nullptr)
        return false;
    if (!strict)
        return true;
    // Exchanges put N before a stock's name on its first trading day.
    return !HasRiskFlag(code) && !FieldText(*record, kNameAt, kNameWidth).starts_with('N') && !IsReverseRepoCode(code);
}

// On the opening date the price comes from the opening record. For the next trading day it is the
// holding's last price, once the opening date's session is over: with a Friday's openings and
// Monday asked for, a clock at 150000 on Friday still gives 0, at 150001 the last price. Any other
// date gives 0.
float CMarketStaticData::GetPreClosePrice(std::string_view code, DWORD date, const CTradeCalendar& calendar,
                                          const std::function<float(std::string_view)>& holdingLastPrice) const
{
    const CodeTableRecord* record = FindCode(code);
    if (record == nullptr || date == 0 || m_openingDate == 0)
        return 0.0f;
    if (date == m_openingDate) {
        const auto opening = m_openings.find(le::Get32(record->data()));
        if (opening == m_openings.end())
            return 0.0f;
        float price = 0.0f;
        const DWORD bits = le::Get32(opening->second.data() + kPreCloseAt);
        // The four bytes are a float's own bits, so they are copied, not converted: 0x41200000
        // gives 10.0.
        std::memcpy(&price, &bits, sizeof price);
        return price;
    }
    // Calling an empty std::function would throw, so a missing callback gives 0.
    if (date != calendar.GetNextTradingDay(m_openingDate) || !holdingLastPrice)
        return 0.0f;
    const SServerTime now = calendar.Clock().Now();
    const bool closed = (now.date == m_openingDate && now.time > kAfterClose) || now.date > m_openingDate;
    return closed ? holdingLastPrice(code) : 0.0f;
}
