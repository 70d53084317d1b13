/*
 * Carries a limit order from the typed code to the sent order. The security answer sets captions,
 * unit and price decimals, then the quote and the maximum are requested and their answers fill the
 * form. Typing, the fractions, the spin and the "全部" button all store their result in
 * m_quantityValue, which the order carries, while m_quantityModeFlag decides whether the quantity
 * or the money field displays it. OnSubmit validates the fields, builds the confirmation text,
 * runs the buy checks, asks the user and sends last.
 */
#include "Business/Pentrix/OrderEntry/CLimitOrderView.h"

#include "Common/Controls/OrderFormWidgets.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CStaticBtn.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/OfferedPage.h"
#include "Common/Controls/OrderViewLayout.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderAmountText.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/TradeHelpers/OrderViewLinks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// The form table is kept by reference, so it must outlive the view.
CLimitOrderView::CLimitOrderView(const SLimitOrderForm& form) : COrderViewBase(form.path, form.side, true), m_form(form)
{
}

// Sets the state that holds until a security is known; ApplySecurityInfo later picks two or three
// decimals from the security's price unit. The controls must exist by now, since m_price is used
// without a null test.
void CLimitOrderView::FinishCreate()
{
    m_price->SetMaxChars(8);
    m_price->SetDecimals(2);
    ShowQuantityControls();
    SetupQuantityModeLabel();
}

void CLimitOrderView::BuildForm()
{
    // The controls come first because ConnectControls dereferences them.
    MakeControls();
    ConnectControls();
    BindMessages();
}

