#pragma once

// The order dialog of the pre-placed book (1021, "添加埋单" / "修改埋单"): the investor types a
// code, the security information fills name, market, accounts and order types, and OK checks
// the entry into one record. It sends no order, only its look-ups: the server date (410232),
// the security information (410203) and the quote (502) that gives a new order its price.
// UI thread.
#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CDialog.h"

#include <string>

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

private:
    void MakeControls();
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
    QLabel* m_name = nullptr;
    QComboBox* m_types = nullptr;
    QRadioButton* m_buy = nullptr;
    QRadioButton* m_sell = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_priceUnit = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_quantity = nullptr;
    QComboBox* m_shareholder = nullptr;
    QLabel* m_status = nullptr;
};
