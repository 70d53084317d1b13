#pragma once

// The tender-offer view (form 1026), registered twice: the declaration ("0Y") lists the offers
// in force (411553, markets "B" then "0") and takes the acquirer code from the list; the release
// ("0E") hides the list and lets the investor type it. The view sends its requests itself under
// four ids (order, security, maximum, offers) and answers their results, errors and time-outs in
// its own words; Close cancels all four, so no late answer reaches a closed view. Its submit is
// held from a press until the outcome of the order it sent. UI thread.
#include "Common/Controls/COrderPressHold.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SListColItem.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QLabel>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CCustomizeStatic;
class CMgListCtrlBase;
class COrderSpin;
class CRequestTable;
class CTableRowsModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TradeEventRecord;

class CPreAcceptOfferView final : public CWidgetWnd, public ITradeBusiWnd, public IHoldDataHelper {
public:
    enum ControlId : int {
        kAll = 1155,
        kAcquirer = 1151,
        kAvailable = 1150,
        kAvailableCaption = 1156,
        kCode = 1148,
        kList = 1654,
        kName = 1146,
        kQuantity = 1152,
        kQuantityCaption = 1157,
        kQuantitySpin = 1230,
        kShareholder = 1147,
        kSubmit = 1158,
        kUnit = 1117,
    };
    static constexpr int kCommandExport = 32771;
    static constexpr const char* kDeclarationPath = "\\股票\\预受要约\\要约申报";
    static constexpr const char* kReleasePath = "\\股票\\预受要约\\要约解除";
    static constexpr const char* kEmptyListText = "没有相应的查询信息！";

    explicit CPreAcceptOfferView(bool release);
    ~CPreAcceptOfferView() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CPreAcceptOfferView(m_release); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}

    // IHoldDataHelper: the offer table and the list's columns.
    CTextTable* GetHoldTable() override { return &m_offers; }
    double GetTotalAssets() override { return 0.0; }
    int GetPriceUnit() override { return 1; }
    const char* GetShareholderCode(const char*, std::int64_t) override { return nullptr; }
    ITradeBusiWndManager* GetManager() override { return m_manager; }
    const std::vector<SListColItem>* GetColumnItems() override { return &m_columns; }
    std::array<BYTE, 16> GetExtraRecord() override { return {}; }
    double GetExtraValue() override { return 0.0; }

    BOOL CreateUnder(CWnd* parent);
    void OnSubmit();
    // The export ("输出"): only with offers listed.
    [[nodiscard]] bool ExportEnabled() const { return m_offers.GetRowCount() > 1; }
    void Export();
    [[nodiscard]] CMgListCtrlBase* OfferList() const { return m_list; }
    // The list's own text when no offer is listed; null when none is shown.
    [[nodiscard]] const QLabel* EmptyListText() const
    {
        return m_emptyText != nullptr && !m_emptyText->isHidden() ? m_emptyText : nullptr;
    }
    // The list's text of row and column as shown (row 0 the titles).
    [[nodiscard]] std::string CellText(int row, int column) const;
    [[nodiscard]] std::array<unsigned, 4> RequestIds() const
    {
        return {m_orderId, m_securityId, m_maximumId, m_offersId};
    }

protected:
    void OnSize(UINT type, int cx, int cy) override;

private:
    void MakeControls();
    void ConnectControls();
    void SetupList();
    void FillShareholders(const std::string& selectMarket);
    void ClearFields();
    void OnCodeChanged();
    void StripAtFirstNonDigit(QLineEdit* edit);
    void Step(int direction);
    void QueryOffers(const char* market);
    void QuerySecurity();
    void QueryMaximum();
    void ApplySecurity();
    void ShowOffers();
    bool Send(const CRequestTable& table, unsigned* slot, int record);
    LRESULT OnTradeEvent(const TradeEventRecord& record);
    void OnAnswer(const TradeEventRecord& record);
    void OnErrorAnswer(const TradeEventRecord& record);
    void OnTimeout(const TradeEventRecord& record);
    void AfterOffers();
    [[nodiscard]] std::string Row(const char* column) const;
    [[nodiscard]] const char* Word() const { return m_release ? "解除预受" : "预受"; }
    void ShowBox(const std::string& text, const char* caption, UINT type);

    bool m_release;
    ITradeBusiWndManager* m_manager = nullptr;
    CTextTable m_security{10};
    int m_chosenRow = 0;
    CTextTable m_offers{10};
    std::string m_offerMarket;
    unsigned m_orderId = 0;
    unsigned m_securityId = 0;
    unsigned m_maximumId = 0;
    unsigned m_offersId = 0;
    COrderPressHold m_orderHold;
    std::vector<SListColItem> m_columns;
    std::unique_ptr<CTableRowsModel> m_model;

    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    CCustomizeStatic* m_name = nullptr;
    QLineEdit* m_available = nullptr;
    QLabel* m_availableCaption = nullptr;
    QLineEdit* m_acquirer = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLabel* m_quantityCaption = nullptr;
    COrderSpin* m_spin = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_unit = nullptr;
    CMgListCtrlBase* m_list = nullptr;
    QLabel* m_emptyText = nullptr;
};
