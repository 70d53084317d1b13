#pragma once

// The kind of a new issue as the lists of the new-stock and bond plug-ins show it.
#include <string>

// '0' "申购", '1' "配售", any other character the empty text.
[[nodiscard]] std::string GetIssueTypeText(char issueType);