// Creates the widgets, places them with a running row counter and registers them under the ids of
// the form table. A funds id of 0 marks a form without a funds row: the field is then hidden and
// not registered, but it still exists, so code that writes m_funds needs no null test.
void CLimitOrderView::MakeControls()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);

    m_shareholder = new QComboBox(view);
    m_position = new QComboBox(view);
    m_position->hide();
    m_code = new QLineEdit(view);
    m_name = new CCustomizeStatic(view);
    m_price = new CPriceEdit(view);
    m_priceSpin = new COrderSpin(view);
    m_maximum = new QLineEdit(view);
    m_maximum->setReadOnly(true);
    m_funds = new QLineEdit(view);
    m_funds->setReadOnly(true);
    m_quantity = new QLineEdit(view);
    m_quantitySpin = new COrderSpin(view);
    m_amount = new QLineEdit(view);
    m_amount->setValidator(nullptr);
    m_quantityMode = new CStaticBtn(view);
    m_priceCaption = order_form::Caption(view, m_form.priceCaptions[0], m_form.captionColour);
    m_maximumCaption = order_form::Caption(view, m_form.maximumCaptions[0]);
    m_unitCaption = order_form::Caption(view, "股");
    m_quantityUnit = order_form::Caption(view, "股");
    m_fundsUnit = order_form::Caption(view, "元");
    m_hint1 = order_form::Caption(view, "", kRed);
    m_hint2 = order_form::Caption(view, "", kRed);
    m_amountHint = order_form::Caption(view, "", m_form.captionColour);
    m_amountHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_all = new QPushButton("全部", view);
    m_submit = order_form::MakeSubmitButton(view, m_form.submitCaptions[0], Buying());
    m_clear = new QPushButton("清空", view);
    QHBoxLayout* fractions = order_form::MakeFractionRadios(view, m_fractions);
    fractions->addWidget(m_all);

    // Builds one row from a field and an optional spin and unit; a null pointer leaves that part
    // out. The stretch of 1 gives the spare width to the field.
    auto withSpin = [](QWidget* field, QWidget* spin, QWidget* unit) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        if (spin != nullptr)
            row->addWidget(spin);
        if (unit != nullptr)
            row->addWidget(unit);
        return row;
    };
    int row = 0;
    grid->addWidget(order_form::Caption(view, "股东代码:"), row, 0);
    grid->addWidget(m_shareholder, row++, 1);
    grid->addWidget(order_form::Caption(view, "证券代码:"), row, 0);
    grid->addWidget(m_code, row++, 1);
    grid->addWidget(order_form::Caption(view, "证券名称:"), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(m_priceCaption, row, 0);
    // The price's unit stands beside the funds where the form shows them, else beside the price.
    const bool showsFunds = m_form.ids.funds != 0;
    grid->addLayout(withSpin(m_price, m_priceSpin, showsFunds ? nullptr : m_fundsUnit), row++, 1);
    if (showsFunds) {
        grid->addWidget(order_form::Caption(view, "可用资金:"), row, 0);
        grid->addLayout(withSpin(m_funds, nullptr, m_fundsUnit), row++, 1);
    } else {
        m_funds->hide();
    }
    grid->addWidget(m_maximumCaption, row, 0);
    grid->addLayout(withSpin(m_maximum, nullptr, m_unitCaption), row++, 1);
    grid->addLayout(fractions, row++, 1);
    grid->addWidget(m_quantityMode, row, 0);
    auto* quantityRow = withSpin(m_quantity, m_quantitySpin, nullptr);
    // Index 1 is right behind the quantity field. ShowQuantityControls shows one of the two fields
    // at a time, so both modes use the same place in the form.
    quantityRow->insertWidget(1, m_amount, 1);
    quantityRow->addWidget(m_quantityUnit);
    grid->addLayout(quantityRow, row++, 1);
    grid->addWidget(m_amountHint, row++, 0, 1, 2);
    grid->addWidget(m_hint1, row++, 0, 1, 2);
    grid->addWidget(m_hint2, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_clear);
    buttons->addSpacing(10);
    buttons->addWidget(m_submit);
    grid->addLayout(buttons, row++, 0, 1, 2);
    // The counter now stands one past the last used row; stretching that empty row keeps the form
    // at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnMinimumWidth(1, 170);

    AddControl(m_form.ids.shareholder, m_shareholder);
    AddControl(m_form.ids.position, m_position);
    AddControl(m_form.ids.code, m_code);
    AddControl(m_form.ids.name, m_name);
    m_price->SubclassDlgItem(m_form.ids.price, this);
    AddControl(m_form.ids.priceSpin, m_priceSpin);
    AddControl(m_form.ids.maximum, m_maximum);
    if (m_form.ids.funds != 0)
        AddControl(m_form.ids.funds, m_funds);
    AddControl(m_form.ids.quantity, m_quantity);
    AddControl(m_form.ids.quantitySpin, m_quantitySpin);
    AddControl(m_form.ids.amount, m_amount);
    m_quantityMode->SubclassDlgItem(m_form.ids.quantityMode, this);
    AddControl(m_form.ids.priceCaption, m_priceCaption);
    AddControl(m_form.ids.maximumCaption, m_maximumCaption);
    AddControl(m_form.ids.unitCaption, m_unitCaption);
    AddControl(m_form.ids.quantityUnit, m_quantityUnit);
    AddControl(m_form.ids.priceUnit, m_fundsUnit);
    AddControl(m_form.ids.hint1, m_hint1);
    AddControl(m_form.ids.hint2, m_hint2);
    AddControl(m_form.ids.amountHint, m_amountHint);
    AddControl(m_form.ids.all, m_all);
    AddControl(m_form.ids.submit, m_submit);
    m_orderHold.SetControls({m_submit});
    AddControl(m_form.ids.clear, m_clear);
    // The four radios take consecutive ids from firstFraction on, so the three ids after it must
    // not be given to other controls of the form.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(m_form.ids.firstFraction + static_cast<int>(i), m_fractions[i]);
}

