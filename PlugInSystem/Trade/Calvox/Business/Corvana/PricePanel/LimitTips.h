#pragma once

// The tooltips of the buy and sell limits: a first sentence with the rule of the security's
// class, then how the base price is chosen, what the limit means and that it is a guide only.
// Texts are UTF-8 with CR LF line breaks.
#include <string>
#include <string_view>

// Each with its CR LF, or empty for a class without a rule; the texts are static.
struct SLimitTipSentences {
    std::string_view buy;
    std::string_view sell;
};

[[nodiscard]] SLimitTipSentences LimitTipSentences(int securityClass);

// The whole tooltip: the sentence, then the explanation.
[[nodiscard]] std::string BuyLimitTip(std::string_view sentence);
[[nodiscard]] std::string SellLimitTip(std::string_view sentence);
