#pragma once

// The paired view ("\股票\对买对卖"): two complete order columns side by side, each with its own
// direction, shareholder, code, order type (the limit order or a market type of the
// shareholder's exchange), price or protection price, maximum and quantity, and its own submit.
// Linked ("买卖关联同一支股票"), the columns carry the same security and opposite directions.
// The columns share the request part, the price panel and the holdings list; the column that
// last had the focus is the active one, to which the security, the quote and the panel's
// picked prices go. Each column asks its own maximum under its own request id. UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"

#include <QMetaObject>

#include <array>
#include <cstdint>
#include <string>

class CCustomizeStatic;
class COrderSpin;
class CPriceEdit;
class CStaticBtn;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The control ids of one column of the paired form.
struct SPairedColumnIds {
    int direction, shareholder, code, name, orderType, price, priceCaption, priceSpin, marketText, priceUnit, funds,
        maximum, maximumCaption, maximumUnit, all;
    std::array<int, 4> fractions;
    int quantityCaption, quantity, quantitySpin, amount, quantityUnit, clear, submit, amountHint;
    int tag;  // what the column's quantity label sends with its changes
};

class CViewBuySell final : public COrderViewBase {
public:
    static constexpr int kLinked = 1100;

    CViewBuySell();
    ~CViewBuySell() override;

    ITradeBusiWnd* NewInstance() override { return new CViewBuySell; }

    // The submit of a column (0 left, 1 right).
    void OnSubmitColumn(int column);
    [[nodiscard]] int ActiveColumn() const { return m_active; }
    void SetActiveColumn(int column) { m_active = column; }
    [[nodiscard]] static const SPairedColumnIds& ColumnIds(int column);

protected:
    void BuildForm() override;
    void FinishCreate() override;
    [[nodiscard]] QComboBox* ShareholderCombo() const override;
    [[nodiscard]] QLineEdit* CodeEdit() const override;
    void OnHoldingPicked(int row, const std::string& code) override;
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM wParam, LPARAM lParam) override;
    void ClearSecurityFields() override;
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnSubmitColumn(m_active); }
    void LayoutParts() override;
    LRESULT RouteTradeEvent(WPARAM record, LPARAM lParam) override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnOrderAnswer() override;
    // Each column that shows a security shows the funds of its currency anew.
    void OnFundsAnswer() override;

private:
    struct SColumn {
        const SPairedColumnIds* ids = nullptr;
        QComboBox* direction = nullptr;
        QComboBox* shareholder = nullptr;
        QLineEdit* code = nullptr;
        CCustomizeStatic* name = nullptr;
        QComboBox* orderType = nullptr;
        QLabel* priceCaption = nullptr;
        CPriceEdit* price = nullptr;
        COrderSpin* priceSpin = nullptr;
        QLineEdit* marketText = nullptr;
        QLabel* priceUnit = nullptr;
        QLineEdit* funds = nullptr;
        QLabel* maximumCaption = nullptr;
        QLineEdit* maximum = nullptr;
        QLabel* maximumUnit = nullptr;
        QPushButton* all = nullptr;
        std::array<QRadioButton*, 4> fractions{};
        CStaticBtn* quantityCaption = nullptr;
        QLineEdit* quantity = nullptr;
        COrderSpin* quantitySpin = nullptr;
        QLineEdit* amount = nullptr;
        QLabel* quantityUnit = nullptr;
        QPushButton* clear = nullptr;
        QPushButton* submit = nullptr;
        QLabel* amountHint = nullptr;

        bool buying = true;
        std::uint32_t maximumValue = 0;
        int quantityValue = 0;
        int fraction = -1;
        int kind = 0;  // the chosen order type's kind; -1 when the list has no selection
        // The list's exchange and the position each exchange's list last had, which a rebuild
        // for that exchange selects again.
        int list = -1;  // an order_rules::EPairedList, -1 before the first
        std::array<int, 3> positions{};
        bool protection = false;
        bool quantityMode = true;  // false: an amount of money is entered
        unsigned maximumId = 0;
        std::string remembered;
        std::string savedPrice;
        std::string name_;
        std::string stktype;
        std::string jysstktype;
        std::string stklevel;
        std::string market;
        std::string moneytype;
        std::string unit = "股";
    };

    void MakeColumn(int index);
    void ConnectColumn(int index);
    [[nodiscard]] SColumn& Other(int index) { return m_columns[static_cast<std::size_t>(1 - index)]; }
    void ApplyDirections(int source);
    void OnCodeChanged(int index);
    void ClearColumn(int index);
    void ApplySecurityTo(int index, bool withCode);
    void RebuildOrderTypes(int index);
    void OnOrderTypeChanged(int index);
    void RequestColumnMaximum(int index);
    void OnColumnMaximum(int index, CTextTable& table);
    void OnShareholderChanged(int index);
    void OnFraction(int index, int fraction);
    void UpdateAmountHint(int index);
    // The quantity label's states: the amount entry only where allowed.
    void SetQuantityLabel(int index, bool amountAllowed);
    void OnQuantityModeChanged(int index, bool quantityMode);
    void ShowQuantityControls(int index);
    void SyncQuantityText(int index);
    void OnAmountChanged(int index);
    void FillPrice(int index, const struct SQuoteRecord& quote);
    [[nodiscard]] int ColumnOf(QWidget* widget) const;

    std::array<SColumn, 2> m_columns;
    QCheckBox* m_linkedBox = nullptr;
    bool m_linked = true;
    int m_active = 0;
    // The application-wide focus watch: ended with this object, before the base destroys the
    // widget and its focus moves.
    QMetaObject::Connection m_focusWatch;
    bool m_orderGuard = false;  // an order answer clears the active column only
    // The security is looked up again for the column an order left standing (its funds and
    // maximum were those before the order); the column the order emptied stays empty.
    bool m_refreshingOther = false;
    int m_askingColumn = 0;  // the column whose security information is asked
    bool m_securityReceived = false;
    BOOL m_limitRow = FALSE;
};
