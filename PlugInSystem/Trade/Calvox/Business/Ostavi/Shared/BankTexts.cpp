/*
 * Turns codes and amounts into the Chinese texts the bank windows show. The amount writer prints
 * the number first and then walks its digits from left to right, adding units by place; unknown
 * codes give empty texts.
 */
#include "Business/Ostavi/Shared/BankTexts.h"

#include "Business/Ostavi/Shared/OstaviLog.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
// By a digit's place above the units digit, less one: the tens digit has place 0.
constexpr const char* kUnits[] = {"拾", "佰", "仟", "万", "拾", "佰", "仟", "亿"};

// c must be '0' to '9'; the index is not checked.
const char* Digit(char c)
{
    return kDigits[c - '0'];
}

// place must not be negative. The units repeat every eight places, so place 8 is 拾 again, now
// counting 亿.
const char* Unit(int place)
{
    return kUnits[place % 8];
}

}  // namespace

std::string GetMoneyTypeName(std::string_view moneyType)
{
    if (moneyType == "0")
        return "人民币";
    if (moneyType == "1")
        return "港币";
    if (moneyType == "2")
        return "美元";
    return {};
}

std::optional<std::string> FormatAmountInCapitals(double amount)
{
    // The formatter rounds: what is written is the amount as it would be shown.
    const int length = std::snprintf(nullptr, 0, "%.2f", amount);
    if (length <= 0)
        return std::nullopt;
    std::string printed(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(printed.data(), printed.size(), "%.2f", amount);
    printed.resize(static_cast<std::size_t>(length));
    if (printed[0] == '-') {
        qCInfo(lcOstavi) << "no capitals for an amount below 0";
        return std::nullopt;
    }
    const std::size_t point = printed.find('.');
    if (point == std::string::npos || point + 2 >= printed.size())
        return std::nullopt;  // not a finite number
    const int integerDigits = static_cast<int>(point);
    std::string text = Digit(printed[0]);
    if (integerDigits >= 2)
        text += Unit(integerDigits - 2);
    // 1005 prints as "1005.00": 壹仟 is written first, the two zeros add nothing, and 5 finds a zero
    // before it, so 零伍 follows.
    for (int i = 1; i < integerDigits; ++i) {
        const int place = integerDigits - 2 - i;  // -1 for the units digit
        const char c = printed[static_cast<std::size_t>(i)];
        if (c == '0') {
            if (place < 0)
                continue;
            if (place % 8 == 7) {
                text += "亿";
            } else if (place % 8 == 3) {
                // A ten-thousands digit of 0 names its group unless the whole group is 0.
                bool groupEmpty = true;
                // For 100000 the digit before is 1, giving 壹拾万; for 100000000 the three digits
                // before are 0, so only 壹亿 is written.
                for (int j = i - 1; j >= 0 && j >= i - 3; --j)
                    groupEmpty = groupEmpty && printed[static_cast<std::size_t>(j)] == '0';
                if (!groupEmpty)
                    text += "万";
            }
            continue;
        }
        if (printed[static_cast<std::size_t>(i - 1)] == '0')
            text += "零";
        text += Digit(c);
        if (place >= 0)
            text += Unit(place);
    }
    text += "元";
    const char tenths = printed[point + 1];
    const char hundredths = printed[point + 2];
    if (tenths == '0' && hundredths == '0')
        return text;
    // A zero here is still written when fen follow: 0.05 becomes 零元零伍分.
    text += Digit(tenths);
    if (tenths != '0')
        text += "角";
    if (hundredths != '0') {
        text += Digit(hundredths);
        text += "分";
    }
    return text;
}

std::string TransferStatusText(char status)
{
    static constexpr const char* kTexts[] = {"未报",   "已报",   "成功",       "失败",      "超时",
                                             "待冲正", "已冲正", "调整为成功", "调整为失败"};
    // The range check keeps the index inside the nine texts.
    if (status < '0' || status > '8')
        return {};
    return kTexts[status - '0'];
}
