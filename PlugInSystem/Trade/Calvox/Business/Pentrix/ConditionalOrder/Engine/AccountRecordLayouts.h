/*
 * Describes four of the record layouts and the funds one as constant tables, one entry per field,
 * so a layout is data rather than code. Entries stand in ascending offset order and are packed:
 * each field begins where the one before it ends, with no alignment padding, so 8-byte values
 * often sit at odd offsets. `FieldsEnd` works out a layout's length from its last entry alone, and
 * the assertions compare that with the wire sizes in AccountDataRecords.h. Nothing here changes at
 * run time.
 */
#pragma once

// Where each column of the refresh download's answer tables goes in the account records: per
// record kind, each field's offset, how its cell is written there (a 64-bit id, a decimal scaled
// to a whole number, a 32-bit number, code-page text of a fixed width, the security name, a
// double) and the column it comes from. The record sizes check the tables when this compiles.
#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include <cstddef>
#include <span>

namespace account_records {

// The kind fixes how many bytes a field takes: `I32` four, `Id64`, `Scaled` and `F64` eight,
// `Text` and `Name` their width and one more. A new kind of another size needs its own case in
// `FieldsEnd`, whose default is eight.
enum class EKind { Id64, Scaled, I32, Text, Name, F64 };

// Where one column of the answer table goes in a record, and how it is written there.
struct SRecordCell {
    // Bytes from the start of the record; moving one field means moving every later one in the
    // same table.
    std::size_t offset;
    EKind kind;
    // Null for `EKind::Name`, so the kind has to be looked at before this is used as a string.
    const char* column;  // none for the security name
    // Characters without the terminator: a width of 4 at offset 16 fills bytes 16 to 20, and the
    // next field starts at 21. Numeric kinds leave it 0, as their size follows from the kind.
    std::size_t width = 0;
};

// Shared by every table with a name field. Another width would shift all the fields after the name
// in each of them.
inline constexpr std::size_t kNameWidth = 8;

inline constexpr SRecordCell kFundsFields[] = {
    {0, EKind::Id64, "custid"},         {8, EKind::Id64, "fundid"},      {16, EKind::Text, "orgid", 4},
    {21, EKind::Text, "moneytype", 1},  {23, EKind::Scaled, "fundbal"},  {31, EKind::Scaled, "fundavl"},
    {39, EKind::Scaled, "marketvalue"}, {47, EKind::Scaled, "fund"},     {55, EKind::Scaled, "stkvalue"},
    {63, EKind::I32, "fundseq"},        {67, EKind::Scaled, "fundloan"}, {75, EKind::Scaled, "fundbuy"},
    {83, EKind::Scaled, "fundsale"},    {91, EKind::Scaled, "fundfrz"},  {99, EKind::Scaled, "fundlastbal"},
};

// The name takes bytes 10 to 18 (eight and a terminator), which puts `stkcode` at 19.
inline constexpr SRecordCell kHoldFields[] = {
    {0, EKind::Id64, "custid"},       {8, EKind::Text, "market", 1},     {10, EKind::Name, nullptr, kNameWidth},
    {19, EKind::Text, "stkcode", 8},  {28, EKind::Text, "moneytype", 1}, {30, EKind::I32, "stkbal"},
    {34, EKind::I32, "stkavl"},       {38, EKind::Scaled, "buycost"},    {46, EKind::Scaled, "costprice"},
    {54, EKind::Scaled, "mktval"},    {62, EKind::Scaled, "income"},     {70, EKind::Text, "mtkcalflag", 1},
    {72, EKind::I32, "stkqty"},       {76, EKind::Scaled, "lastprice"},  {84, EKind::Text, "stktype", 1},
    {86, EKind::Scaled, "proincome"}, {94, EKind::Scaled, "profitcost"}, {102, EKind::Scaled, "profitprice"},
};

// `ordersno` and `orderid` must stay at the offsets `trade_deal_field` gives for them (18 and 22),
// since no assertion below compares those two. The table stops at 198, where the signal fields
// begin; they have no column here.
inline constexpr SRecordCell kDealFields[] = {
    {0, EKind::I32, "trddate"},
    {4, EKind::Text, "secuid", 10},
    {15, EKind::Text, "bsflag", 2},
    {18, EKind::I32, "ordersno"},
    {22, EKind::Text, "orderid", 10},
    {33, EKind::Text, "market", 1},
    {35, EKind::Name, nullptr, kNameWidth},
    {44, EKind::Text, "stkcode", 8},
    {53, EKind::Text, "prodcode", 12},
    {66, EKind::Text, "prodname", 64},
    {131, EKind::I32, "matchtime"},
    {135, EKind::Text, "matchcode", 20},
    {156, EKind::Scaled, "matchprice"},
    {164, EKind::I32, "matchqty"},
    {168, EKind::Scaled, "matchamt"},
    {176, EKind::Text, "matchtype", 1},
    {178, EKind::I32, "orderqty"},
    {182, EKind::Scaled, "orderprice"},
    {190, EKind::F64, "bondintr"},
};

// The order differs from today's trades: `orderid` comes before `ordersno`, and the code before
// the name, so the `trade_deal_field` offsets don't apply to these records.
inline constexpr SRecordCell kDealHisFields[] = {
    {0, EKind::I32, "bizdate"},        {4, EKind::I32, "cleardate"},       {8, EKind::Text, "secuid", 10},
    {19, EKind::Text, "bsflag", 2},    {22, EKind::Text, "orderid", 10},   {33, EKind::I32, "ordersno"},
    {37, EKind::Text, "market", 1},    {39, EKind::Text, "stkcode", 8},    {48, EKind::Name, nullptr, kNameWidth},
    {57, EKind::Text, "prodcode", 12}, {70, EKind::I32, "matchtime"},      {74, EKind::Text, "matchcode", 20},
    {95, EKind::Scaled, "matchprice"}, {103, EKind::I32, "matchqty"},      {107, EKind::Scaled, "matchamt"},
    {115, EKind::I32, "orderqty"},     {119, EKind::Scaled, "orderprice"}, {127, EKind::I32, "stkbal"},
    {131, EKind::Scaled, "fee_jsxf"},  {139, EKind::Scaled, "fee_sxf"},    {147, EKind::Scaled, "fee_yhs"},
    {155, EKind::Scaled, "fee_ghf"},   {163, EKind::Scaled, "fee_qsf"},    {171, EKind::Scaled, "fee_jygf"},
    {179, EKind::Scaled, "fee_jsf"},   {187, EKind::Scaled, "fee_zgf"},    {195, EKind::Scaled, "fee_qtf"},
    {203, EKind::Scaled, "feefront"},  {211, EKind::Scaled, "fundeffect"}, {219, EKind::Scaled, "fundbal"},
    {227, EKind::F64, "bondintr"},
};

// Unlike the historical trades, this layout has no `fee_qtf`, so `feefront` follows `fee_zgf`
// directly.
inline constexpr SRecordCell kDeliveryFields[] = {
    {0, EKind::I32, "cleardate"},
    {4, EKind::I32, "bizdate"},
    {8, EKind::I32, "orderdate"},
    {12, EKind::I32, "ordertime"},
    {16, EKind::I32, "digestid"},
    {20, EKind::Text, "digestname", 16},
    {37, EKind::Id64, "fundid"},
    {45, EKind::Text, "moneytype", 1},
    {47, EKind::Text, "market", 1},
    {49, EKind::Text, "secuid", 10},
    {60, EKind::Text, "orderid", 10},
    {71, EKind::Text, "stkcode", 8},
    {80, EKind::Name, nullptr, kNameWidth},
    {89, EKind::Text, "bsflag", 2},
    {92, EKind::I32, "matchtime"},
    {96, EKind::Text, "matchcode", 20},
    {117, EKind::I32, "matchtimes"},
    {121, EKind::I32, "matchqty"},
    {125, EKind::Scaled, "matchprice"},
    {133, EKind::Scaled, "matchamt"},
    {141, EKind::Scaled, "fundeffect"},
    {149, EKind::Scaled, "fee_jsxf"},
    {157, EKind::Scaled, "fee_sxf"},
    {165, EKind::Scaled, "fee_yhs"},
    {173, EKind::Scaled, "fee_ghf"},
    {181, EKind::Scaled, "fee_qsf"},
    {189, EKind::Scaled, "fee_jygf"},
    {197, EKind::Scaled, "fee_jsf"},
    {205, EKind::Scaled, "fee_zgf"},
    {213, EKind::Scaled, "feefront"},
    {221, EKind::Scaled, "fundbal"},
    {229, EKind::I32, "stkbal"},
    {233, EKind::I32, "orderqty"},
    {237, EKind::Scaled, "orderprice"},
};

// Where the fields end, the record's zero tail of 16 bytes begins.
constexpr std::size_t FieldsEnd(std::span<const SRecordCell> fields)
{
    // Only the last entry is read, so it must be the one with the highest offset, and the table
    // can't be empty. A gap or overlap between earlier entries doesn't show in the result.
    const SRecordCell& last = fields.back();
    switch (last.kind) {
    case EKind::I32: return last.offset + 4;
    case EKind::Text:
    case EKind::Name: return last.offset + last.width + 1;
    // `Id64`, `Scaled` and `F64` all take eight bytes.
    default: return last.offset + 8;
    }
}
// The last field starts at 99 and takes 8 bytes, so the fields end at 107; with the 16-byte tail
// that makes 123.
static_assert(FieldsEnd(kFundsFields) + 16 == kTradeFundsItemSize);
static_assert(FieldsEnd(kHoldFields) + 16 == kTradeHoldItemSize);
// 190 + 8 = 198 for the table, then two 8-byte ids and a 2-byte period up to 216, then the tail up
// to 232.
static_assert(FieldsEnd(kDealFields) + 18 + 16 == kTradeDealItemSize, "the signal fields take 18 bytes");
static_assert(FieldsEnd(kDealHisFields) + 16 == kTradeDealHisItemSize);
static_assert(FieldsEnd(kDeliveryFields) + 16 == kTradeDeliveryItemSize);
// Ties the table's end to the first signal field, so that a column added here can't run into the
// ids written after it.
static_assert(FieldsEnd(kDealFields) == trade_deal_field::kSignalId);

}  // namespace account_records