// The view's widget is the context of the connections, so Qt drops them when the widget is
// destroyed and the captured pointer isn't used through them afterwards.
void CLimitOrderView::ConnectControls()
{
    QWidget* context = GetWidget();
    // textChanged also fires when the program clears or sets the code, so those paths run the same
    // handler as typing.
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    // textEdited fires for the user's typing only. The setText calls in SyncQuantityText and
    // OnQuantityChange therefore don't come back here and don't undo a chosen fraction.
    QObject::connect(m_quantity, &QLineEdit::textEdited, context, [this] { OnQuantityChange(false); });
    QObject::connect(m_amount, &QLineEdit::textEdited, context, [this] { OnQuantityChange(true); });
    // The maximum depends on the price, but asking the server waits until the edit is finished
    // (Enter or loss of focus) instead of following each keystroke.
    QObject::connect(m_price, &QLineEdit::editingFinished, context, [this] { RequestMaximum(); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { OnAllClicked(); });
    QObject::connect(m_clear, &QPushButton::clicked, context, [this] {
        m_code->clear();
        ClearOrderFields();
    });
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFractionRadio(static_cast<int>(i)); });
    // A sell asks the maximum of the newly chosen shareholder.
    QObject::connect(m_shareholder, &QComboBox::activated, context, [this] {
        if (!Buying() && HasSecurityInfo()) {
            m_maximum->setText("0");
            RequestMaximum();
        }
    });
    m_priceSpin->SetStepHandler([this](int direction) { StepPrice(direction); });
    m_quantitySpin->SetStepHandler([this](int direction) { StepQuantity(direction); });
}

void CLimitOrderView::BindMessages()
{
    // While the price is being typed only the local hint follows; no request goes out from here.
    OnMessage(::WM_PRICEEDIT_CHANGE, [this](WPARAM, LPARAM) {
        UpdateAmountHint();
        return LRESULT{0};
    });
    // A wParam of 0 means the quantity state, which SetupQuantityModeLabel passes first; other
    // values mean the amount of money.
    OnMessage(::WM_BTN_CHANGE, [this](WPARAM w, LPARAM) {
        OnQuantityModeChanged(w == 0);
        return LRESULT{0};
    });
}

// Gives the field that follows the focused one: code, price, then quantity. Null on the quantity
// or amount field marks the end of the chain, and focus anywhere else starts again at the code.
QWidget* CLimitOrderView::NextField(QWidget* focus) const
{
    if (focus == m_code)
        return m_price;
    if (focus == m_price)
        return m_quantity;
    return focus == m_quantity || focus == m_amount ? nullptr : m_code;
}

// The combo's item data are indexes that CheckDelistingRight passes to the current account's
// LoginRecord. After a switch the old indexes would name records of another account, so the list
// is filled anew.
void CLimitOrderView::OnAccountSwitched()
{
    m_code->clear();
    ClearOrderFields();
    FillShareholderCombo();
}

// Drops the security table together with the values shown from it, so that nothing of the former
// security stands beside a new code. The code edit itself isn't touched.
void CLimitOrderView::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_quantityValue = 0;
    m_maximumValue = 0;
    m_securityApplied = FALSE;
    m_maximum->clear();
    m_quantity->clear();
    m_price->clear();
    m_funds->clear();
    m_name->setText({});
    m_name->ResetTag();
    m_hint1->clear();
    m_hint2->clear();
    m_amountHint->clear();
    if (PanelShown())
        Panel()->ClearQuote();
}

// Row 0 holds no record, so a table of two rows means one security, which is applied at once. With
// three rows a buy asks for the market and requests the information again for that market, while a
// sell goes on with what it has. With no record at all nothing happens.
void CLimitOrderView::OnSecurityInfoAnswer()
{
    const int rows = m_securityTable.GetRowCount() - 1;
    // Only the buy side asks which market a code of both markets is meant in.
    if (rows == 1 || (rows >= 2 && !Buying())) {
        ApplySecurityInfo();
    } else if (rows >= 2) {
        CMarketChooseDlg dialog(this);
        // Any result that isn't read as Shenzhen requests market "1", so a request goes out
        // however the dialog ends.
        const bool shenzhen = ChosenMarketOf(static_cast<int>(dialog.DoModal())) == EChosenMarket::Shenzhen;
        RequestSecurityInfoForMarket(shenzhen ? "0" : "1");
    }
}

