#pragma once

// The login dialog's remembered accounts: which entry the account field proposes when the
// dialog opens, and how a completed login changes the list and the remembered index.
#include <string>
#include <string_view>
#include <vector>

// The first entry that begins with text, compared without regard to case (the account field
// proposes it); -1 for an empty text or when none does.
[[nodiscard]] int FindAccountEntry(const std::vector<std::string>& accounts, std::string_view text);

// After a login: the account text (trimmed) joins the list unless an entry equals it without
// regard to case. The remembered index is the entry picked in the field, or, when the text was
// typed rather than picked (selection -1), the last entry of the list.
[[nodiscard]] int RememberAccount(std::vector<std::string>& accounts, std::string_view accountText, int selection);
