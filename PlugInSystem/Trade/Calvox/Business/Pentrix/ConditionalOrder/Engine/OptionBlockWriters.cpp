#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWriters.h"

#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"

#include <string_view>

using namespace option_type;

namespace {

// The failure line of a writer whose block the cursor refused or that had no cursor.
bool Failed(std::string_view name, std::string& error)
{
    error += "Fill_STavroOpt_";
    error += name;
    error += "()\tError";
    return false;
}

template <class Body>
bool Fill(COptionCursor* cursor, WORD type, std::string_view name, const Body& body, std::string& error, BYTE role)
{
    std::span<BYTE> out;
    if (cursor == nullptr || !cursor->AppendBlock(type, role, out))
        return Failed(name, error);
    EncodeOptionBody(body, out);
    return true;
}

}  // namespace

bool Fill_STavroOpt_Head(COptionCursor* cursor, WORD type, BYTE role, std::string& error)
{
    std::span<BYTE> body;
    return (cursor != nullptr && cursor->AppendBlock(type, role, body)) || Failed("Head", error);
}

bool Fill_STavroOpt_LevelLow_By_MatchRate(COptionCursor* cursor, const STavroOptLevelLowByMatchRate& body,
                                          std::string& error, BYTE role)
{
    return Fill(cursor, kLevelLowByMatchRate, "LevelLow_By_MatchRate", body, error, role);
}

bool Fill_STavroOpt_TimeRange(COptionCursor* cursor, const STavroOptTimeRange& body, std::string& error, BYTE role)
{
    return Fill(cursor, kTimeRange, "TimeRange", body, error, role);
}

bool Fill_STavroOpt_Zhangfu(COptionCursor* cursor, const STavroOptZhangfu& body, std::string& error, BYTE role)
{
    return Fill(cursor, kZhangfu, "Zhangfu", body, error, role);
}

bool Fill_STavroOpt_Newest_Increase_From_Cost(COptionCursor* cursor, const STavroOptNewestRate& body,
                                              std::string& error, BYTE role)
{
    return Fill(cursor, kNewestIncreaseFromCost, "Newest_Increase_From_Cost", body, error, role);
}

bool Fill_STavroOpt_Newest_Decrease_From_High(COptionCursor* cursor, const STavroOptNewestRate& body,
                                              std::string& error, BYTE role)
{
    return Fill(cursor, kNewestDecreaseFromHigh, "Newest_Decrease_From_High", body, error, role);
}

bool Fill_STavroOpt_Huiluo(COptionCursor* cursor, const STavroOptHuiluo& body, std::string& error, BYTE role)
{
    return Fill(cursor, kHuiluo, "Huiluo", body, error, role);
}

bool Fill_STavroOpt_PriceCompare(COptionCursor* cursor, const STavroOptPriceCompare& body, std::string& error,
                                 BYTE role)
{
    return Fill(cursor, kPriceCompare, "PriceCompare", body, error, role);
}

bool Fill_STavroOpt_BSFlag_Price(COptionCursor* cursor, const STavroOptBSFlagPrice& body, std::string& error, BYTE role)
{
    return Fill(cursor, kBSFlagPrice, "BSFlag_Price", body, error, role);
}

bool Fill_STavroOpt_NextOp2(COptionCursor* cursor, const STavroOptNextOp2& body, std::string& error, BYTE role)
{
    return Fill(cursor, kNextOp2, "NextOp2", body, error, role);
}

bool Fill_STavroOpt_BuyExit(COptionCursor* cursor, const STavroOptBuyExit& body, std::string& error, BYTE role)
{
    return Fill(cursor, kBuyExit, "BuyExit", body, error, role);
}

bool Fill_STavroOpt_Depend(COptionCursor* cursor, const STavroOptDepend& body, std::string& error, BYTE role)
{
    return Fill(cursor, kDepend, "Depend", body, error, role);
}

bool Fill_STavroOpt_Invalid(COptionCursor* cursor, const STavroOptInvalid& body, std::string& error, BYTE role)
{
    return Fill(cursor, kInvalid, "Invalid", body, error, role);
}

bool Fill_STavroOpt_RiseJC(COptionCursor* cursor, const STavroOptRiseJC& body, std::string& error, BYTE role)
{
    return Fill(cursor, kRiseJC, "RiseJC", body, error, role);
}

bool Fill_STavroOpt_PriceRange_Accord(COptionCursor* cursor, const STavroOptPriceRangeAccord& body, std::string& error,
                                      BYTE role)
{
    return Fill(cursor, kPriceRangeAccord, "PriceRange_Accord", body, error, role);
}

bool Fill_STavroOpt_PriceRange_Limit(COptionCursor* cursor, const STavroOptPriceRangeLimit& body, std::string& error,
                                     BYTE role)
{
    return Fill(cursor, kPriceRangeLimit, "PriceRange_Limit", body, error, role);
}

bool Fill_STavroOpt_ClientUse_HoldDays(COptionCursor* cursor, const STavroOptHoldDays& body, std::string& error,
                                       BYTE role)
{
    return Fill(cursor, kClientUseHoldDays, "ClientUse_HoldDays", body, error, role);
}

bool Fill_STavroOpt_ClientUse_TimeRange(COptionCursor* cursor, const STavroOptTimeRange& body, std::string& error,
                                        BYTE role)
{
    return Fill(cursor, kClientUseTimeRange, "ClientUse_TimeRange", body, error, role);
}

bool Fill_STavroOpt_ClientUse_SellGroup_BuyTime(COptionCursor* cursor, const STavroOptBuyTime& body, std::string& error,
                                                BYTE role)
{
    return Fill(cursor, kClientUseSellGroupBuyTime, "ClientUse_SellGroup_BuyTime", body, error, role);
}

bool Fill_STavroOpt_ClientUse_Position(COptionCursor* cursor, const STavroOptPosition& body, std::string& error,
                                       BYTE role)
{
    return Fill(cursor, kClientUsePosition, "ClientUse_Position", body, error, role);
}

bool Fill_STavroOpt_ClientUse_SellGroup_PriceProtect(COptionCursor* cursor, const STavroOptPriceProtect& body,
                                                     std::string& error, BYTE role)
{
    return Fill(cursor, kClientUseSellGroupPriceProtect, "ClientUse_SellGroup_PriceProtect", body, error, role);
}
