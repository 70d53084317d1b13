#pragma once

// The OTC fund buying window (form 11000): subscription or purchase by its form table
// (OTCFundBuyForm.h). The investor types a six-character fund code; at six characters the
// window asks the counter for that fund (410810) and lists it when its status fits the mode,
// showing name, net value and the available money (410502). The submit runs the e-signature
// gate, the form's checks, the fund summary, the first-trade risk disclosure and the
// suitability check, then a confirmation, and sends order 410801 with the last signing's
// serial. The submit button stays disabled through the whole sequence and while the order is
// out; the order's answer, refusal or time-out enables it again. UI thread.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Business/Mirelle/OTCTrade/OTCFundBuyForm.h"
#include "Common/Controls/COrderPressHold.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <map>
#include <memory>
#include <string>

class CMgListCtrlBase;
class COrderSpin;
class CTableRowsModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QRect;
class QSize;
class QPushButton;

class COTCFundBuy final : public CWidgetWnd, public ITradeBusiWnd, public CFundDataReq {
public:
    enum ControlId : int {
        kCode = 11000,
        kName = 11001,
        kNav = 11002,
        kFunds = 11003,
        kSubmit = 11004,
        kDividend = 11005,
        kAmount = 11006,
        kAmountSpin = 11007,
        kList = 11010,
        kListCaption = 11011,
        kAmountLabel = 11012,
    };
    static constexpr int kColumnCount = 10;
    static constexpr int kExportCommand = 32771;
    static constexpr int kRefreshCommand = 32772;

    explicit COTCFundBuy(const SOTCFundBuyForm& form);
    ~COTCFundBuy() override;

    static ITradeBusiWnd* MakePrototype(const char*, bool purchase);
    // Where the list goes: from the left edge of its caption to the client's right edge, and
    // from 5 pixels (at 96 dpi) below the caption to the client's bottom.
    [[nodiscard]] static QRect ListRect(const QRect& caption, const QSize& client, int dpi);

    // ITradeBusiWnd, in its slot order.
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new COTCFundBuy(m_form); }
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    [[nodiscard]] const SOTCFundBuyForm& Form() const { return m_form; }
    // The submit (the button, Enter on the dividend mode).
    void OnSubmit();
    // A fund-information row into the form; nothing for a row outside the answer.
    void TakeRow(int tableRow);
    // The amount spin's step: +1 or -1.
    void StepAmount(int direction);
    // The confirmation text of the form's values.
    [[nodiscard]] std::string ConfirmText(const std::string& code, const std::string& name, const std::string& amount,
                                          const std::string& dividend) const;
    // A cell's text (row 0: the column's title), as the list and the export show it.
    [[nodiscard]] std::string CellText(int tableRow, int column) const;
    void Export();
    [[nodiscard]] double AvailableMoney() const { return m_availableMoney; }
    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }

protected:
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnFundsAnswer() override;
    void OnOtcFundListAnswer() override;
    void OnOrderAnswer(CTextTable* table) override;

private:
    void BuildForm();
    void ConnectControls();
    void OnCodeChanged();
    void ClearFundFields();
    // Empties what taking a row filled (name, net value, available money) and the list.
    void ForgetTakenFund();
    void FillList();
    void ShowContextMenu(const QPoint& point);
    void Layout(int cx, int cy);
    // The sequence; true when the order went out (the button waits for its answer then).
    bool RunSubmit();
    // A refusal of the form's checks.
    bool Refuse(const char* text);
    // After a channel event: the order's wait ended (answer, refusal or time-out).
    void AfterChannelEvent(unsigned requestId);
    [[nodiscard]] bool ViewGone(HWND hwnd) const;

    const SOTCFundBuyForm& m_form;
    std::map<std::string, int> m_codeRows;  // listed fund code -> answer row
    std::string m_askedCode;                // the six characters last asked for
    std::unique_ptr<CTableRowsModel> m_model;
    double m_availableMoney = 0.0;
    COrderPressHold m_orderHold;
    bool m_submitting = false;
    bool m_closePending = false;  // closed during the submit's waits: the submit deletes the view

    CMgListCtrlBase* m_list = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_nav = nullptr;
    QLineEdit* m_funds = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLineEdit* m_amount = nullptr;
    COrderSpin* m_amountSpin = nullptr;
    QComboBox* m_dividend = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_listCaption = nullptr;
};
