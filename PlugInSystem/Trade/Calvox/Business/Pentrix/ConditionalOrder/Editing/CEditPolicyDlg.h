#pragma once

// The buy-group item editor (3062, "编辑条件单"): one security of a stock or reverse-repo buy
// group as a first position and optional second, third and rise-add positions. It looks the
// typed code up in the conditional-order data, asks the quote for a proposed price, shows the
// funds the positions need and hands everything back in one record after OK's checks. Its own
// requests are the security information (410203) and the quote (502). UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/BuyItemRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SEditPolicyValues.h"
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CDialog.h"

#include <QRect>

#include <memory>
#include <string>

class CDialogGround;
class CHelpView;
class COrderSpin;
class CPriceEdit;
class IBuyItemLookups;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class SPolicyGroup;

class CEditPolicyDlg final : public CDialog, public CReqData {
public:
    enum ControlId : int {
        kCode = 1002,
        kName = 1146,
        kPriceLabel = 1140,
        kFirstPrice = 1141,
        kPriceUnit = 1650,
        kQtyLabel = 1651,
        kFirstQty = 1143,
        kQtyUnit = 1652,
        kFallSection = 1661,
        kSecondOn = 1614,
        kSecondPrice = 1142,
        kSecondQty = 1144,
        kThirdOn = 1615,
        kThirdPrice = 1145,
        kThirdQty = 1147,
        kRiseSection = 1662,
        kAddOnOn = 1616,
        kAddOnLow = 1148,
        kAddOnHigh = 1150,
        kAddOnQty = 1149,
        kTouchText = 1663,
        kAddOnSign = 1665,
        kTrigger = 1664,
        kTriggerSpin = 1666,
        kCageHint = 1655,
        kRepoHint = 1656,
        kFundsLabel = 1648,
        kFunds = 1229,
        kFundsUnit = 1649,
        kFundsLimit = 1530,
        kFundsReference = 1471,
        kFundsNote = 1531,
        kPreCloseLabel = 1646,
        kPreClose = 1225,
        kPreCloseUnit = 1647,
        kPreCloseReference = 1472,
        kPreCloseNote = 1532,
    };
    static constexpr int kTemplateId = 3062;
    enum Mode : int { kAdd = 0, kEdit = 1 };

    CEditPolicyDlg(const SPolicyGroup* group, int itemIndex, int mode, CWnd* parent);
    ~CEditPolicyDlg() override;

    // Before DoModal: the whole record for an edit, the funds limit and item count for an
    // addition. Null changes nothing.
    void SetInitialValues(const SEditPolicyValues* values);
    void SetTradeDate(DWORD date) { m_tradeDate = date; }
    // The conditional-order data; without it the lookups and the previous-close comparison
    // are skipped.
    void SetLookups(const IBuyItemLookups* lookups) { m_lookups = lookups; }
    // After IDOK: the validated values.
    [[nodiscard]] const SEditPolicyValues& Values() const { return m_values; }
    // Where the information icon was last drawn; empty while it is not shown.
    [[nodiscard]] QRect IconRect() const { return m_iconRect; }
    [[nodiscard]] CHelpView* HelpBalloon() const { return m_balloon.get(); }
    // A press on the dialog's ground at a point of the dialog's widget.
    void OnLeftButtonDown(const QPoint& point);
    // One step of the trigger's spin arrows (+1 up, -1 down).
    void StepTrigger(int direction);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;

private:
    void MakeControls();
    void ApplyLayout();
    void LoadValues();
    void OnCodeChange();
    void ClearSecurity();
    void LookUp(const std::string& code);
    // The kind and allowed checks with their boxes; false (and the code emptied) on refusal.
    bool AcceptSecurity(const std::string& code, const std::string& name);
    void SetPreCloseReference();
    void SetUnitLabels(bool aShare);
    void Reevaluate();
    void RecomputeFunds();
    void UpdateEnables();
    void ApplyRepoQuantityRule();
    void UpdateOkButton();
    void OnTriggerEdited();
    void Paint(QPainter& painter);
    void Refuse(const std::string& text, bool informationIcon = false);
    [[nodiscard]] buy_item::SBuyItemForm Form() const;
    [[nodiscard]] bool Repo() const { return m_kind == EGroupKind::Repo; }
    [[nodiscard]] bool IconWanted() const;

    const SPolicyGroup* m_group;
    EGroupKind m_kind = EGroupKind::Stock;
    int m_itemIndex;
    int m_mode;
    SEditPolicyValues m_values;
    DWORD m_tradeDate = 0;
    const IBuyItemLookups* m_lookups = nullptr;
    std::string m_nameText;
    std::string m_originalCode;
    // The quote's last price and previous close, and the code table's previous close for the
    // trade date (the one the entry is checked against; 0 while it is not known).
    float m_lastPrice = 0;
    float m_preClose = 0;
    float m_tablePreClose = 0;
    bool m_okAllowed = true;
    bool m_changed = false;
    bool m_loading = false;
    QRect m_iconRect;
    std::unique_ptr<CHelpView> m_balloon;

    CDialogGround* m_ground = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_priceLabel = nullptr;
    QLineEdit* m_firstPrice = nullptr;
    QLabel* m_priceUnit = nullptr;
    QLabel* m_qtyLabel = nullptr;
    QLineEdit* m_firstQty = nullptr;
    QLabel* m_qtyUnit = nullptr;
    QCheckBox* m_secondOn = nullptr;
    QLineEdit* m_secondPrice = nullptr;
    QLineEdit* m_secondQty = nullptr;
    QLabel* m_secondUnit = nullptr;
    QCheckBox* m_thirdOn = nullptr;
    QLineEdit* m_thirdPrice = nullptr;
    QLineEdit* m_thirdQty = nullptr;
    QLabel* m_thirdUnit = nullptr;
    QCheckBox* m_addOnOn = nullptr;
    QLineEdit* m_addOnLow = nullptr;
    QLineEdit* m_addOnHigh = nullptr;
    QLineEdit* m_addOnQty = nullptr;
    QComboBox* m_addOnSign = nullptr;
    CPriceEdit* m_trigger = nullptr;
    COrderSpin* m_spin = nullptr;
    QLabel* m_cageHint = nullptr;
    QLabel* m_repoHint = nullptr;
    QLabel* m_fundsLabel = nullptr;
    QLineEdit* m_funds = nullptr;
    QLabel* m_fundsLimit = nullptr;
    QLabel* m_fundsReference = nullptr;
    QLineEdit* m_preCloseEdit = nullptr;
    QLabel* m_preCloseReference = nullptr;
    QLabel* m_preCloseNote = nullptr;
    QLabel* m_fallSection = nullptr;
    QPushButton* m_ok = nullptr;
};
