#pragma once

// The rules of the ETF and structured-fund order views that need no window: the form table of a
// path, the order row, the confirmation's text and the structured view's two lists.
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CRequestTable;
struct SKyvernAccountRecord;

namespace exchange_order {

// The table of forms whose path is path; null for another path.
template <class Form> [[nodiscard]] const Form* FormOfPath(std::span<const Form> forms, std::string_view path)
{
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const Form& f) { return path == f.path; });
    return form != forms.end() ? &*form : nullptr;
}

// The order (410411): one row of the 30 fields, qty before an empty price.
struct SOrder {
    std::string market;
    std::string secuid;
    std::int64_t fundid = 0;
    std::string stkcode;
    std::string bsflag;
    int quantity = 0;
    std::string risksignsno;  // empty when nothing was signed
};
void AddOrderRow(CRequestTable& table, const SOrder& order);

// The confirmation's lines, shown by the central plug-in's confirmation dialog.
struct SConfirmLines {
    std::string operation;
    std::string codeCaption;  // "ETF 代码" or "基金代码"
    std::string code;
    std::string name;
    std::string amountLabel;
    int quantity = 0;
    std::string unit;
    std::string shareholder;
};
[[nodiscard]] std::string ConfirmText(const SConfirmLines& lines);

// The structured view's lists in the area beside the price panel: the holdings over the upper
// 60 % of it (rounded), the second list under them to its bottom.
struct SListsPlacement {
    QRect holdings;
    QRect second;
};
[[nodiscard]] SListsPlacement PlaceStructuredLists(const QRect& area);

}  // namespace exchange_order
