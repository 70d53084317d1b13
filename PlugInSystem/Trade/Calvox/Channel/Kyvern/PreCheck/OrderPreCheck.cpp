/*
 * Rewrites order requests on their way out and text answers on their way in, by cutting the text
 * out of the binary body, changing fields of its table and building a new body. CheckOrderRequest
 * leads a request through CheckOrderRequestText to a replacement body or to a local refusal shaped
 * like an answer. AdaptTextAnswer leads an answer through AdaptAnswerText, which picks the rewrite
 * by function number. Neither asks OrderPreCheckApplies, so the caller has to do that first. No
 * state is kept between calls, and an unchanged result means that the original bytes stay in use.
 */
#include "Channel/Kyvern/PreCheck/OrderPreCheck.h"

#include "Channel/Kyvern/PreCheck/AdaptableText.h"
#include "Channel/Kyvern/PreCheck/SecurityRules.h"
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// Tags of the tables' columns.
constexpr std::string_view kTagMarket = "599";
constexpr std::string_view kTagCode = "719";
constexpr std::string_view kTagQuantity = "684";
constexpr std::string_view kTagType = "720";
constexpr std::string_view kTagLotUnit = "2915";
constexpr std::string_view kTagMaxQuantity = "686";
constexpr std::string_view kTagMinQuantity = "687";
constexpr std::string_view kTagErrorCode = "507";
constexpr std::string_view kTagMessage = "508";

constexpr long long kBondUnit = 10;
constexpr long long kPriceLimitRefusal = -4011;
constexpr const char* kPriceLimitMessage = "委托价格超出价格涨跌控制范围";
constexpr const char* kLotMultipleMessage = "委托数量必须是每手股(张)数的倍数";
constexpr const char* kLotMultipleCode = "-204501996";

// Answers whose Shanghai bond quantities come back in units of 10.
constexpr std::string_view kQuantityAnswers[] = {"304101", "304103", "304104", "304110", "304111", "404201", "404202"};
// An answer need not have all these columns; AdaptBondQuantities converts those it finds.
constexpr std::string_view kQuantityTags[] = {"684", "886", "528", "615", "757"};

// Tags that must stand in row 0 at a position other than the first.
bool HasTagsAfterFirst(const SAdaptableText& t, std::initializer_list<std::string_view> tags)
{
    return std::all_of(tags.begin(), tags.end(), [&](std::string_view tag) {
        const auto index = t.TagIndex(tag);
        return index && *index > 0;
    });
}

std::string Int64Text(long long value)
{
    return std::to_string(value);
}

// Multiplies with the wrap-around of 64-bit integers instead of undefined overflow.
long long Multiply(long long value, long long factor)
{
    return static_cast<long long>(static_cast<unsigned long long>(value) * static_cast<unsigned long long>(factor));
}

std::string OneDecimal(double value)
{
    // The quotients passed in have at most 18 digits, so 64 bytes hold them with sign, point and
    // decimal.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

bool IsBondRow(const std::vector<std::string>& row, std::size_t market, std::size_t code)
{
    return IsShanghaiBondCode(SAdaptableText::Field(row, market), SAdaptableText::Field(row, code));
}

// A row whose lot unit is missing or below 1 gets one from LotUnitFor; a bond row gets it even
// when the server sent a unit. For a Shanghai bond of type "Z5" the unit is 10, so a maximum
// quantity of "500" becomes "5000".
std::optional<std::string> AdaptSecurityInfo(SAdaptableText& t)
{
    const auto lot = t.TagIndex(kTagLotUnit);
    const auto market = t.TagIndex(kTagMarket);
    const auto type = t.TagIndex(kTagType);
    if (!lot || !market || !type)
        return std::nullopt;
    const auto maxQuantity = t.TagIndex(kTagMaxQuantity);
    const auto minQuantity = t.TagIndex(kTagMinQuantity);
    bool changed = false;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        auto& row = t.rows[r];
        // A copy, not a view: marketText is read again after SetField, which may move the row's
        // strings.
        const std::string marketText(SAdaptableText::Field(row, *market));
        const std::string typeText(SAdaptableText::Field(row, *type));
        const bool bond = IsBondType(typeText);
        if (LeadingInteger(SAdaptableText::Field(row, *lot)) >= 1 && !bond)
            continue;
        const int unit = LotUnitFor(marketText, typeText);
        // The market has no rule, so the row keeps what the server sent.
        if (unit == 0)
            continue;
        SAdaptableText::SetField(row, *lot, std::to_string(unit));
        if (bond && (marketText == "SH" || marketText == "HB")) {
            // A row too short for the column is widened and gets "0", since a missing field reads
            // as 0.
            for (const auto index : {maxQuantity, minQuantity}) {
                if (index)
                    SAdaptableText::SetField(
                        row, *index, Int64Text(Multiply(LeadingInteger(SAdaptableText::Field(row, *index)), unit)));
            }
        }
        changed = true;
    }
    // Returning nothing matters here: a rewritten text keeps only the function number and the
    // table, so other parts of an unchanged answer would be lost.
    if (!changed)
        return std::nullopt;
    return WriteAdaptableText(t, kTableOut);
}

