#pragma once

// The dividend mode of an OTC fund held ("\基金\场外基金\基金分红设置", form 11008): the
// investor picks a holding, chooses reinvestment ("红利转股") or cash ("现金分红"), confirms,
// and the view sends the setting (410806) under the holding's own fund company. UI thread.
#include "Business/Mirelle/OTCHoldings/COTCHoldingsView.h"

class QComboBox;

class CSetSharesTypeView final : public COTCHoldingsView {
public:
    enum ControlId : int {
        kName = 11001,
        kNetValue = 11002,
        kMode = 11031,
        kSubmit = 11032,
    };
    static const SOTCHoldingsForm kForm;

    CSetSharesTypeView();

    ITradeBusiWnd* NewInstance() override { return new CSetSharesTypeView; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CSetSharesTypeView; }

protected:
    unsigned SubmitForm() override;
    void BuildFields(QGridLayout* grid) override;
    void OnCreated() override;
    void TakeRow(int tableRow) override;
    void OnCodeComplete(const std::string& code, int listedRow) override;
    void OnCodeIncomplete() override;

private:
    QComboBox* m_mode = nullptr;
};
