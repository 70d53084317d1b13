/*
 * Maps a one-character issue type to its Chinese label by a switch.
 */
#include "Common/TradeHelpers/IssueTypeText.h"

std::string GetIssueTypeText(char issueType)
{
    switch (issueType) {
    case '0': return "申购";
    case '1': return "配售";
    default: return {};
    }
}
