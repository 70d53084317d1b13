/*
 * Turns typed option bodies into blocks at a cursor. Each named writer pairs a type constant with
 * its body struct and its error name and leaves the work to Fill, which has the cursor append the
 * block and then encodes the body into the span it got back. The caller picks the role, and the
 * writers pass it on unchecked. Blocks land in the order of the calls, and the error text is
 * shared by a run of writers, so it is only ever appended to.
 */
#pragma once

// One writer per option block. Each appends its whole block (head and body, unnamed bytes zero)
// at the cursor and returns true. Without a cursor, or when the cursor's buffer cannot take
// the block, it appends its own name, "()", a tab and "Error" to the error text, so a run of
// failing writers leaves one line per failure, and writes nothing. The writers are inline: a
// block's body goes straight from its values into the block.
#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include <string>
#include <string_view>

// A head and a zero body of the type's length (none for an unknown type).
[[nodiscard]] bool Fill_STavroOpt_Head(COptionCursor* cursor, WORD type, BYTE role, std::string& error);

namespace option_writer_detail {

// The failure line of a writer whose block the cursor refused or that had no cursor; false.
[[nodiscard]] bool Failed(std::string_view name, std::string& error);

// The block has to be appended first, because AppendBlock supplies the span that EncodeOptionBody
// writes to. On refusal the body is not encoded at all. The name comes without its prefix, since
// Failed puts "Fill_STavroOpt_" in front: "TimeRange" becomes "Fill_STavroOpt_TimeRange()", a tab
// and "Error".
template <class Body>
[[nodiscard]] bool Fill(COptionCursor* cursor, WORD type, std::string_view name, const Body& body, std::string& error,
                        BYTE role)
{
    std::span<BYTE> out;
    if (cursor == nullptr || !cursor->AppendBlock(type, role, out))
        return Failed(name, error);
    EncodeOptionBody(body, out);
    return true;
}

}  // namespace option_writer_detail

// Type 1010 has a 20-byte body, so GetOptionBlockSize counts 26 bytes with the head.
[[nodiscard]] inline bool Fill_STavroOpt_LevelLow_By_MatchRate(COptionCursor* cursor,
                                                               const STavroOptLevelLowByMatchRate& body,
                                                               std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kLevelLowByMatchRate, "LevelLow_By_MatchRate", body, error,
                                      role);
}

// Shares its body struct with the ClientUse_TimeRange writer; only the type, 1020 here and 50003
// there, tells the two blocks apart.
[[nodiscard]] inline bool Fill_STavroOpt_TimeRange(COptionCursor* cursor, const STavroOptTimeRange& body,
                                                   std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kTimeRange, "TimeRange", body, error, role);
}

// Type 1040 has a 14-byte body, 20 bytes with the head.
[[nodiscard]] inline bool Fill_STavroOpt_Zhangfu(COptionCursor* cursor, const STavroOptZhangfu& body,
                                                 std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kZhangfu, "Zhangfu", body, error, role);
}

// Takes the same body struct as the Decrease_From_High writer, so the compiler cannot notice if
// the two are swapped. The type, 1042 here, is what gives the rate its meaning.
[[nodiscard]] inline bool Fill_STavroOpt_Newest_Increase_From_Cost(COptionCursor* cursor,
                                                                   const STavroOptNewestRate& body, std::string& error,
                                                                   BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kNewestIncreaseFromCost, "Newest_Increase_From_Cost", body,
                                      error, role);
}

// Type 1043, with the same 16-byte body length as 1042.
[[nodiscard]] inline bool Fill_STavroOpt_Newest_Decrease_From_High(COptionCursor* cursor,
                                                                   const STavroOptNewestRate& body, std::string& error,
                                                                   BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kNewestDecreaseFromHigh, "Newest_Decrease_From_High", body,
                                      error, role);
}

// Type 1050 has a 15-byte body, one byte more than Zhangfu, so the two are not interchangeable in
// length.
[[nodiscard]] inline bool Fill_STavroOpt_Huiluo(COptionCursor* cursor, const STavroOptHuiluo& body, std::string& error,
                                                BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kHuiluo, "Huiluo", body, error, role);
}

// Type 1060 has a 19-byte body, the same length as Depend; a reader has to go by the type, as the
// length does not identify a block.
[[nodiscard]] inline bool Fill_STavroOpt_PriceCompare(COptionCursor* cursor, const STavroOptPriceCompare& body,
                                                      std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kPriceCompare, "PriceCompare", body, error, role);
}

