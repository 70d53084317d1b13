#pragma once

// One writer per option block. Each appends its whole block (head and body, unnamed bytes zero)
// at the cursor and returns true. Without a cursor, or when the cursor's buffer cannot take
// the block, it appends its own name, "()", a tab and "Error" to the error text, so a run of
// failing writers leaves one line per failure, and writes nothing.
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include <string>

class COptionCursor;

// A head and a zero body of the type's length (none for an unknown type).
[[nodiscard]] bool Fill_STavroOpt_Head(COptionCursor* cursor, WORD type, BYTE role, std::string& error);

[[nodiscard]] bool Fill_STavroOpt_LevelLow_By_MatchRate(COptionCursor* cursor, const STavroOptLevelLowByMatchRate& body,
                                                        std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_TimeRange(COptionCursor* cursor, const STavroOptTimeRange& body, std::string& error,
                                            BYTE role);
[[nodiscard]] bool Fill_STavroOpt_Zhangfu(COptionCursor* cursor, const STavroOptZhangfu& body, std::string& error,
                                          BYTE role);
[[nodiscard]] bool Fill_STavroOpt_Newest_Increase_From_Cost(COptionCursor* cursor, const STavroOptNewestRate& body,
                                                            std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_Newest_Decrease_From_High(COptionCursor* cursor, const STavroOptNewestRate& body,
                                                            std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_Huiluo(COptionCursor* cursor, const STavroOptHuiluo& body, std::string& error,
                                         BYTE role);
[[nodiscard]] bool Fill_STavroOpt_PriceCompare(COptionCursor* cursor, const STavroOptPriceCompare& body,
                                               std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_BSFlag_Price(COptionCursor* cursor, const STavroOptBSFlagPrice& body,
                                               std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_NextOp2(COptionCursor* cursor, const STavroOptNextOp2& body, std::string& error,
                                          BYTE role);
[[nodiscard]] bool Fill_STavroOpt_BuyExit(COptionCursor* cursor, const STavroOptBuyExit& body, std::string& error,
                                          BYTE role);
[[nodiscard]] bool Fill_STavroOpt_Depend(COptionCursor* cursor, const STavroOptDepend& body, std::string& error,
                                         BYTE role);
[[nodiscard]] bool Fill_STavroOpt_Invalid(COptionCursor* cursor, const STavroOptInvalid& body, std::string& error,
                                          BYTE role);
[[nodiscard]] bool Fill_STavroOpt_RiseJC(COptionCursor* cursor, const STavroOptRiseJC& body, std::string& error,
                                         BYTE role);
[[nodiscard]] bool Fill_STavroOpt_PriceRange_Accord(COptionCursor* cursor, const STavroOptPriceRangeAccord& body,
                                                    std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_PriceRange_Limit(COptionCursor* cursor, const STavroOptPriceRangeLimit& body,
                                                   std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_ClientUse_HoldDays(COptionCursor* cursor, const STavroOptHoldDays& body,
                                                     std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_ClientUse_TimeRange(COptionCursor* cursor, const STavroOptTimeRange& body,
                                                      std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_ClientUse_SellGroup_BuyTime(COptionCursor* cursor, const STavroOptBuyTime& body,
                                                              std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_ClientUse_Position(COptionCursor* cursor, const STavroOptPosition& body,
                                                     std::string& error, BYTE role);
[[nodiscard]] bool Fill_STavroOpt_ClientUse_SellGroup_PriceProtect(COptionCursor* cursor,
                                                                   const STavroOptPriceProtect& body,
                                                                   std::string& error, BYTE role);
