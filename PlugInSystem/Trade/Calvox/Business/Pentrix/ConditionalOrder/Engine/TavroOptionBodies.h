#pragma once

// The bodies of the option blocks as plain values, with their codecs. Field names follow the
// server's option records; rates are fractions (0.05 is 5 %), prices x10000, times hhmmss.
// Every byte a body does not name travels as zero.
#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"

#include <cstdint>
#include <span>

// 1010: fixed matching parameters every order carries.
struct STavroOptLevelLowByMatchRate {
    std::int32_t first = 0;
    WORD second = 0;
    float rate = 0;
    WORD fourth = 0;
    bool operator==(const STavroOptLevelLowByMatchRate&) const = default;
};

// 1020 and 50003.
struct STavroOptTimeRange {
    BYTE restricted = 0;
    DWORD timeBegin = 0;
    DWORD timeEnd = 0;
    bool operator==(const STavroOptTimeRange&) const = default;
};

// 1040.
struct STavroOptZhangfu {
    float fZhangfu = 0;
    BYTE btTavroHoldType = 0;
    BYTE btCompareType = 0;  // 1 lower, 2 upper bound of the rise range, 4 exit bound
    bool operator==(const STavroOptZhangfu&) const = default;
};

// 1042 and 1043.
struct STavroOptNewestRate {
    float fRate = 0;
    BYTE btTavroHoldType = 0;
    BYTE btCompareType = 0;
    BYTE bAsPriceBaseline = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    BYTE btSellUpperMark = 0;  // 1 on the sell side's upper-bound blocks
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptNewestRate&) const = default;
};

// 1050; its byte 8 is always written as 1.
struct STavroOptHuiluo {
    BYTE bAsPriceBaseline = 0;
    float fFudu = 0;
    BYTE btTavroHoldType = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptHuiluo&) const = default;
};

// 1060.
struct STavroOptPriceCompare {
    BYTE bAsPriceBaseline = 0;
    BYTE btPriceCompareType = 0;  // 1 at or above, 2 at or below, 3 the line alone, 4 draw-down
    std::int64_t n64PriceLine = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptPriceCompare&) const = default;
};

// 1070. Which of the last fields travel depends on the placement type; the others are written
// as zero and read back as zero.
struct STavroOptBSFlagPrice {
    BYTE bIsNextOp = 0;  // 1 on the order re-posted after a cancel
    BYTE btBSType = 0;   // 10 limit, 20 counterparty best, 30 five-level IOC, 40 five-level to limit, 50 limit-down
    std::int64_t n64PriceAdd = 0;
    BYTE bLowestWhenLower = 0;    // type 10
    BYTE btPriceProtectType = 0;  // type 40: 30 the latest price, else the limit-down price
    float fProtectDiffRate = 0;   // type 40
    BYTE bNewestIsLine = 0;       // type 50
    BYTE btNewestIsLineType = 0;  // type 50
    float fNewestDiffRate = 0;    // type 50
    bool operator==(const STavroOptBSFlagPrice&) const = default;
};

// 1090.
struct STavroOptNextOp2 {
    float fillRatio = 0;
    DWORD seconds = 0;
    bool operator==(const STavroOptNextOp2&) const = default;
};

// 1100.
struct STavroOptBuyExit {
    float exitPercent = 0;  // in percent, not a fraction
    bool operator==(const STavroOptBuyExit&) const = default;
};

// 1110.
struct STavroOptDepend {
    WORD dependPolicyId = 0;
    BYTE dependType = 0;
    bool operator==(const STavroOptDepend&) const = default;
};

// 1120.
struct STavroOptInvalid {
    double otherPolicyMinMatchRate = 0;
    bool operator==(const STavroOptInvalid&) const = default;
};

// 1130.
struct STavroOptRiseJC {
    std::int64_t n64PriceLineLow = 0;
    std::int64_t n64PriceLineHigh = 0;
    BYTE bAsPriceBaseline = 0;
    std::int64_t n64PriceLine = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptRiseJC&) const = default;
};

// 1140.
struct STavroOptPriceRangeAccord {
    std::int64_t lowPrice = 0;
    std::int64_t highPrice = 0;
    BYTE flag = 0;
    bool operator==(const STavroOptPriceRangeAccord&) const = default;
};

// 1150.
struct STavroOptPriceRangeLimit {
    std::int64_t n64PriceLineLow = 0;
    std::int64_t n64PriceLineHigh = 0;
    DWORD dwBeforeThisTime = 0;
    bool operator==(const STavroOptPriceRangeLimit&) const = default;
};

// 50001.
struct STavroOptHoldDays {
    WORD periods = 0;  // K-line periods
    bool operator==(const STavroOptHoldDays&) const = default;
};

// 50004.
struct STavroOptBuyTime {
    DWORD buyTime = 0;
    DWORD buyTimeHhmmss = 0;
    bool operator==(const STavroOptBuyTime&) const = default;
};

// 50005.
struct STavroOptPosition {
    BYTE positionType = 0;
    bool operator==(const STavroOptPosition&) const = default;
};

// 50006: the stop-loss and take-profit protection of a sell order, first order and re-post.
struct STavroOptPriceProtect {
    BYTE stopLossType = 0;
    BYTE stopLossRepostType = 0;
    float stopLossRate = 0;
    float stopLossRepostRate = 0;
    BYTE takeProfitType = 0;
    BYTE takeProfitRepostType = 0;
    float takeProfitRate = 0;
    float takeProfitRepostRate = 0;
    bool operator==(const STavroOptPriceProtect&) const = default;
};

// Writes the named fields into a zeroed body of the type's length (a shorter span takes only
// the fields that fit).
template <class Body> void EncodeOptionBody(const Body& body, std::span<BYTE> out);
// False when in is shorter than the body's layout; the body is then left alone.
template <class Body> [[nodiscard]] bool DecodeOptionBody(std::span<const BYTE> in, Body& body);
