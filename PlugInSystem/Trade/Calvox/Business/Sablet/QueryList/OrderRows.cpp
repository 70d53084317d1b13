/*
 * Builds the order lists' request fields, turns order columns into display text, decides which
 * rows belong in the cancel and tender-offer lists, and cancels a single order. For a cancel,
 * SingleCancelText describes the row, WithConditionalOrderNote may extend that text, ConfirmCancel
 * asks, and SendOrderCancel sends. These steps are separate functions, so the caller must ask
 * before sending. No state is kept between calls.
 */
#include "Business/Sablet/QueryList/OrderRows.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kConditionalOrderNote = "\r\n\r\n当前委托如果是“条件下单”功能下的单，\r\n"
                                              "请在“条件下单”中停止，否则撤单后还会继续下单。\r\n";
constexpr int kConfirmCancelled = 2;
// The system's tooltip text colour, which the confirmation's text takes.
constexpr COLORREF kInfoTextColour = 0x000000;

// The part common to both order requests. The cursor travels as poststr and the page size as
// count, while the stock and order filters stay empty.
void AddOrderFilterFields(CRequestTable& request, const std::string& cursor)
{
    for (const char* name : {"secuid", "stkcode", "ordersno", "Ordergroup", "bankcode"})
        request.AddField(name, "");
    request.AddField("qryflag", "1");
    request.AddField("count", kQueryPageRowsText);
    request.AddField("poststr", cursor);
    request.AddField("extsno", "");
    request.AddField("qryoperway", "");
}

std::string Cell(const CTextTable& table, int row, const char* field)
{
    return std::string(TableText(table, row, field));
}

}  // namespace

void AddTodaysOrderFields(CRequestTable& request, const std::string& cursor)
{
    request.AddField("market", "");
    request.AddField("fundid", "");
    AddOrderFilterFields(request, cursor);
}

// Unlike today's orders, no fundid is added here.
void AddOrderHistoryFields(CRequestTable& request, const std::string& cursor)
{
    request.AddField("market", "");
    AddOrderFilterFields(request, cursor);
}

bool HasLoginRecord(const SAccountInfo* account)
{
    return account != nullptr && account->RecordCount() > 0;
}

// An empty optional means the field has no special text and the caller must format it; an empty
// string means the cell is to be blank. A null manager therefore blanks bsflag and orderstatus.
std::optional<std::string> OrderCell(ITradeBusiWndManager* manager, const std::string& field, std::string_view value,
                                     SOrderCellStyle style)
{
    if (field == "opertime")
        return style.eightDigitTime ? FormatEightDigitTime(value) : FormatMatchTime(value);
    if (field == "bsflag") {
        const char* name = manager != nullptr ? manager->GetBsFlagName(std::string(value).c_str()) : nullptr;
        return std::string(name != nullptr ? name : "");
    }
    if (field == "orderstatus")
        return manager != nullptr && !value.empty() ? manager->GetOrderStatusText(value.front()) : std::string();
    if (field == "cancelflag" && style.cancelFlagText) {
        if (value == "F")
            return std::string("正常");
        if (value == "T")
            return std::string("撤单");
        // Flags other than F and T are shown as received.
        return std::string(value);
    }
    return std::nullopt;
}

std::string FormatEightDigitTime(std::string_view value)
{
    const long long v = std::strtoll(std::string(value).c_str(), nullptr, 10);
    char text[48];
    // The hour is not padded on input: "09301525" is read as 9301525, giving 9, 30 and 15, so
    // "09:30:15"; the last two digits are dropped. Empty or non-numeric text gives "00:00:00".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", v / 1000000, v % 1000000 / 10000, v % 10000 / 100);
    return text;
}

bool IsCancellableOrder(std::string_view orderstatus, std::string_view cancelflag)
{
    // Only the first character of the status counts. With an empty status the cancel flag alone
    // decides.
    if (!orderstatus.empty()) {
        const char status = orderstatus.front();
        if (status == '5' || status == '6' || status == '8' || status == '9')
            return false;
    }
    return cancelflag != "T";
}

bool IsTenderOfferFlag(std::string_view bsflag)
{
    // "Y" becomes "0Y" and is kept; an empty flag stays empty and is rejected.
    const std::string flag = bsflag.size() == 1 ? "0" + std::string(bsflag) : std::string(bsflag);
    return flag == "0Y" || flag == "0E";
}

std::string SingleCancelText(ITradeBusiWndManager& manager, const CTextTable& table, int row)
{
    const std::string code = Cell(table, row, "stkcode");
    std::string name = Cell(table, row, "stkfullname");
    // The full name is preferred, and the short one fills in when it is empty or its column is
    // missing.
    if (name.empty())
        name = Cell(table, row, "stkname");
    if (const char* suffix = manager.GetStockNameSuffix(code.c_str(), Cell(table, row, "market")))
        name += suffix;
    const char* side = manager.GetBsFlagName(Cell(table, row, "bsflag").c_str());
    return std::string("操作类别：撤单\r\n买卖方向：") + (side != nullptr ? side : "") + "\r\n证券代码：" + code + " " +
           name + "        \r\n合同编号：" + Cell(table, row, "ordersno");
}

std::string WithConditionalOrderNote(ITradeBusiWndManager& manager, std::string text)
{
    // The conditional-order edition keeps placing a stopped order's successors.
    if (manager.GetProductId() == 3)
        text += kConditionalOrderNote;
    return text;
}

bool ConfirmCancel(ITradeBusiWndManager& manager, const std::string& text)
{
    // Any result but 2 counts as consent, so a new dialog result would also let the cancel go
    // ahead.
    return manager.ShowConfirmDialog(text.c_str(), kCancelCaption, static_cast<int>(kInfoTextColour), "确认") !=
           kConfirmCancelled;
}

BOOL SendOrderCancel(ITradeBusiWndManager& manager, const CTextTable& table, int row, unsigned* idSlot, HWND replyWnd)
{
    CRequestTable request("410413");
    // The four fields that identify the order are copied unformatted from the row, so the server
    // gets its own codes back, not the display texts.
    for (const char* field : {"orderdate", "fundid", "ordersno", "bsflag"})
        request.AddField(field, Cell(table, row, field));
    request.EndRow();
    *idSlot = 0;
    return SendTextTableRequest(manager, request, idSlot, replyWnd);
}