// Index 0 of the caption pairs is the ordinary order, index 1 the financing kind, whose price is a
// yearly rate and so gets "%" as its unit. This also sets m_ordinary, which SetupQuantityModeLabel
// and UpdateAmountHint read; call it before them when the security changes.
void CLimitOrderView::SetCaptions(bool financing)
{
    const std::size_t kind = financing ? 1 : 0;
    m_priceCaption->setText(m_form.priceCaptions[kind]);
    m_maximumCaption->setText(m_form.maximumCaptions[kind]);
    m_fundsUnit->setText(financing ? "%" : "元");
    m_submit->setText(m_form.submitCaptions[kind]);
    m_ordinary = !financing;
}

// Brings the form in line with the security just answered and starts the requests that depend on
// it. The order matters: captions before the mode label, the shareholder before the maximum and
// the right check, and the fill flag before the quote request.
void CLimitOrderView::ApplySecurityInfo()
{
    if (!HasSecurityInfo() || Panel() == nullptr)
        return;
    const std::string code = Field("stkcode");
    const std::string market = Field("market");
    const std::string stktype = ApplyCommonSecurityInfo(m_name, true);
    // Bond-like and financing types don't take their starting price from this field.
    if (!order_rules::IsBondLikeType(stktype) && !order_rules::IsFinancingType(stktype)) {
        std::string fixprice = Field("fixprice");
        // Cuts after two decimals without rounding: for "10.259" the point is at 2, so five
        // characters stay and the result is "10.25". A shorter text such as "10.2" is kept whole.
        if (const std::size_t point = fixprice.find('.'); point != std::string::npos)
            fixprice = fixprice.substr(0, point + 3);
        m_price->setText(QString::fromStdString(fixprice));
    }
    m_unitCaption->setText(QString::fromStdString(m_unitText));
    // A new security starts in quantity mode even if the user had switched to the amount; the
    // label and the visible field follow a few lines below.
    m_quantityModeFlag = true;

    const bool financing = order_rules::IsFinancingType(stktype);
    // The answer arrives in OnRepoDaysAnswer and fills the two hints. They are emptied here so
    // that the text of the former security doesn't stay until then.
    if (financing)
        RequestRepoDays(code.c_str(), market.c_str());
    SetCaptions(financing);
    m_hint1->clear();
    m_hint2->clear();
    m_clear->setText("清空");
    SetupQuantityModeLabel();
    ShowQuantityControls();

    m_price->SetMaxChars(8);
    // The price unit counts thousandths: 10 is a step of 0.01 and needs two decimals, while 1 is a
    // step of 0.001 and needs three. Anything other than 10 gets three.
    m_price->SetDecimals(std::atoi(Field("priceunit").c_str()) == 10 ? 2 : 3);

    const bool buying = Buying();
    if (buying) {
        ShowAvailableFunds(Field("moneytype"));
        SelectShareholderOf(market, {});
    } else {
        // A sell preselects the shareholder that holds the security.
        SelectShareholderOf(market, m_rememberedSecuid.empty() ? HoldingShareholder(code, market) : m_rememberedSecuid);
        // The remembered account takes precedence over the one that holds the security, but for
        // one security only.
        m_rememberedSecuid.clear();
    }

    // Lets the next usable quote write the price once. Set before the request so that the answer
    // finds it.
    m_autoFillPrice = 1;
    if (buying)
        RequestPriceLimitStatus(code.c_str(), market.c_str(), stktype.c_str());
    RequestQuote();
    // Asked right away with the price now in the form, and once more when the quote has filled in
    // its own price.
    RequestMaximum();
    // Comes last because it reads the shareholder selected above and may clear the code, which
    // starts the code handler.
    if (buying)
        CheckDelistingRight();
}

