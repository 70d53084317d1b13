#pragma once

// What the dialogs that flash commands open share: a dialog with its own request part, the
// busy mark a new command respects while an order goes out, one order per press, and the order
// sent with the wait for its outcome. UI thread.
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/IOrderCommandDialog.h"
#include "Common/Controls/COrderPressHold.h"
#include "Common/Controls/CWidgetOwnerItems.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QPushButton;

class COrderCommandDialog : public CDialog, public CReqData, public IOrderCommandDialog {
public:
    ~COrderCommandDialog() override;

    // IOrderCommandDialog
    [[nodiscard]] CDialog& Dialog() override { return *this; }
    [[nodiscard]] bool IsIdle() const override { return !m_submitting; }

protected:
    explicit COrderCommandDialog(CWnd* parent);

    void ShowBoxText(const std::string& text, const char* caption = "提示", UINT type = MB_ICONINFORMATION);
    // Runs a question that waits for the investor (a box, the confirmation): its answer, or none
    // when the dialog went meanwhile, after which nothing of it may be touched.
    [[nodiscard]] std::optional<int> AskWhileAlive(const std::function<int()>& ask);
    // The current account's shareholders of the stock markets: the first of market selected, the
    // first of all for an empty market, none when the account has none of market.
    void FillShareholders(QComboBox* combo, const std::string& market);
    // Sends the order of login record record under the order id and waits, with the press's
    // submit held, until the channel names it: answered, refused, timed out or dropped. False
    // when it did not go out, or when the dialog went during the wait (then nothing of it may be
    // touched).
    bool SendOrderAndWait(int record, const std::string& function, const order_rules::SOrderFields& fields,
                          const COrderPressHold::CPress& press);

    bool m_submitting = false;
    // One order per press: the dialog's submit (set by the dialog), held from its press until the
    // outcome of the order it sent.
    COrderPressHold m_orderHold;
    // False once the object is gone: a wait inside a submit may outlive it.
    const std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    CWidgetOwnerItems m_ownerItems{this};
};
