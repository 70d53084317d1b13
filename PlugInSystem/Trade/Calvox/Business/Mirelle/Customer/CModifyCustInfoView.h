#pragma once

// The customer's record as the counter holds it ("\股票\修改资料", form 11016): name, sex,
// identity document and number shown, telephone, postcode, e-mail and address changeable. The
// record is read with 410321 at every refresh; "确定" checks the changed fields and writes them
// with 410320, and stays disabled until that request is answered, refused or timed out. The
// customer's data is personal: nothing of it is logged. UI thread.
#include "Business/Mirelle/Customer/CFundFormView.h"

class CModifyCustInfoView final : public CFundFormView {
public:
    enum ControlId : int {
        kSubmit = 1,
        kCancel = 2,
        kTelephone = 11065,
        kAddress = 11067,
        kPostcode = 11070,
        kEmail = 19003,
        kFirstStar = 11071,  // 11071 to 11074
        kNotice = 11075,
    };
    static constexpr const char* kNoticeText = "提示：修改后的联系地址必须真实、准确、完整。";

    CModifyCustInfoView() = default;

    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CModifyCustInfoView; }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CModifyCustInfoView; }
    // The change still out is cancelled with every other request.
    void Close() override;

    // "确定": the checks, then the change.
    void Submit();
    [[nodiscard]] unsigned ChangeRequestId() const { return m_changeId; }

protected:
    void BuildForm(QGridLayout* grid) override;
    void OnCreated() override { Refresh(); }
    bool OnOwnEvent(const TradeEventRecord& record) override;
    void OnCustomerInfoAnswer() override;

private:
    const CTextTable* m_customer = nullptr;  // the answer shown; null until a refresh asked for it
    unsigned m_changeId = 0;
};