void CLimitOrderView::ShowAvailableFunds(const std::string& moneytype)
{
    m_funds->setText(QString::fromStdString(SummedFundsText(moneytype)));
}

// Acts only on securities of level "Z" and only if the selected shareholder account lacks right
// "03". Answer 1 opens the business page and leaves the code in place; any other answer clears the
// code, so the security has to be entered again. Without an account or a selected shareholder it
// ends without a message.
void CLimitOrderView::CheckDelistingRight()
{
    if (Field("stklevel") != "Z")
        return;
    SAccountInfo* account = m_manager->GetCurrentAccount();
    const int index = m_shareholder->currentIndex();
    if (account == nullptr || index < 0)
        return;
    const std::string secuid = account->LoginRecord(m_shareholder->itemData(index).toInt()).shareholderAccount;
    if (m_manager->HasAccountRight(secuid.c_str(), "03"))
        return;
    const int answer = m_manager->ShowConfirmDialog(
        "你还没有签署，《退市整理股票交易风险揭示书》，请前往开户部现场签署风险揭示书后再进行委托。", "提示", 0,
        "签约开通");
    if (answer == 1)
        OpenOfferedPage(GetSafeHwnd(), ProgramOrderViewLinks().businessPage);
    else
        m_code->clear();
}

// Hands over the ids of the shareholder and price controls, not their contents. It runs after a
// finished price edit, an automatic price fill, a new security and, for a sell, a change of
// shareholder.
void CLimitOrderView::RequestMaximum()
{
    RequestMaxQuantity(m_form.ids.shareholder, m_form.ids.price, m_form.maximumFlag, {});
}

void CLimitOrderView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    // An answer dropped here leaves m_autoFillPrice set, so a later quote can still fill the
    // price.
    if (!PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    ShowQuoteOnPanel(quote);
    if (m_autoFillPrice != 0) {
        const float price = QuotedFillPrice(quote, Buying());
        m_price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
        // The quote is asked again and again; without this reset each answer would overwrite the
        // price the user has typed.
        m_autoFillPrice = 0;
        // setText doesn't raise editingFinished, so the maximum for the filled price has to be
        // asked here.
        RequestMaximum();
    }
}

// A null table, a table without a record and a missing column are all treated as an empty answer,
// so the former maximum doesn't stay. A fraction that is still chosen is then worked out again
// from the new maximum.
void CLimitOrderView::OnMaxQuantityAnswer(CTextTable* table)
{
    const char* value = table != nullptr && table->GetRowCount() > 1 ? table->GetValue(1, "maxstkqty") : nullptr;
    m_maximumValue = order_rules::MaximumFromAnswer(value != nullptr ? value : "");
    m_maximum->setText(QString::number(m_maximumValue));
    if (m_fraction >= 0)
        OnFractionRadio(m_fraction);
}

// Turns the chosen radio into a quantity. The four radios pass 2, 3, 4 and 5 as the last argument
// (index + 2). A sell without security information uses a unit of 100 and passes 0; a buy without
// it keeps its quantity.
void CLimitOrderView::OnFractionRadio(int index)
{
    m_fraction = index;
    // setChecked doesn't raise clicked, so this doesn't call the method again.
    if (index >= 0 && index < static_cast<int>(m_fractions.size()))
        m_fractions[static_cast<std::size_t>(index)]->setChecked(true);
    if (!Buying()) {
        const int unit = HasSecurityInfo() ? order_rules::EffectiveUnit(Field("buyunit")) : 100;
        m_quantityValue = order_rules::SellFractionQuantity(m_maximumValue, unit, HasSecurityInfo() ? index + 2 : 0);
    } else if (HasSecurityInfo()) {
        const int unit = order_rules::EffectiveUnit(Field("buyunit"));
        m_quantityValue = order_rules::FractionQuantity(m_maximumValue, unit, index + 2);
    }
    SyncQuantityText();
    UpdateAmountHint();
}

