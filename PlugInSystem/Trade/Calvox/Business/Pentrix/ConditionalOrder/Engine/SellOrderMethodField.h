#pragma once

// The two order methods of a stock sell order, in the order's own bytes: the stop-loss method
// and the method every other sell condition places its orders by. Fill ratios are held x10000.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <cstdint>

namespace stop_loss_method_field {
inline constexpr RecordField<std::int32_t> kSZRepost{164};
inline constexpr RecordField<std::int32_t> kSHRepost{172};
inline constexpr RecordField<std::int32_t> kRepostSeconds{176};
inline constexpr RecordField<std::int32_t> kRepostFillRatio{180};
inline constexpr RecordField<BYTE> kLimitOrder{184};
inline constexpr RecordField<BYTE> kPriceSign{185};  // 0 plus, 1 minus
inline constexpr RecordField<BYTE> kLimitDownOrder{186};
inline constexpr RecordField<std::int64_t> kPriceOffset{188};
inline constexpr RecordField<BYTE> kProtectType{200};
inline constexpr RecordField<float> kProtectRate{201};
inline constexpr RecordField<BYTE> kRepostProtectType{205};
inline constexpr RecordField<float> kRepostProtectRate{206};
}  // namespace stop_loss_method_field

namespace take_profit_method_field {
inline constexpr RecordField<std::int32_t> kLimitMethod{210};  // 1: a limit order
inline constexpr RecordField<WORD> kOrderType{214};            // a BSFlag_Price type
inline constexpr RecordField<BYTE> kPriceSign{216};
inline constexpr RecordField<std::int64_t> kPriceOffset{217};
inline constexpr RecordField<std::int32_t> kLimitRepost{225};
inline constexpr RecordField<std::int32_t> kRepostSeconds{229};
inline constexpr RecordField<std::int32_t> kRepostFillRatio{233};
inline constexpr RecordField<BYTE> kLowestWhenLower{237};
inline constexpr RecordField<std::int32_t> kSZRepost{238};
inline constexpr RecordField<std::int32_t> kSHRepost{246};
inline constexpr RecordField<std::int32_t> kSHRepostSeconds{250};
inline constexpr RecordField<std::int32_t> kSHRepostFillRatio{254};
inline constexpr RecordField<BYTE> kProtectType{258};
inline constexpr RecordField<float> kProtectRate{259};
inline constexpr RecordField<BYTE> kRepostProtectType{263};
inline constexpr RecordField<float> kRepostProtectRate{264};
}  // namespace take_profit_method_field
