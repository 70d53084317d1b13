#pragma once

// What the order lists share: the request of today's orders, the cells of an order row, the
// rows the cancel list and the tender-offer list keep, and the cancel of one order (its
// confirmation text and its request). Plain functions over the answer table, so every rule is
// testable without a window.
#include "Platform/Win32Types.h"

#include <optional>
#include <string>
#include <string_view>

class CRequestTable;
class CTextTable;
class ITradeBusiWndManager;
class SAccountInfo;

// Today's orders (410510): the fields of one page after the cursor.
void AddTodaysOrderFields(CRequestTable& request, const std::string& cursor);
// The order history (411511) after its date range: the same fields as today's orders.
void AddOrderHistoryFields(CRequestTable& request, const std::string& cursor);

// The order lists ask only for an account the counter knows: one with a login record.
[[nodiscard]] bool HasLoginRecord(const SAccountInfo* account);

// An order cell: "bsflag" by its central name, "orderstatus" by the text of its first
// character, "cancelflag" F/T as 正常/撤单 when asked, "opertime" hh:mm:ss from hhmmss or,
// in the history, from hhmmss followed by two more digits. Nothing for other fields.
struct SOrderCellStyle {
    bool cancelFlagText = true;
    bool eightDigitTime = false;
};
[[nodiscard]] std::optional<std::string> OrderCell(ITradeBusiWndManager* manager, const std::string& field,
                                                   std::string_view value, SOrderCellStyle style);
[[nodiscard]] std::string FormatEightDigitTime(std::string_view value);

// The cancel list keeps an order that can still be cancelled: not finished (status 5, 6, 8
// or 9) and not itself a cancel (cancel flag "T").
[[nodiscard]] bool IsCancellableOrder(std::string_view orderstatus, std::string_view cancelflag);
// The tender-offer list keeps declarations and releases: "0Y" and "0E", a one-character flag
// read with a leading "0".
[[nodiscard]] bool IsTenderOfferFlag(std::string_view bsflag);

// The confirmation of one order's cancel (row of the answer table), and the note that the
// conditional-order edition adds to every cancel confirmation.
[[nodiscard]] std::string SingleCancelText(ITradeBusiWndManager& manager, const CTextTable& table, int row);
[[nodiscard]] std::string WithConditionalOrderNote(ITradeBusiWndManager& manager, std::string text);
inline constexpr const char* kCancelCaption = "撤单";
// Asks the investor; false when the cancel is called off.
[[nodiscard]] bool ConfirmCancel(ITradeBusiWndManager& manager, const std::string& text);

// Sends the cancel (410413) of one order row; the id goes to *idSlot (0 when not sent).
BOOL SendOrderCancel(ITradeBusiWndManager& manager, const CTextTable& table, int row, unsigned* idSlot, HWND replyWnd);