void CLimitOrderView::OnAllClicked()
{
    m_quantityValue = static_cast<int>(m_maximumValue);
    // A fraction left active would replace the full quantity when the next maximum arrives.
    ClearFraction();
    SyncQuantityText();
    UpdateAmountHint();
}

// The value -1 tells OnMaxQuantityAnswer that there is no fraction to work out again.
void CLimitOrderView::ClearFraction()
{
    m_fraction = -1;
    order_form::UncheckAll(m_fractions);
}

// Takes over what the user typed in either field. In amount mode the money is converted to a
// quantity at the current price, because the order carries a quantity in both modes. A return for
// lack of a price leaves quantity, fraction and hint as they were.
void CLimitOrderView::OnQuantityChange(bool amountField)
{
    QLineEdit* field = amountField ? m_amount : m_quantity;
    std::string text = field->text().toStdString();
    if (const std::optional<std::string> stripped = order_rules::StripFirstNonDigit(text)) {
        text = *stripped;
        field->setText(QString::fromStdString(text));
    }
    const double number = std::atof(text.c_str());
    if (!amountField) {
        // Limits the number before the cast, since converting a double beyond the range of int is
        // undefined: 9999999999 becomes 2147483647 here. OnSubmit reads the field itself again and
        // refuses such a text.
        m_quantityValue = static_cast<int>(std::min(number, 2147483647.0));
    } else {
        const std::string priceText = m_price->text().toStdString();
        // A buy at a zero price buys nothing; a sell keeps its quantity until a price comes.
        if (priceText.empty() || (!Buying() && !(std::atof(priceText.c_str()) > 0.0)))
            return;
        m_quantityValue = order_rules::AmountQuantity(number, std::atof(priceText.c_str()), Field("stktype"),
                                                      order_rules::EffectiveUnit(Field("buyunit")));
    }
    ClearFraction();
    UpdateAmountHint();
}

void CLimitOrderView::UpdateAmountHint()
{
    // Negative quantities count as 0, as the cast would otherwise turn them into huge numbers.
    // With a maximum of 500, a quantity of 600 shows the warning and 500 still shows the amount.
    if (m_maximumValue < static_cast<std::uint32_t>(std::max(m_quantityValue, 0))) {
        m_amountHint->setText(m_form.exceedsHint);
        return;
    }
    std::string text;
    // If no amount text can be made, the hint is emptied so that an older one doesn't stay.
    if (!FormatOrderAmountText(m_quantityValue, std::atof(m_price->text().toStdString().c_str()), &text, m_ordinary))
        text.clear();
    m_amountHint->setText(QString::fromStdString(text));
}

// Writes m_quantityValue to the field of the current mode. In amount mode it is shown as money:
// 200 at a price of 12.5 gives "2500.00".
void CLimitOrderView::SyncQuantityText()
{
    if (m_quantityModeFlag)
        m_quantity->setText(QString::number(m_quantityValue));
    else
        m_amount->setText(QString::fromStdString(
            order_form::Format("%.02f", std::atof(m_price->text().toStdString().c_str()) * m_quantityValue)));
}

void CLimitOrderView::ShowQuantityControls()
{
    m_quantitySpin->setVisible(m_quantityModeFlag);
    m_quantity->setVisible(m_quantityModeFlag);
    m_amount->setVisible(!m_quantityModeFlag);
    m_quantityUnit->setText(m_quantityModeFlag ? QString::fromStdString(m_unitText) : QString("元"));
}

// Uses m_ordinary to choose the label pair, so it has to run again after SetCaptions has changed
// the kind.
void CLimitOrderView::SetupQuantityModeLabel()
{
    const std::size_t kind = m_ordinary ? 0 : 1;
    order_form::SetQuantityModeStates(m_quantityMode, m_form.quantityLabels[kind], m_form.quantityLabelColour,
                                      m_form.amountLabels[kind], m_form.amountLabelColour, PentrixFormFont());
}

