/*
 * Searches and extends the caller's list of accounts, ignoring case both when proposing an entry
 * and when looking for a duplicate.
 */
#include "Business/Corvana/Login/LoginChoices.h"

#include "Business/Corvana/Login/LoginAccountTypes.h"
#include "Platform/AsciiCase.h"

#include <algorithm>

int FindAccountEntry(const std::vector<std::string>& accounts, std::string_view text)
{
    // Every entry begins with an empty text, so without this test the first account would be
    // proposed.
    if (text.empty())
        return -1;
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const std::string& entry) { return plat::StartsWithNoCase(entry, text); });
    return it == accounts.end() ? -1 : static_cast<int>(it - accounts.begin());
}

int RememberAccount(std::vector<std::string>& accounts, std::string_view accountText, int selection)
{
    const std::string_view account = TrimmedText(accountText);
    const bool known = std::any_of(accounts.begin(), accounts.end(),
                                   [&](const std::string& entry) { return plat::EqualsNoCase(entry, account); });
    // The entry is added before the index is worked out: a new account typed with two in the list
    // becomes the third, and the result is 2. Blank text adds nothing, and with an empty list the
    // result is 0.
    if (!known && !account.empty())
        accounts.emplace_back(account);
    if (selection >= 0)
        return selection;
    return accounts.empty() ? 0 : static_cast<int>(accounts.size()) - 1;
}