std::optional<std::string> AdaptBondQuantities(SAdaptableText& t)
{
    if (!HasTagsAfterFirst(t, {kTagMarket, kTagCode}))
        return std::nullopt;
    const std::size_t market = *t.TagIndex(kTagMarket);
    const std::size_t code = *t.TagIndex(kTagCode);
    bool changed = false;
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        auto& row = t.rows[r];
        if (!IsBondRow(row, market, code))
            continue;
        for (const std::string_view tag : kQuantityTags) {
            const auto index = t.TagIndex(tag);
            // Unlike in AdaptSecurityInfo, a short row is not widened.
            if (!index || *index >= row.size())
                continue;
            // The field is read as an integer: "10.0" gives 10 and becomes "100".
            row[*index] = Int64Text(Multiply(LeadingInteger(row[*index]), kBondUnit));
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return WriteAdaptableText(t, kTableOut);
}

// The rewrite needs the refusal code and the message in each data row; one row that differs leaves
// the whole answer as it is. With the header "507,508" the table gets a third column "684", and a
// matching row of two fields becomes "1,,0".
std::optional<std::string> AdaptPriceLimitRefusal(SAdaptableText& t)
{
    const auto code = t.TagIndex(kTagErrorCode);
    const auto message = t.TagIndex(kTagMessage);
    if (!code || !message || t.rows.size() < 2)
        return std::nullopt;
    // The answer holds code-page bytes, so the message is converted before it is searched for.
    const std::string wanted = plat::Utf8ToGbk(kPriceLimitMessage);
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        if (LeadingInteger(SAdaptableText::Field(row, *code)) != kPriceLimitRefusal ||
            SAdaptableText::Field(row, *message).find(wanted) == std::string_view::npos)
            return std::nullopt;
    }
    auto quantity = t.TagIndex(kTagQuantity);
    if (!quantity) {
        // The column is added, and every row widened to hold it.
        const std::size_t width = t.rows[0].size();
        t.rows[0].emplace_back(kTagQuantity);
        for (std::size_t r = 1; r < t.rows.size(); ++r)
            t.rows[r].resize(std::max(t.rows[r].size(), width + 1));
        // The new tag stands at the old width: after two header fields its index is 2.
        quantity = width;
    }
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        auto& row = t.rows[r];
        SAdaptableText::SetField(row, *code, "1");
        SAdaptableText::SetField(row, *message, "");
        SAdaptableText::SetField(row, *quantity, "0");
    }
    return WriteAdaptableText(t, kTableOut);
}

// offset must not exceed the body's size, because subspan is undefined beyond it; both callers
// check this first. The text ends at the first zero byte or, without one, at the end of the body.
// The view is valid as long as the body's bytes are.
std::string_view TextAt(std::span<const BYTE> body, std::size_t offset)
{
    const auto text = body.subspan(offset);
    const auto end = std::find(text.begin(), text.end(), BYTE{0});
    return {reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(end - text.begin())};
}

}  // namespace

bool OrderPreCheckApplies(std::string_view brokerId)
{
    return brokerId == kBrokerIdPlrh;
}