void CLimitOrderView::OnQuantityModeChanged(bool quantityMode)
{
    m_quantityModeFlag = quantityMode;
    m_quantity->clear();
    m_amount->clear();
    ShowQuantityControls();
}

void CLimitOrderView::StepPrice(int direction)
{
    // The unit comes in thousandths, so 10 gives a step of 0.01. An empty or zero field gives 0,
    // and then the price isn't touched.
    const double unit = std::atof(Field("priceunit").c_str()) * 0.001;
    if (unit > 0) {
        const double price =
            order_rules::SteppedPrice(std::atof(m_price->text().toStdString().c_str()), unit, direction);
        m_price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
        UpdateAmountHint();
        // The quantity stays the same when the price moves, so in amount mode the money has to be
        // shown anew.
        SyncQuantityText();
    }
}
// Works in quantity mode only. It starts from the text in the field, not from m_quantityValue, and
// stores the stepped result in both.
void CLimitOrderView::StepQuantity(int direction)
{
    if (!m_quantityModeFlag)
        return;
    m_quantityValue = order_rules::SteppedQuantity(std::atof(m_quantity->text().toStdString().c_str()),
                                                   std::atoi(Field("buyunit").c_str()), direction, Field("stktype"));
    m_quantity->setText(QString::number(m_quantityValue));
    UpdateAmountHint();
}
// wParam is the price in ten-thousandths: 125000 stands for 12.5. With lParam 1 the order step
// follows at once, and since OnSubmit reads the price from the edit, the edit must be written
// first.
void CLimitOrderView::OnPriceSelected(WPARAM wParam, LPARAM lParam)
{
    m_price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(wParam) * 0.0001)));
    if (lParam == 1)
        OnSubmit();
}

// Fills in the price and, unlike OnPriceSelected, doesn't start an order.
void CLimitOrderView::OnJumpPrice(float price)
{
    m_price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
}

void CLimitOrderView::OnRepoDaysAnswer()
{
    const char* days = m_repoDaysTable.GetRowCount() > 1 ? m_repoDaysTable.GetValue(1, "jxdays") : nullptr;
    // The type is tested again because the user may have changed the security between request and
    // answer; the days must not appear beside an ordinary security.
    if (days != nullptr && order_rules::IsFinancingType(Field("stktype"))) {
        m_hint1->setText(QString::fromStdString(std::string("实际占款天数：") + days + " 天"));
        m_hint2->setText("请按照实际年化利率报价");
    } else {
        m_hint1->clear();
        m_hint2->clear();
    }
}

