#pragma once

// What the fund plug-in's plain forms share: a business window on the order forms' ground with
// the fund request base, made under the host's view, whose channel events go to the base
// unless the form takes them first, and which cancels everything it sent when it closes. A
// form builds its controls in a grid, starts its requests once made, and may hold a button
// disabled while a request of its own is outstanding. UI thread.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <string>

class QGridLayout;
class QLabel;
class QWidget;

class CFundFormView : public CWidgetWnd, public ITradeBusiWnd, public CFundDataReq {
public:
    static constexpr const char* kTimeoutText = "请求超时！";

    CFundFormView();
    ~CFundFormView() override;

    // ITradeBusiWnd, in its slot order (Refresh and NewInstance are each form's).
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}

    [[nodiscard]] std::string FieldText(int id) const { return GetDlgItemText(id); }

protected:
    // The form's controls, laid out in grid (two columns: label, field; a third for hints).
    virtual void BuildForm(QGridLayout* grid) = 0;
    // The first requests, once the form is made.
    virtual void OnCreated() = 0;
    // A channel event; true when the form took it, else the request base shows it.
    virtual bool OnOwnEvent(const TradeEventRecord&) { return false; }

    [[nodiscard]] QWidget* Form() const { return m_form; }
    [[nodiscard]] QLabel* Label(const char* text) const;
    [[nodiscard]] ITradeBusiWndManager* Manager() const;
    // The current account when it holds a login record, else null.
    [[nodiscard]] SAccountInfo* AccountWithRecords() const;
    // A box titled "提示".
    void Tip(const std::string& text) const;
    // The form's button stays disabled while the request in slot is outstanding: its answer,
    // refusal or time-out enables it again. Nothing when the request did not go out.
    void HoldUntilAnswered(int buttonId, const unsigned& slot);

private:
    void OnChannelEvent(const TradeEventRecord& record);

    QWidget* m_form = nullptr;
    int m_heldButton = 0;
    const unsigned* m_heldSlot = nullptr;
};