// Goes through the rows in order and refuses the whole request at the first bond quantity that is
// no multiple of 10, dropping changes already made to earlier rows. "100" goes out as "10.0";
// "105" leaves 5 over and is refused.
SOrderTextCheck CheckOrderRequestText(std::string_view requestText)
{
    auto t = ReadAdaptableText(requestText, kTableIn);
    if (!t || t->functionNumber != kOrderFunction || !HasTagsAfterFirst(*t, {kTagMarket, kTagCode, kTagQuantity}))
        return {};
    // HasTagsAfterFirst has found these three tags, so the results can be dereferenced.
    const std::size_t market = *t->TagIndex(kTagMarket);
    const std::size_t code = *t->TagIndex(kTagCode);
    const std::size_t quantity = *t->TagIndex(kTagQuantity);
    bool changed = false;
    for (std::size_t r = 1; r < t->rows.size(); ++r) {
        auto& row = t->rows[r];
        if (!IsBondRow(row, market, code))
            continue;
        const long long amount = LeadingInteger(SAdaptableText::Field(row, quantity));
        if (amount % kBondUnit != 0)
            return {SOrderTextCheck::Kind::Refuse, {}};
        // Exact: a quantity that is not a whole number of units was refused above.
        SAdaptableText::SetField(
            row, quantity,
            OneDecimal(static_cast<double>(amount / kBondUnit)));  // NOLINT(bugprone-integer-division)
        changed = true;
    }
    if (!changed)
        return {};
    return {SOrderTextCheck::Kind::Replace, WriteAdaptableText(*t, kTableIn)};
}

std::optional<std::string> AdaptAnswerText(std::string_view answerText)
{
    auto t = ReadAdaptableText(answerText, kTableOut);
    if (!t || t->rows.empty())
        return std::nullopt;
    const std::string& fun = t->functionNumber;
    if (fun == "104008")
        return AdaptSecurityInfo(*t);
    if (fun == "204503")
        return AdaptPriceLimitRefusal(*t);
    if (std::find(std::begin(kQuantityAnswers), std::end(kQuantityAnswers), fun) != std::end(kQuantityAnswers))
        return AdaptBondQuantities(*t);
    return std::nullopt;
}

std::string LocalRefusalText()
{
    SAdaptableText t;
    t.functionNumber = std::string(kOrderFunction);
    // The writer does not escape fields, so a message placed here must contain neither ',' nor
    // ';'.
    t.rows = {{std::string(kTagMessage), std::string(kTagErrorCode)},
              {plat::Utf8ToGbk(kLotMultipleMessage), kLotMultipleCode}};
    return WriteAdaptableText(t, kTableOut);
}

SOrderRequestCheck CheckOrderRequest(std::span<const BYTE> requestBody)
{
    // A body shorter than the head passes unchanged. One of exactly 727 bytes gives an empty text,
    // which has no "FUN" and passes too.
    if (requestBody.size() < kRequestTextOffset)
        return {};
    const SOrderTextCheck check = CheckOrderRequestText(TextAt(requestBody, kRequestTextOffset));
    switch (check.kind) {
    case SOrderTextCheck::Kind::Unchanged: return {};
    case SOrderTextCheck::Kind::Replace:
        return {SOrderRequestCheck::Kind::Replace, ReplaceRequestText(requestBody, check.text)};
    case SOrderTextCheck::Kind::Refuse:
        return {SOrderRequestCheck::Kind::Refuse, MakeTextAnswerBody(LocalRefusalText())};
    }
    return {};
}

std::optional<std::vector<BYTE>> AdaptTextAnswer(std::span<const BYTE> answerBody)
{
    if (answerBody.size() < kAnswerTextOffset)
        return std::nullopt;
    const auto text = AdaptAnswerText(TextAt(answerBody, kAnswerTextOffset));
    if (!text)
        return std::nullopt;
    // The body is built anew, so bytes 4 to 19 of the received answer are not carried over but set
    // to zero.
    return MakeTextAnswerBody(*text);
}

std::vector<BYTE> MakeTextAnswerBody(std::string_view text)
{
    std::vector<BYTE> body(kAnswerTextOffset + text.size() + 1, 0);
    // The length leaves out the terminator, whereas a request's length counts it: "abc" is stored
    // as 3 here and as 4 by ReplaceRequestText.
    le::Put32(body.data(), static_cast<DWORD>(text.size()));
    if (!text.empty())
        std::memcpy(body.data() + kAnswerTextOffset, text.data(), text.size());
    return body;
}

std::vector<BYTE> ReplaceRequestText(std::span<const BYTE> requestBody, std::string_view text)
{
    std::vector<BYTE> body(kRequestTextOffset + text.size() + 1, 0);
    // The minimum keeps the copy inside a body shorter than the head; bytes not copied stay zero.
    std::memcpy(body.data(), requestBody.data(), std::min(kRequestHeadCopied, requestBody.size()));
    le::Put32(body.data() + kRequestTextLengthOffset, static_cast<DWORD>(text.size() + 1));
    if (!text.empty())
        std::memcpy(body.data() + kRequestTextOffset, text.data(), text.size());
    return body;
}