// Type 1070 places the order; option_role lists order placement under kPlain, not under
// kCondition.
[[nodiscard]] inline bool Fill_STavroOpt_BSFlag_Price(COptionCursor* cursor, const STavroOptBSFlagPrice& body,
                                                      std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kBSFlagPrice, "BSFlag_Price", body, error, role);
}

// Type 1090 carries the re-post parameters in a 16-byte body, 22 bytes with the head.
[[nodiscard]] inline bool Fill_STavroOpt_NextOp2(COptionCursor* cursor, const STavroOptNextOp2& body,
                                                 std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kNextOp2, "NextOp2", body, error, role);
}

// Type 1100 has the shortest body of the server types, 12 bytes.
[[nodiscard]] inline bool Fill_STavroOpt_BuyExit(COptionCursor* cursor, const STavroOptBuyExit& body,
                                                 std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kBuyExit, "BuyExit", body, error, role);
}

// Type 1110 has a 19-byte body, 25 bytes with the head.
[[nodiscard]] inline bool Fill_STavroOpt_Depend(COptionCursor* cursor, const STavroOptDepend& body, std::string& error,
                                                BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kDepend, "Depend", body, error, role);
}

// Type 1120 is an ordinary block with a 16-byte body; the name does not mean a failed or empty
// one.
[[nodiscard]] inline bool Fill_STavroOpt_Invalid(COptionCursor* cursor, const STavroOptInvalid& body,
                                                 std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kInvalid, "Invalid", body, error, role);
}

// Type 1130 has the longest body of the known types: 42 bytes, so 48 with the head. A buffer with
// less room left than that may still take other blocks.
[[nodiscard]] inline bool Fill_STavroOpt_RiseJC(COptionCursor* cursor, const STavroOptRiseJC& body, std::string& error,
                                                BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kRiseJC, "RiseJC", body, error, role);
}

// Type 1140 has a 33-byte body, three bytes shorter than the PriceRange_Limit block.
[[nodiscard]] inline bool Fill_STavroOpt_PriceRange_Accord(COptionCursor* cursor, const STavroOptPriceRangeAccord& body,
                                                           std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kPriceRangeAccord, "PriceRange_Accord", body, error, role);
}

// Type 1150 is the last entry of the server length table. A higher server type would get body
// length 0 until the table's end is moved along with it.
[[nodiscard]] inline bool Fill_STavroOpt_PriceRange_Limit(COptionCursor* cursor, const STavroOptPriceRangeLimit& body,
                                                          std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kPriceRangeLimit, "PriceRange_Limit", body, error, role);
}

// First of the client-use writers: type 50001 lies in the 50000 to 50499 range that
// IsClientUseOption accepts.
[[nodiscard]] inline bool Fill_STavroOpt_ClientUse_HoldDays(COptionCursor* cursor, const STavroOptHoldDays& body,
                                                            std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kClientUseHoldDays, "ClientUse_HoldDays", body, error, role);
}

// Type 50003 misses the server table and is found at index 3 of the client table, which gives the
// same 17 bytes as type 1020.
[[nodiscard]] inline bool Fill_STavroOpt_ClientUse_TimeRange(COptionCursor* cursor, const STavroOptTimeRange& body,
                                                             std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kClientUseTimeRange, "ClientUse_TimeRange", body, error,
                                      role);
}

// Type 50004 has a 16-byte body, 22 bytes with the head.
[[nodiscard]] inline bool Fill_STavroOpt_ClientUse_SellGroup_BuyTime(COptionCursor* cursor,
                                                                     const STavroOptBuyTime& body, std::string& error,
                                                                     BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kClientUseSellGroupBuyTime, "ClientUse_SellGroup_BuyTime",
                                      body, error, role);
}

// Type 50005 has the shortest body of the known types: 9 bytes, so 15 with the head.
[[nodiscard]] inline bool Fill_STavroOpt_ClientUse_Position(COptionCursor* cursor, const STavroOptPosition& body,
                                                            std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kClientUsePosition, "ClientUse_Position", body, error, role);
}

// Type 50006 ends the client length table, so a new client type above it needs a longer table as
// well as a case in BodyLengthOf.
[[nodiscard]] inline bool Fill_STavroOpt_ClientUse_SellGroup_PriceProtect(COptionCursor* cursor,
                                                                          const STavroOptPriceProtect& body,
                                                                          std::string& error, BYTE role)
{
    return option_writer_detail::Fill(cursor, option_type::kClientUseSellGroupPriceProtect,
                                      "ClientUse_SellGroup_PriceProtect", body, error, role);
}