// Each check ends the method with its own message, and nothing is sent before the last line. The
// press object lives until the method returns, so each early return ends it too, and only the last
// line hands it the result of sending.
void CLimitOrderView::OnSubmit()
{
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    auto refuse = [this](const char* text, const char* caption = "提示") {
        (void)plat::MessageBox(GetSafeHwnd(), text, caption, MB_ICONINFORMATION);
    };
    const std::string code = m_code->text().toStdString();
    const std::string price = m_price->text().toStdString();
    if (code.empty())
        return refuse("请输入证券代码！");
    if (code.size() < 6)
        return refuse("请输入完整的股票代码！");
    // ClearSecurityFields empties the name, so a full code without a name has no security applied
    // to it.
    if (m_name->text().isEmpty())
        return refuse("请输入正确的股票代码！");
    if (price.empty())
        return refuse("请输入交易价格！");
    // The price the order carries is the number read, printed afresh with the edit's decimals.
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(price, m_price->Decimals(), order_numbers::kLargestPrice);
    // The small bound refuses a price of 0 but lets the finest step of 0.001 through.
    if (!priceNumber || !(priceNumber->Value() > 0.000001))
        return refuse("输入的交易价格无效！");
    const std::string sentPrice = priceNumber->Text();
    if (m_quantityModeFlag) {
        // Read whole with its range: a quantity past it is refused, never cut to the largest.
        const std::optional<int> quantity = order_rules::PlainQuantity(m_quantity->text().toStdString());
        // An empty optional doesn't equal 0, so this catches a typed zero only. A text that gives
        // no quantity falls to the next test, which also clears the field.
        if (quantity == 0)
            return refuse("请输入交易数量！");
        if (!quantity) {
            m_quantity->clear();
            return refuse(m_form.badQuantityText);
        }
        m_quantityValue = *quantity;
    }
    if (m_quantityValue <= 0)
        return refuse(m_form.zeroQuantityText);

    const bool buying = Buying();
    std::string stktype;
    bool boardRule = false;
    if (HasSecurityInfo()) {
        stktype = Field("stktype");
        boardRule = order_rules::HasBoardPriceRule(Field("jysstktype"), Field("market"), stktype, Field("stklevel"));
        // Only a buy shows the security's memo, and Cancel there ends the order.
        const std::string memo = buying ? Field("memotext") : std::string();
        if (!memo.empty() && plat::MessageBox(GetSafeHwnd(), memo, "提示", MB_OKCANCEL) == IDCANCEL)
            return;
    }

    const auto chosen = ChosenShareholder(m_form.noShareholderText, m_form.noShareholderCaption);
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;

    std::string text = std::string("操作类型：") + m_form.operation + "\r\n股票代码：" + code + " " +
                       m_name->text().toStdString() + "\r\n委托价格：" + sentPrice + "\r\n委托数量：" +
                       std::to_string(m_quantityValue) + m_unitText + "\r\n委托方式：限价委托\r\n股东代码：" +
                       login.shareholderAccount + "\r\n";
    if (const std::string rule = order_rules::PriceRuleText(buying, boardRule, stktype); !rule.empty())
        text += "\r\n\r\n" + rule;
    text += "\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // Going over the maximum adds a warning line but doesn't refuse the order. The cast keeps the
    // value because the quantity is known to be positive here.
    if (m_maximumValue < static_cast<std::uint32_t>(m_quantityValue))
        text += std::string("\r\n\r\n") + m_form.exceedsConfirmLine;

    std::string risksignsno;
    // For a buy, the checks run before the confirmation and can end the order. They receive the
    // address of risksignsno, which goes along with the order; a sell sends it empty.
    if (buying && !RunBuyChecks(stktype, code, login.marketCode, "0B", true, &risksignsno))
        return;
    if (!ConfirmOrder(text, stktype, login.marketCode))
        return;
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!");
    press.Sent(SendOrder(record, code, m_form.orderFlag, sentPrice, m_quantityValue, risksignsno));
}

// Shows the order for a last confirmation and returns true for OK only. Type "u" also gets its own
// note, page and button text; without a note for the market the order ends here.
bool CLimitOrderView::ConfirmOrder(const std::string& text, const std::string& stktype, const std::string& market)
{
    std::string body = text;
    std::string buttonText = m_form.confirmButton;
    std::string page;
    if (stktype == "u") {
        const std::optional<SReitsConfirmNote> note = ReitsConfirmNote(ProgramOrderViewLinks(), market);
        if (!note)
            return false;
        body += note->text;
        page = note->page;
        // Asked on a buy only. Either end of the status text is enough: "10" and "01" both bring
        // the question, "00" and an empty status don't.
        if (Buying() && !m_priceLimitStatus.empty() &&
            (m_priceLimitStatus.front() == '1' || m_priceLimitStatus.back() == '1') &&
            plat::MessageBox(GetSafeHwnd(),
                             "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？",
                             "提示", MB_YESNO) == IDNO)
            return false;
        buttonText = "确定";
    }
    CTOConfirmDlg dialog(CTOConfirmDlg::kTemplateId, page, this);
    dialog.SetContent(body, m_form.confirmCaption, m_form.confirmColour, buttonText, nullptr);
    return dialog.DoModal() == IDOK;
}
