#pragma once

// Sending one stock order: its row behind a request head the manager fills from the chosen
// login record, as a text request under the window's order id. UI thread.
#include "Common/TradeHelpers/OrderRow.h"
#include "Platform/Win32Types.h"

#include <string>

class ITradeBusiWndManager;
class SAccountInfo;

// function: "410411" or "410611". False when record is none of the account's or the manager
// did not send; *slot holds the request id otherwise.
[[nodiscard]] bool SendOrderRequest(ITradeBusiWndManager& manager, SAccountInfo& account, int record,
                                    const std::string& function, const order_rules::SOrderFields& fields,
                                    unsigned* slot, HWND reply);
