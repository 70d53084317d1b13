#pragma once

// The structured fund view (form 11021): merging graded shares into their parent fund and
// splitting it, through the order function of the counter. One class serves two menu paths;
// each path has its form table (StructuredFundForm.h). Beside the form: the central plug-in's
// price panel, the holdings list with its watch column and, below it, a second list that stays
// empty. No suitability or signing step runs; the order goes after the central plug-in's
// confirmation. UI thread.
#include "Business/Mirelle/ExchangeTrade/StructuredFundForm.h"
#include "Business/Mirelle/MarketTrade/CExchangeFundView.h"

#include <string>

class CMgListCtrlBase;

class CStructuredFundView final : public CExchangeFundView {
public:
    enum ControlId : int {
        kShareholder = 11006,
        kCode = 11000,
        kName = 11001,
        kQuantity = 19007,
        kQuantityCaption = 11102,
        kQuantityUnit = 11100,
        kSpin = 11103,
        kSubmit = 11097,
        kSecondList = 11011,
    };
    static constexpr int kFormId = 11021;

    explicit CStructuredFundView(std::string menuPath);
    ~CStructuredFundView() override;

    ITradeBusiWnd* NewInstance() override;
    // The registration table's maker: the prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool);

    // The submit step (button 11097, Enter on the quantity).
    void OnSubmit();

    // The path's table; null for a path that is none of the two.
    [[nodiscard]] const SStructuredFundForm* Form() const { return m_form; }

protected:
    void BuildForm() override;
    void FinishCreate() override;
    void Submit() override { OnSubmit(); }
    void ClearOrderFields() override;
    void LayoutParts() override;

    void OnSecurityInfoAnswer() override;

private:
    void MakeControls();
    void MakeSecondList();

    const SStructuredFundForm* m_form;
    CMgListCtrlBase* m_secondList = nullptr;
};
