#pragma once

// The logged-in account's funds answer (410502), asked of the counter through the central
// plug-in as the windows ask it: one row per currency. Whole-flow tests read it to see what
// every window of funds is shown.
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>
#include <memory>
#include <string>

// await: pumps the thread's messages until its condition holds (false when it never does).
inline std::unique_ptr<CTextTable> AskFundsAnswer(ITradeBusiWndManager& manager,
                                                  const std::function<bool(std::function<bool()>)>& await)
{
    CWidgetWnd sink;
    (void)sink.CreateWidgetWindow(nullptr);
    unsigned id = 0;
    auto funds = std::make_unique<CTextTable>();
    sink.OnMessage(::WM_KYVERN_EVENT, [&](WPARAM w, LPARAM) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        std::string function;
        if (record->requestId == id && record->functionCode == RequestKindTextTable)
            (void)manager.ParseAnswer(record->data, &function, funds.get(), FALSE);
        id = 0;
        return LRESULT{0};
    });
    manager.SendFundQuery(&id, sink.GetSafeHwnd());
    (void)await([&] { return id == 0; });
    sink.DestroyWindow();
    return funds;
}

// A column of the answer's row of a currency ("0" renminbi, "1" Hong Kong, "2" US dollars);
// empty without one.
inline std::string FundsCell(const CTextTable& funds, const char* moneytype, const char* column)
{
    for (int row = 1; row < funds.GetRowCount(); ++row)
        if (const char* money = funds.GetValue(row, "moneytype"); money != nullptr && std::string(money) == moneytype) {
            const char* value = funds.GetValue(row, column);
            return value != nullptr ? value : "";
        }
    return {};
}
