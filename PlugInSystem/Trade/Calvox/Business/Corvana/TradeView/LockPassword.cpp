#include "Business/Corvana/TradeView/LockPassword.h"

#include "Common/Utility/SecureWipe.h"

#include <algorithm>

namespace {

// 'A'..'Z' to 'a'..'z' without a branch on the character.
unsigned char FoldCase(unsigned char c)
{
    const unsigned upper = static_cast<unsigned>(static_cast<unsigned char>(c - 'A') < 26U);
    return static_cast<unsigned char>(c | (upper << 5U));
}

}  // namespace

bool PasswordMatches(std::string_view typed, std::string_view stored)
{
    const std::size_t length = std::max(typed.size(), stored.size());
    unsigned difference = typed.size() == stored.size() ? 0U : 1U;
    for (std::size_t i = 0; i < length; ++i) {
        // Past the shorter text's end a zero stands in: the loop's length never depends on it.
        const auto a = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0U;
        const auto b = i < stored.size() ? static_cast<unsigned char>(stored[i]) : 0U;
        difference |=
            static_cast<unsigned>(FoldCase(static_cast<unsigned char>(a)) ^ FoldCase(static_cast<unsigned char>(b)));
    }
    return difference == 0;
}

SecretText::~SecretText()
{
    if (!m_text.empty())
        SecureWipe(m_text.data(), m_text.size());
    m_text.clear();
}
