#pragma once

// The opening of a fund account at an OTC fund company ("\基金\场外基金\基金开户信息\基金开户",
// form 115): the form is filled with the customer's data of the counter (410321), the investor
// picks the company (417416) and completes the contact fields, and "开户" sends the opening
// (410813) under the submission id; the button stays disabled until it is answered, refused or
// timed out. Another window may preselect the company with "WM_CHANGEWND_ITEMDATA", whose
// record's itemData is the company code, before or after the companies arrive. The customer's
// data is personal: nothing of it is logged. UI thread.
#include "Business/Mirelle/Customer/CFundFormView.h"

#include <array>
#include <cstddef>

class QComboBox;

class CFundOpenAccount final : public CFundFormView {
public:
    enum ControlId : int {
        kPostWay = 21001,  // 21001 to 21004: "邮寄", "传真", "Email", "短信" (hidden)
        kEmailWay = 21003,
        kName = 21005,
        kIdNumber = 21006,
        kTelephone = 21007,
        kStatement = 21008,  // hidden
        kMobile = 19002,
        kEmail = 19003,
        kAddress = 19004,
        kSubmit = 19007,
        kPostcode = 19008,
        kCompany = 19010,
        kTaAccount = 19011,
        kFirstHint = 11033,  // 11033 to 11036, in red
    };

    // An edit of the form: its label, its hint (0: none), the refusal when it is required and
    // empty (null: optional), and how many code-page bytes of it the opening carries.
    struct SEdit {
        int id;
        const char* label;
        int hintId;
        const char* required;
        std::size_t maxBytes;
    };
    static const std::array<SEdit, 8> kEdits;

    CFundOpenAccount() = default;

    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CFundOpenAccount; }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CFundOpenAccount; }

    // "开户": the checks in order, then the opening.
    void Submit();
    // The company code to select (0: none); -1 when the code is 0, else 0.
    LRESULT Preselect(int companyCode);
    [[nodiscard]] int PreselectedCode() const { return m_preselected; }

protected:
    void BuildForm(QGridLayout* grid) override;
    void OnCreated() override;
    bool OnOwnEvent(const TradeEventRecord& record) override;
    void OnFundCompaniesAnswer() override;
    void OnCustomerInfoAnswer() override;

private:
    void OnStatementChosen();
    void SelectPreselected();
    // The edit's text cut to its bytes.
    [[nodiscard]] std::string Cut(int id) const;

    int m_preselected = 0;
    QComboBox* m_company = nullptr;
    QComboBox* m_statement = nullptr;
};
