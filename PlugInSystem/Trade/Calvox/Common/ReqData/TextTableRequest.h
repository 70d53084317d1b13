#pragma once

// Sending one request table as a text request (kind 2015): the request text behind a zeroed
// request head (see SBizRequestHead.h), which the manager fills as it sends.
#include "Platform/Win32Types.h"

#include <initializer_list>
#include <span>
#include <string_view>

class CRequestTable;
class CTextTable;
class ITradeBusiWndManager;
struct TradeEventRecord;

// What the manager's send answered: TRUE when the request went out, its id in *idSlot.
// FALSE when the buffer cannot be made.
[[nodiscard]] BOOL SendTextTableRequest(ITradeBusiWndManager& manager, const CRequestTable& table, unsigned* idSlot,
                                        HWND replyWnd);

// Reads a text answer (kind 2015) into table through the manager, after the rows it has when
// append; true when it parsed and answers one of the functions (letters in either case).
[[nodiscard]] bool ParseTextAnswerOf(ITradeBusiWndManager& manager, const TradeEventRecord& record, CTextTable& table,
                                     std::span<const std::string_view> functions, bool append = false);
[[nodiscard]] inline bool ParseTextAnswerOf(ITradeBusiWndManager& manager, const TradeEventRecord& record,
                                            CTextTable& table, std::initializer_list<std::string_view> functions,
                                            bool append = false)
{
    return ParseTextAnswerOf(manager, record, table, std::span(functions.begin(), functions.size()), append);
}

// The security-information query (410203) of code in market (empty: every market), at most
// rowcount rows.
void AddSecurityInfoRow(CRequestTable& table, std::string_view market, std::string_view code,
                        std::string_view rowcount);

// The repo-days query (410462) of code in market.
void AddRepoDaysRow(CRequestTable& table, std::string_view code, std::string_view market);
