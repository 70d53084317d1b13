#pragma once

// A single-account batch view: the investor enters a security, one limit price, a total and a
// per-order quantity; after one confirmation the total is cut into orders of the per-order
// quantity (at most 60), all sent at once on one shareholder account, and one summary tells how
// many the server accepted when the last is answered. The view routes the answers of its orders
// itself and leaves its queries to its request part. While a batch is out its submit stays
// disabled: every order ends answered, refused or timed out, so the batch always completes and
// its summary always shows. The buy and the sell view are this view with their own form table
// (BatchOrderForm.h). UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"
#include "Business/Pentrix/SpecialOrders/BatchOrderForm.h"
#include "Common/TradeHelpers/CMultiRequestList.h"

#include <array>
#include <cstdint>

class CCustomizeStatic;
class COrderSpin;
class CPriceEdit;
class QLabel;
class QRadioButton;
struct TradeEventRecord;

class CBatchOrderView : public COrderViewBase {
public:
    enum ControlId : int {
        kCode = 1002,
        kFirstFraction = 1022,
        kFunds = 1052,
        kMaximumUnit = 1103,
        kPerOrderUnit = 1104,
        kTotalUnit = 1105,
        kFundsUnit = 1117,
        kShareholder = 1145,
        kName = 1146,
        kPerOrder = 2025,
    };
    // Orders are sent with the channel's 30 s time-out; past this the view stops waiting for
    // any still out (a lost channel never sends their time-outs).
    static constexpr UINT_PTR kBatchTimerId = 1011;
    static constexpr unsigned kBatchDeadlineMs = 40'000;

    explicit CBatchOrderView(const SBatchOrderForm& form);

    // Closing forgets the batch still out: its outstanding orders are cancelled, no summary.
    void Close() override;
    // The submit step (button, Enter on the total, a price picked with a submit).
    void OnSubmit();
    [[nodiscard]] const CMultiRequestList& Batch() const { return m_batch; }

protected:
    void BuildForm() override;
    void FinishCreate() override;
    [[nodiscard]] QComboBox* ShareholderCombo() const override { return m_shareholder; }
    [[nodiscard]] QLineEdit* CodeEdit() const override { return m_code; }
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnSubmit(); }
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM wParam, LPARAM lParam) override;
    void ClearSecurityFields() override;
    void OnTimer(UINT_PTR id) override;
    LRESULT RouteTradeEvent(WPARAM record, LPARAM lParam) override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;

private:
    void MakeControls();
    void ConnectControls();
    void RequestMaximum();
    void OnFractionRadio(int index);
    void OnAllClicked();
    void ClearFraction();
    void SetCaptions(bool financing);
    void ShowAvailableFunds();
    void HandleTimeout(unsigned id);
    void HandleErrorAnswer(const TradeEventRecord& record);
    [[nodiscard]] std::string ConfirmationText(const std::string& code, const std::string& price, std::uint32_t total,
                                               std::uint32_t perOrder, const std::string& secuid) const;
    void SendSlices(int record, const std::string& code, const std::string& price, std::uint32_t total,
                    std::uint32_t perOrder);
    // After an answer: the summary once every order has its answer; accepted when the last
    // answer accepted its order (the form is then emptied and refreshed).
    void FinishBatchIfComplete(bool accepted);
    void CancelBatch();

    const SBatchOrderForm& m_form;
    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    CCustomizeStatic* m_name = nullptr;
    CPriceEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_funds = nullptr;
    QLineEdit* m_total = nullptr;
    COrderSpin* m_totalSpin = nullptr;
    QLineEdit* m_perOrder = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_totalCaption = nullptr;
    QLabel* m_fundsUnit = nullptr;
    std::array<QLabel*, 3> m_unitLabels{};
    std::array<QRadioButton*, 4> m_fractions{};

    std::uint32_t m_maximumValue = 0;
    int m_fraction = -1;
    CMultiRequestList m_batch;
};
