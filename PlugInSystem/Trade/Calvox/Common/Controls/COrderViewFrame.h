#pragma once

// What every order view of the stock and the fund plug-in is besides its form: the business
// window the trading view hosts, its own request part, the central plug-in's price panel and
// the holdings list beside the form, the quote every 3 s, the key walk through the form, the
// shareholder list, the security handed over by the trading view or by a double click in the
// holdings list, and the chosen shareholder's login record. The plug-ins' order views build
// their forms and their orders on it. UI thread.
#include "Common/Controls/CWidgetOwnerItems.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Common/Records/SListColItem.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QFont>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CViewList;
class IDlgPriceInterface;
class QComboBox;
class QLineEdit;
class QWidget;
struct SChangeWndItemData;
struct SViewListOptions;

class COrderViewFrame : public CWidgetWnd, public ITradeBusiWnd, public CReqData {
public:
    static constexpr int kQuoteTimerId = 1010;
    static constexpr unsigned kQuoteIntervalMs = 3000;

    ~COrderViewFrame() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    // Tab and Enter walk the form's fields; Enter on the quantity submits.
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    // Makes the window under parent: what Create does once it has the host's window.
    BOOL CreateUnder(CWnd* parent);
    [[nodiscard]] CViewList* HoldingsList() const { return m_list.get(); }

protected:
    // path: the view's menu path, which the holdings list chooses its rows and columns by.
    COrderViewFrame(std::string path, bool refreshesFunds);

    // The plug-in's manager; nothing is made without it.
    [[nodiscard]] virtual ITradeBusiWndManager* OwnManager() const = 0;
    // False for a plain order form: no holdings list and no price panel beside it, and no quote
    // asked.
    [[nodiscard]] virtual bool ShowsListAndPanel() const { return true; }
    // The font the form's texts take, so that they grow with the host's dpi as the list and the
    // price panel beside them do: the plug-in font of the host's dpi unless the view names its
    // own; none keeps the application's.
    [[nodiscard]] virtual std::optional<QFont> FormFont() const;
    // The holdings list's columns (before its watch column) and what differs in it.
    [[nodiscard]] virtual std::vector<SListColItem> LoadListColumns() = 0;
    [[nodiscard]] virtual SViewListOptions ListOptions() const;
    // Makes the form's controls; the list, the shareholders and the panel follow.
    virtual void BuildForm() = 0;
    // After the panel is there: the view's own start.
    virtual void FinishCreate() = 0;
    [[nodiscard]] virtual QComboBox* ShareholderCombo() const = 0;
    [[nodiscard]] virtual QLineEdit* CodeEdit() const = 0;
    // The field Tab or Enter moves to from focus; null on the quantity, where Enter submits.
    [[nodiscard]] virtual QWidget* NextField(QWidget* focus) const = 0;
    virtual void Submit() = 0;
    // A code the holdings list handed over (double click on row): it goes into the code edit.
    virtual void OnHoldingPicked(int row, const std::string& code);
    virtual void OnAccountSwitched() = 0;
    virtual void OnPriceSelected(WPARAM wParam, LPARAM lParam) = 0;
    // A security handed over when the trading view opened the window: the code goes into the
    // code edit; a view with a price field takes the price there (OnJumpPrice).
    virtual void OnJumpItem(const SChangeWndItemData& item);
    virtual void OnJumpPrice(float) {}
    // Empties the form (a changed code, "清空", an account switch).
    virtual void ClearOrderFields() = 0;
    // A whole code typed into the code edit: its security information is asked.
    virtual void LookUpCode(const std::string& code);

    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;

    // The code edit's change: one cleaning step at a time (the write raises the change again),
    // then an empty form; a whole code is selected and looked up.
    void HandleCodeEditChange();
    [[nodiscard]] std::string Field(const char* column) const;
    [[nodiscard]] IDlgPriceInterface* Panel() const { return m_panel; }
    [[nodiscard]] bool PanelShown() const;
    // Places the panel and the list beside the form (the paired view places them below).
    virtual void LayoutParts();
    // The channel's events for this window; the request part's routing unless a view takes some.
    virtual LRESULT HandleTradeEvent(WPARAM record, LPARAM lParam) { return OnTradeEvent(record, lParam); }
    void FillShareholderCombo() { FillShareholderCombo(ShareholderCombo()); }
    // A view whose orders go to fewer markets leaves the others out.
    virtual void FillShareholderCombo(QComboBox* combo);
    // Refills the list and selects the first shareholder of market (and of secuid, when given).
    void SelectShareholderOf(const std::string& market, const std::string& secuid)
    {
        SelectShareholderOf(ShareholderCombo(), market, secuid);
    }
    void SelectShareholderOf(QComboBox* combo, const std::string& market, const std::string& secuid);
    // The shareholder that holds the code in market, from the holdings list; empty when none.
    [[nodiscard]] std::string HoldingShareholder(const std::string& code, const std::string& market) const;
    // The secuid of a row of the holdings table; empty when there is no such row.
    [[nodiscard]] std::string HoldingRowShareholder(int row) const;
    // The available funds of the last funds row of moneytype, as shown: "%.02f" for yuan, else
    // "%.03f".
    [[nodiscard]] std::string LastFundsText(const std::string& moneytype) const;
    // The available funds of every funds row of moneytype added up, shown the same way.
    [[nodiscard]] std::string SummedFundsText(const std::string& moneytype) const;
    void ShowBoxText(const char* text, const char* caption, UINT type = MB_ICONINFORMATION);
    // The login record of the chosen shareholder, with the record itself; none after the refusal
    // was shown (without a current account nothing is shown).
    [[nodiscard]] std::optional<std::pair<int, SKyvernAccountRecord>>
    ChosenShareholder(const char* noShareholderText, const char* noShareholderCaption)
    {
        return ChosenShareholder(ShareholderCombo(), noShareholderText, noShareholderCaption);
    }
    [[nodiscard]] std::optional<std::pair<int, SKyvernAccountRecord>>
    ChosenShareholder(QComboBox* combo, const char* noShareholderText, const char* noShareholderCaption);

    BOOL m_visible = FALSE;

private:
    void BindCommonMessages();

    std::string m_path;
    bool m_refreshesFunds;
    CWidgetOwnerItems m_ownerItems{this};
    IDlgPriceInterface* m_panel = nullptr;
    std::unique_ptr<CViewList> m_list;
};
