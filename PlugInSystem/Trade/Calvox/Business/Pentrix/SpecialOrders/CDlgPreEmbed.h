#pragma once

// The order dialog of the pre-placed book (1021, "添加埋单" / "修改埋单"): the investor types a
// code, the security information fills name, market, accounts and order types, and OK checks
// the entry into one record. It sends no order, only its look-ups: the server date (410232),
// the security information (410203) and the quote (502) that gives a new order its price.
// UI thread.
#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CDialog.h"

#include <array>
#include <memory>
#include <string>

class CCustomizeStatic;
class CPriceEdit;
class CToolTipCtrl;
class ITradeBusiWndManager;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct TradeEventRecord;

class CDlgPreEmbed final : public CDialog {
public:
    enum ControlId : int {
        kCode = 1002,
        kOrderType = 1040,
        kBuy = 1138,
        kSell = 1139,
        kPriceCaption = 1140,
        kPrice = 1141,
        kQuantity = 1143,
        kStatus = 1144,
        kShareholder = 1145,
        kName = 1146,
        kPriceUnit = 1128,
        kQuantityUnit = 1104,
        // The quote: captions and values; the second limit pair shows for bonds only.
        kLastCaption = 1116,
        kCloseCaption = 1114,
        kUpCaption = 1113,
        kDownCaption = 1115,
        kUpCaption2 = 1118,
        kDownCaption2 = 1117,
        kLast = 1080,
        kClose = 1081,
        kUp = 1082,
        kDown = 1083,
        kDown2 = 1084,
        kUp2 = 1085,
    };
    static constexpr int kTemplateId = 1021;

    explicit CDlgPreEmbed(CWnd* parent = nullptr);
    ~CDlgPreEmbed() override;

    void LoadFromRecord(const SPreEmbedRecord& record);
    void SaveToRecord(SPreEmbedRecord& record) const;
    [[nodiscard]] int ServerDate() const { return m_serverDate; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override;

private:
    void MakeControls();
    void MakeQuoteLabels(QWidget* surface);
    void ClearQuoteFields();
    void ShowSecondLimits(bool show);
    void SetPriceLimits(int priceunit);
    void SetUnitTip(const char* text);
    void FillShareholderAccounts();
    void FillOrderTypes();
    void SelectOrderType(const std::string& code);
    void OnOrderTypeChange();
    void OnDirectionClick();
    void SetCode(const std::string& code);
    void OnSecurityInfo();
    void RequestQuote();
    void OnQuote(const TradeEventRecord& record);
    LRESULT OnEvent(const TradeEventRecord& record);
    [[nodiscard]] bool Buying() const;
    [[nodiscard]] int SelectedNumber() const;
    [[nodiscard]] bool NeedsProtection() const;
    [[nodiscard]] std::string Price(double value) const;
    void Status(const char* text);
    void CancelPending();

    ITradeBusiWndManager* m_manager = nullptr;
    SPreEmbedRecord m_record;
    char m_level = 0;
    bool m_modify = false;
    std::string m_priceFormat = "%.3f";
    int m_serverDate = 0;
    double m_limitUp = 0;
    double m_limitDown = 0;
    unsigned m_dateId = 0;
    unsigned m_securityId = 0;
    unsigned m_quoteId = 0;
    CTextTable m_security{10};

    QLineEdit* m_code = nullptr;
    CCustomizeStatic* m_name = nullptr;
    QComboBox* m_types = nullptr;
    QRadioButton* m_buy = nullptr;
    QRadioButton* m_sell = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_priceUnit = nullptr;
    CPriceEdit* m_price = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLabel* m_quantityUnit = nullptr;
    std::array<QLabel*, 12> m_quote{};  // in the order of the quote ids
    std::unique_ptr<CToolTipCtrl> m_tip;
    QComboBox* m_shareholder = nullptr;
    QLabel* m_status = nullptr;
};
