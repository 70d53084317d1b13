#pragma once

// The conversion of OTC fund shares into another fund of the same fund company
// ("\基金\基金转换", form 11012): the investor picks the source among the holdings (only its
// convertible maximum is shown), types the target and the shares. The submit checks the target
// at the counter, runs the conversion's suitability step, asks for confirmation, records the
// risk-disclosure signing and sends 410805. The submit stays disabled from its start until the
// order is answered; a window closed meanwhile ends the sequence untouched. UI thread.
#include "Business/Mirelle/OTCHoldings/COTCHoldingsView.h"

class COrderSpin;
class QLineEdit;
class QPushButton;

class CFundConvertView final : public COTCHoldingsView {
public:
    enum ControlId : int {
        kTarget = 11105,
        kMaximum = 11044,
        kSharesCaption = 11012,
        kShares = 11046,
        kSharesSpin = 11045,
        kAll = 11014,
        kSubmit = 11104,
    };
    static const SOTCHoldingsForm kForm;

    CFundConvertView();

    ITradeBusiWnd* NewInstance() override { return new CFundConvertView; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CFundConvertView; }
    void Refresh() override;
    [[nodiscard]] COrderSpin* SharesSpin() const { return m_spin; }

protected:
    unsigned SubmitForm() override;
    void BuildFields(QGridLayout* grid) override;
    void OnCreated() override;
    void TakeRow(int tableRow) override;
    void OnCodeComplete(const std::string& code, int listedRow) override;
    void OnCodeIncomplete() override;

private:
    // The steps after the checks of the typed fields; the order's id, 0 when nothing went out.
    unsigned RunConversion(const std::string& source, const std::string& target, const std::string& shares);

    QLineEdit* m_shares = nullptr;
    COrderSpin* m_spin = nullptr;
    QPushButton* m_submit = nullptr;
};
