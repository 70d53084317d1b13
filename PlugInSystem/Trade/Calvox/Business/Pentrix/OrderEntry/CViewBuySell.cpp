/*
 * Two order tickets side by side in one view, each able to buy or sell, and while linked showing
 * the same security on opposite sides. A six-character code goes through OnCodeChanged into a
 * security request, and OnSecurityInfoAnswer fills the asking column and, while linked, the other.
 * Both share one current security, one price format and one order slot, so m_active must name the
 * right column before a shared call, and m_askingColumn keeps the owner of the pending answer.
 * OnSubmitColumn checks, confirms and sends an order; OnOrderAnswer then empties the sending
 * column and renews the other.
 */
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CStaticBtn.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderAmountText.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace {

// Filled by position, so the numbers must keep the order of the struct's fields; the inner braces
// are the four fraction buttons. The columns point into this table for their whole life.
constexpr std::array<SPairedColumnIds, 2> kColumnIds{{
    {1114, 1087, 1032, 1036, 1070, 1076, 1117, 1073, 1077, 1128, 1107, 1113, 1126, 1106, 1051, {1055, 1056, 1060, 1063},
     1111, 1048, 1045, 1049, 1110, 1685, 1122, 1655, 1},
    {1115, 1085, 1088, 1090, 1041, 1011, 1119, 1007, 1012, 1129, 1105, 1109, 3936, 1108, 1020, {1092, 1093, 1095, 1097},
     1103, 1018, 1015, 1019, 1112, 1684, 1125, 1656, 2},
}};
// Room for the price panel between the columns, at 96 dpi.
constexpr int kPanelColumnWidth = 210;
constexpr const char* kShareholderNote = "（如果股东代码有误，请选择正确的股东代码。）";

const char* Side(bool buying)
{
    return buying ? "买入" : "卖出";
}

}  // namespace

// The base is told one fixed side, Buy, but the side that counts here is each column's own buying
// flag. The ids are set this early because MakeColumn reads them through the column.
CViewBuySell::CViewBuySell() : COrderViewBase("\\股票\\对买对卖", EOrderSide::Buy, true)
{
    m_columns[0].ids = &kColumnIds[0];
    m_columns[1].ids = &kColumnIds[1];
    m_columns[1].buying = false;
}

// The focus watch hangs on the application object, which outlives the view, and its handler
// captures this; it is cut here so that a later focus change cannot reach a destroyed view.
CViewBuySell::~CViewBuySell()
{
    QObject::disconnect(m_focusWatch);
}

// The column must be 0 or 1; the index is not checked here.
const SPairedColumnIds& CViewBuySell::ColumnIds(int column)
{
    return kColumnIds[static_cast<std::size_t>(column)];
}

// Answers for whichever column is active at the moment of the call, so m_active has to be settled
// before anything that goes through this or CodeEdit.
QComboBox* CViewBuySell::ShareholderCombo() const
{
    return m_columns[static_cast<std::size_t>(m_active)].shareholder;
}

QLineEdit* CViewBuySell::CodeEdit() const
{
    return m_columns[static_cast<std::size_t>(m_active)].code;
}

// Lays the two forms into grid columns 0 and 2 and leaves column 1 to the check box and the price
// panel. The handlers are connected in a second loop, after both columns exist, because a handler
// of one column reaches into the other.
void CViewBuySell::BuildForm()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);
    m_linkedBox = new QCheckBox("买卖关联同一支股票", view);
    m_linkedBox->setChecked(true);
    AddControl(kLinked, m_linkedBox);
    for (int index = 0; index < 2; ++index) {
        MakeColumn(index);
        const SColumn& c = m_columns[static_cast<std::size_t>(index)];
        auto* form = new QGridLayout;
        form->setHorizontalSpacing(4);
        form->setVerticalSpacing(6);
        int line = 0;
        // Puts a caption and its fields on one row and moves on to the next; the rows that span
        // both grid columns advance the counter themselves.
        auto add = [&](QWidget* caption, QLayout* fields) {
            form->addWidget(caption, line, 0);
            form->addLayout(fields, line++, 1);
        };
        add(order_form::Caption(view, "买卖方向："), order_form::FieldRow({c.direction}));
        add(order_form::Caption(view, "股东代码："), order_form::FieldRow({c.shareholder}));
        add(order_form::Caption(view, "证券代码："), order_form::FieldRow({c.code}));
        add(order_form::Caption(view, "证券名称："), order_form::FieldRow({c.name}));
        add(order_form::Caption(view, "报价方式："), order_form::FieldRow({c.orderType}));
        add(c.priceCaption, order_form::FieldRow({c.price, c.marketText, c.priceSpin, c.priceUnit}));
        add(order_form::Caption(view, "可用资金："), order_form::FieldRow({c.funds}));
        add(c.maximumCaption, order_form::FieldRow({c.maximum, c.all, c.maximumUnit}));
        // Under the fields, and over the captions' column too where a narrow window needs it.
        auto* fractions = new QHBoxLayout;
        fractions->addStretch(1);
        for (QRadioButton* radio : c.fractions)
            fractions->addWidget(radio);
        form->addLayout(fractions, line++, 0, 1, 2);
        add(c.quantityCaption, order_form::FieldRow({c.quantity, c.amount, c.quantitySpin, c.quantityUnit}));
        form->addWidget(c.amountHint, line++, 0, 1, 2);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(c.clear);
        buttons->addSpacing(10);
        buttons->addWidget(c.submit);
        form->addLayout(buttons, line++, 0, 1, 2);
        form->setColumnMinimumWidth(1, 170);
        grid->addLayout(form, 0, index == 0 ? 0 : 2);
    }
    grid->addWidget(m_linkedBox, 0, 1, Qt::AlignTop);
    // The price panel stands under the check box, between the columns.
    grid->setColumnMinimumWidth(1, ScaleByDpi(kPanelColumnWidth, PluginDpi()));
    // The empty second row takes the spare height, so the forms stay at the top when the window
    // grows.
    grid->setRowStretch(1, 1);
    for (int index = 0; index < 2; ++index)
        ConnectColumn(index);
    // Linking again makes column 0 the leader: column 1 takes the opposite side and column 0's
    // code. Unlinking leaves both columns as they stand.
    QObject::connect(m_linkedBox, &QCheckBox::clicked, GetWidget(), [this](bool checked) {
        m_linked = checked;
        if (m_linked)
            ApplyDirections(0);
    });
    // The message carries the tag that MakeColumn gave the quantity label, and the tag picks the
    // column whose mode changes.
    OnMessage(::WM_BTN_CHANGE, [this](WPARAM state, LPARAM tag) {
        for (int index = 0; index < 2; ++index)
            if (kColumnIds[static_cast<std::size_t>(index)].tag == static_cast<int>(tag))
                OnQuantityModeChanged(index, state == 0);
        return LRESULT{1};
    });
    // Focus on anything ColumnOf does not know, or on nothing at all, keeps the last column
    // active, so that a price or a holding picked elsewhere still goes to the column the user was
    // working in.
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, GetWidget(), [this](QWidget*, QWidget* now) {
        if (const int column = ColumnOf(now); column >= 0)
            m_active = column;
    });
}

// Both columns start with the buy side's texts; ApplyDirections corrects them for the side
// afterwards. The view's widget is the Qt parent and owns the controls, so the pointers in the
// column are only references to them.
void CViewBuySell::MakeColumn(int index)
{
    QWidget* view = GetWidget();
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    const SPairedColumnIds& ids = *c.ids;
    c.direction = new QComboBox(view);
    c.direction->addItems({"买入", "卖出"});
    c.shareholder = new QComboBox(view);
    c.code = new QLineEdit(view);
    c.name = new CCustomizeStatic(view);
    c.orderType = new QComboBox(view);
    c.priceCaption = order_form::Caption(view, "买入价格：");
    c.price = new CPriceEdit(view);
    c.priceSpin = new COrderSpin(view);
    // Shares the price row with the price edit and starts hidden, just as the amount edit does in
    // the quantity row.
    c.marketText = new QLineEdit("市价委托", view);
    c.marketText->setEnabled(false);
    c.marketText->hide();
    c.priceUnit = order_form::Caption(view, "元");
    c.funds = new QLineEdit(view);
    c.funds->setReadOnly(true);
    c.maximumCaption = order_form::Caption(view, "最大可买：");
    c.maximum = new QLineEdit(view);
    c.maximum->setReadOnly(true);
    c.maximumUnit = order_form::Caption(view, "股");
    c.all = new QPushButton("全部", view);
    // The order matters: a button's position here is the number ConnectColumn hands to OnFraction.
    static constexpr std::array kFractionTexts{"1/2", "1/3", "1/4", "1/5"};
    for (std::size_t i = 0; i < c.fractions.size(); ++i)
        c.fractions[i] = new QRadioButton(kFractionTexts[i], view);
    c.quantityCaption = new CStaticBtn(view);
    c.quantityCaption->SetTag(ids.tag);
    c.amount = new QLineEdit(view);
    c.amount->hide();
    c.quantity = new QLineEdit(view);
    c.quantitySpin = new COrderSpin(view);
    c.quantityUnit = order_form::Caption(view, "股");
    c.clear = new QPushButton("清空", view);
    c.submit = order_form::MakeSubmitButton(view, "买入确认", true);
    c.amountHint = order_form::Caption(view, "");
    c.amountHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    AddControl(ids.direction, c.direction);
    AddControl(ids.shareholder, c.shareholder);
    AddControl(ids.code, c.code);
    AddControl(ids.name, c.name);
    AddControl(ids.orderType, c.orderType);
    AddControl(ids.priceCaption, c.priceCaption);
    c.price->SubclassDlgItem(ids.price, this);
    AddControl(ids.priceSpin, c.priceSpin);
    AddControl(ids.marketText, c.marketText);
    AddControl(ids.priceUnit, c.priceUnit);
    AddControl(ids.funds, c.funds);
    AddControl(ids.maximumCaption, c.maximumCaption);
    AddControl(ids.maximum, c.maximum);
    AddControl(ids.maximumUnit, c.maximumUnit);
    AddControl(ids.all, c.all);
    for (std::size_t i = 0; i < c.fractions.size(); ++i)
        AddControl(ids.fractions[i], c.fractions[i]);
    c.quantityCaption->SubclassDlgItem(ids.quantityCaption, this);
    AddControl(ids.amount, c.amount);
    AddControl(ids.quantity, c.quantity);
    AddControl(ids.quantitySpin, c.quantitySpin);
    AddControl(ids.quantityUnit, c.quantityUnit);
    AddControl(ids.clear, c.clear);
    AddControl(ids.submit, c.submit);
    AddControl(ids.amountHint, c.amountHint);
}

// The handlers capture the index and look the column up when they run. Signals such as activated
// and textEdited report only what the user does, so code may set those controls without starting a
// handler. The code edit is connected by textChanged, which also fires on setText; code that must
// not start a new request has to block its signals.
void CViewBuySell::ConnectColumn(int index)
{
    QWidget* context = GetWidget();
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    QObject::connect(c.direction, &QComboBox::activated, context, [this, index](int position) {
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        m_active = index;
        // Position 0 is the buy side. Picking the side the column already has makes it the active
        // column and changes nothing else, so its price and maximum stay.
        if (column.buying == (position == 0))
            return;
        column.buying = position == 0;
        if (m_linked)
            Other(index).buying = !column.buying;
        ApplyDirections(index);
    });
    QObject::connect(c.code, &QLineEdit::textChanged, context, [this, index] { OnCodeChanged(index); });
    QObject::connect(c.shareholder, &QComboBox::activated, context, [this, index] {
        m_active = index;
        OnShareholderChanged(index);
    });
    QObject::connect(c.orderType, &QComboBox::activated, context, [this, index] {
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        // The kind is the item's data and not its position in the list; 0 is the limit order.
        column.kind = column.orderType->currentData().toInt();
        m_active = index;
        OnOrderTypeChanged(index);
    });
    // Takes the price when editing ends, so the maximum is asked for a finished price and not on
    // each key.
    QObject::connect(c.price, &QLineEdit::editingFinished, context, [this, index] {
        m_columns[static_cast<std::size_t>(index)].savedPrice =
            m_columns[static_cast<std::size_t>(index)].price->text().toStdString();
        RequestColumnMaximum(index);
    });
    QObject::connect(c.quantity, &QLineEdit::textEdited, context, [this, index] {
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        m_active = index;
        const std::string text = column.quantity->text().toStdString();
        if (const std::optional<std::string> stripped = order_rules::StripFirstNonDigit(text)) {
            column.quantity->setText(QString::fromStdString(*stripped));
            return;
        }
        // Capped before the cast, since converting a double beyond the range of int is undefined:
        // 99999999999 becomes 2147483647.
        column.quantityValue = static_cast<int>(std::min(std::atof(text.c_str()), 2147483647.0));
        // A typed quantity replaces a chosen fraction; -1 stands for none.
        column.fraction = -1;
        order_form::UncheckAll(column.fractions);
        UpdateAmountHint(index);
    });
    QObject::connect(c.amount, &QLineEdit::textEdited, context, [this, index] { OnAmountChanged(index); });
    QObject::connect(c.all, &QPushButton::clicked, context, [this, index] {
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        m_active = index;
        column.quantityValue = static_cast<int>(column.maximumValue);
        column.fraction = -1;
        order_form::UncheckAll(column.fractions);
        SyncQuantityText(index);
        UpdateAmountHint(index);
    });
    for (std::size_t i = 0; i < c.fractions.size(); ++i)
        QObject::connect(c.fractions[i], &QRadioButton::clicked, context,
                         [this, index, i] { OnFraction(index, static_cast<int>(i)); });
    QObject::connect(c.clear, &QPushButton::clicked, context, [this, index] {
        m_active = index;
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        {
            // "清空" empties this column only.
            const QSignalBlocker blocker(column.code);
            column.code->clear();
        }
        for (QLineEdit* edit : {static_cast<QLineEdit*>(column.price), column.maximum, column.funds, column.quantity})
            edit->clear();
        column.name->setText({});
        column.name_.clear();
        column.stktype.clear();
        column.jysstktype.clear();
        column.stklevel.clear();
        column.market.clear();
        if (index == 0 && PanelShown())
            Panel()->ClearQuote();
    });
    QObject::connect(c.submit, &QPushButton::clicked, context, [this, index] { OnSubmitColumn(index); });
    c.priceSpin->SetStepHandler([this, index](int direction) {
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        m_active = index;
        // An empty field reads as 0 and so ends the step. A unit of 10 gives a step of 0.01, a
        // unit of 1 gives 0.001.
        const int priceUnit = std::atoi(Field("priceunit").c_str());
        if (priceUnit != 1 && priceUnit != 10)
            return;
        const double price = order_rules::SteppedPrice(std::atof(column.price->text().toStdString().c_str()),
                                                       priceUnit * 0.001, direction);
        column.price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
        UpdateAmountHint(index);
    });
    c.quantitySpin->SetStepHandler([this, index](int direction) {
        SColumn& column = m_columns[static_cast<std::size_t>(index)];
        m_active = index;
        // Steps from the number in the edit and not from the kept value, then writes both, so that
        // the text and quantityValue agree afterwards.
        column.quantityValue =
            order_rules::SteppedQuantity(std::atof(column.quantity->text().toStdString().c_str()),
                                         std::atoi(Field("buyunit").c_str()), direction, column.stktype);
        column.quantity->setText(QString::number(column.quantityValue));
        UpdateAmountHint(index);
    });
}

// Answers -1 for null and for controls outside the six listed, such as the amount edit and the
// buttons.
int CViewBuySell::ColumnOf(QWidget* widget) const
{
    for (int index = 0; index < 2; ++index) {
        const SColumn& c = m_columns[static_cast<std::size_t>(index)];
        for (QWidget* member :
             std::initializer_list<QWidget*>{c.direction, c.shareholder, c.code, c.orderType, c.price, c.quantity})
            if (widget != nullptr && widget == member)
                return index;
    }
    return -1;
}

void CViewBuySell::FinishCreate()
{
    for (int index = 0; index < 2; ++index) {
        SColumn& c = m_columns[static_cast<std::size_t>(index)];
        FillShareholderCombo(c.shareholder);
        RebuildOrderTypes(index);
        // These limits hold until a security is answered; ApplySecurityTo then sets the decimals
        // by its price unit.
        c.price->SetMaxChars(8);
        c.price->SetDecimals(2);
    }
    // The columns share the view's order slot: one order of either column at a time.
    m_orderHold.SetControls({m_columns[0].submit, m_columns[1].submit});
    ApplyDirections(0);
}

// The source column keeps its side and, while linked, the other takes the opposite one; captions,
// button colour and quantity label follow. Then the source's price is dropped and its code carried
// over, so that both columns are asked for anew. Unlinked, only the source's texts change.
void CViewBuySell::ApplyDirections(int source)
{
    for (int index : {source, 1 - source}) {
        if (index != source && !m_linked)
            continue;
        SColumn& c = m_columns[static_cast<std::size_t>(index)];
        if (index != source)
            c.buying = !m_columns[static_cast<std::size_t>(source)].buying;
        c.direction->setCurrentIndex(c.buying ? 0 : 1);
        if (c.kind == 0)
            c.priceCaption->setText(c.buying ? "买入价格：" : "卖出价格：");
        c.maximumCaption->setText(c.buying ? "最大可买：" : "最大可卖：");
        c.submit->setText(c.buying ? "买入确认" : "卖出确认");
        order_form::StyleSubmitButton(c.submit, c.buying);
        SetQuantityLabel(index, true);
    }
    if (!m_linked)
        return;
    SColumn& from = m_columns[static_cast<std::size_t>(source)];
    from.price->clear();
    SColumn& to = Other(source);
    // A different text runs OnCodeChanged through textChanged, so its work is done when setText
    // returns. An equal text emits nothing, which is why the handler is called directly further
    // down.
    if (to.code->text() != from.code->text()) {
        to.code->setText(from.code->text());
        return;
    }
    // The copy is a change of the other column's code even when its text stays, as the code edit's
    // change notice has it: the security is asked again and both columns take it for their new
    // sides, with their maxima, instead of keeping the other side's maximum under the new caption.
    const int active = m_active;
    OnCodeChanged(1 - source);
    // OnCodeChanged made the other column active and the asking one. Both are set back, so the
    // answer is taken as the source column's and reaches the other through the link.
    m_active = active;
    m_askingColumn = active;
}

// A six-character code drops the old security and asks for the new one; any other length drops a
// security already received. A linked column then gets the same text.
void CViewBuySell::OnCodeChanged(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    const std::string text = c.code->text().toStdString();
    if (const std::optional<std::string> cleaned = order_rules::CleanedCodeText(text)) {
        // setText comes back into this method with the cleaned text, so this call has nothing left
        // to do.
        c.code->setText(QString::fromStdString(*cleaned));
        return;
    }
    // Has to come before ClearOrderFields, which empties the active column.
    m_active = index;
    if (text.size() == 6) {
        // A new code gives up a refresh begun after an order; with the flag still up, the answer
        // would fill only one of two linked columns.
        m_refreshingOther = false;
        c.remembered.clear();
        ClearOrderFields();
        // Only after ClearOrderFields, because ClearSecurityFields empties the current code.
        SetSecurityCode(text);
        m_askingColumn = index;
        RequestCurrentSecurityInfo();
    } else if (m_securityReceived) {
        ClearOrderFields();
    }
    // The guard is up from the sending of an order until OnOrderAnswer has emptied the sending
    // column, and meanwhile the other column keeps its own code.
    if (m_linked && !m_orderGuard) {
        // The other column shows the same code; its own change handler stays out of it.
        const QSignalBlocker blocker(Other(index).code);
        Other(index).code->setText(c.code->text());
    }
}

// Leaves the code edit, the side and the remembered shareholder alone: it also runs while the user
// is still changing the code, whose text must survive.
void CViewBuySell::ClearColumn(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    c.savedPrice.clear();
    c.name_.clear();
    c.stktype.clear();
    c.jysstktype.clear();
    c.stklevel.clear();
    c.market.clear();
    c.moneytype.clear();
    c.name->setText({});
    c.name->ResetTag();
    for (QLineEdit* edit : {static_cast<QLineEdit*>(c.price), c.maximum, c.funds, c.quantity})
        edit->clear();
    c.quantityValue = 0;
    c.maximumValue = 0;
    c.amountHint->clear();
    // A maximum still out was asked for the security the column lets go.
    CancelSlots({&c.maximumId});
}

void CViewBuySell::ClearSecurityFields()
{
    m_securityTable.RemoveAll();
    m_securityCode.clear();
    m_securityReceived = false;
    m_securityApplied = FALSE;
    ClearColumn(m_active);
    // A linked column shows the same security and goes with it, except while an order is being
    // settled: then it keeps its content, and OnOrderAnswer asks for its funds and maximum again.
    if (m_linked && !m_orderGuard)
        ClearColumn(1 - m_active);
    if (PanelShown())
        Panel()->ClearQuote();
}

void CViewBuySell::OnSecurityInfoAnswer()
{
    if (!HasSecurityInfo() || Panel() == nullptr)
        return;
    // The answer is the column's that asked, wherever the focus went meanwhile (back into the
    // column an order emptied, when the order's box closes).
    m_active = m_askingColumn;
    // Writes the name into the active column's label, so it must follow the choice of m_active and
    // precede ApplySecurityTo, which reads the name back from that label.
    const std::string stktype = ApplyCommonSecurityInfo(m_columns[static_cast<std::size_t>(m_active)].name, true);
    // Bond-like and financing types keep the limit row as ApplyCommonSecurityInfo left it; for the
    // others it is worked out again from the board rule.
    if (!order_rules::IsBondLikeType(stktype) && !order_rules::IsFinancingType(stktype)) {
        const bool boardRule =
            order_rules::HasBoardPriceRule(Field("jysstktype"), Field("market"), stktype, Field("stklevel"));
        m_limitRow = order_rules::ShowsLimitRow(boardRule, stktype) ? TRUE : FALSE;
    }
    m_securityReceived = true;
    // The refresh flag is used up here. After an order the answer is meant for the column that
    // kept its security, and filling both would put that security back into the column just
    // emptied.
    const bool both = m_linked && !std::exchange(m_refreshingOther, false);
    // The last funds row of the security's money type.
    const QString funds = QString::fromStdString(LastFundsText(Field("moneytype")));
    for (int index = 0; index < 2; ++index)
        if (both || index == m_active)
            m_columns[static_cast<std::size_t>(index)].funds->setText(funds);
    ApplySecurityTo(m_active, false);
    if (both)
        ApplySecurityTo(1 - m_active, true);
    // A second pass, once every column concerned has its security's fields and its rebuilt list of
    // order types.
    for (int index = 0; index < 2; ++index)
        if (both || index == m_active)
            OnOrderTypeChanged(index);
    RequestPriceLimitStatus(Field("stkcode").c_str(), Field("market").c_str(), stktype.c_str());
    RequestQuote();
}

// Copies the answered security into the column. The shared table holds one security at a time,
// while unlinked columns can show two, so OnSubmitColumn and OnFundsAnswer rely on the column's
// own type, market and money type.
void CViewBuySell::ApplySecurityTo(int index, bool withCode)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    // The active column's label was named with the board tags; the other one shows the name.
    c.name_ = m_columns[static_cast<std::size_t>(m_active)].name->text().toStdString();
    if (index != m_active)
        c.name->setText(QString::fromStdString(c.name_));
    c.stktype = Field("stktype");
    c.jysstktype = Field("jysstktype");
    c.stklevel = Field("stklevel");
    c.market = Field("market");
    c.moneytype = Field("moneytype");
    if (withCode) {
        // Setting the code unblocked could run OnCodeChanged, which would clear the form and ask
        // again for the security just answered.
        const QSignalBlocker blocker(c.code);
        c.code->setText(QString::fromStdString(Field("stkcode")));
    }
    // A sell column takes the shareholder that holds the security.
    const std::string code = Field("stkcode");
    // A shareholder remembered from a picked holding wins; the holdings are searched only when
    // there is none. A buy column passes no shareholder on.
    if (!c.buying && c.remembered.empty())
        c.remembered = HoldingShareholder(code, c.market);
    SelectShareholderOf(c.shareholder, c.market, c.buying ? std::string() : c.remembered);
    RebuildOrderTypes(index);
    c.price->SetMaxChars(8);
    // A price unit of 10 thousandths needs two decimals; every other unit gets three.
    c.price->SetDecimals(std::atoi(Field("priceunit").c_str()) == 10 ? 2 : 3);
    c.unit = m_unitText;
    c.maximumUnit->setText(QString::fromStdString(c.unit));
    c.quantityUnit->setText(QString::fromStdString(c.unit));
    c.quantityValue = 0;
    const bool repo = order_rules::IsFinancingType(c.stktype);
    // A repo is priced as a yearly rate in percent, in the same edit and through the same submit,
    // so only the wording changes.
    if (repo) {
        c.priceCaption->setText("年化利率：");
        c.maximumCaption->setText("最大可融：");
        c.priceUnit->setText("%");
        c.submit->setText(c.buying ? "融资下单" : "融券下单");
    } else {
        // Written out in full because the column may have shown a repo before and would otherwise
        // keep its wording.
        c.priceCaption->setText(c.buying ? "买入价格：" : "卖出价格：");
        c.maximumCaption->setText(c.buying ? "最大可买：" : "最大可卖：");
        c.priceUnit->setText("元");
        c.submit->setText(c.buying ? "买入下单" : "卖出下单");
    }
}

// Takes the answers to the columns' own maximum requests and the error texts; everything else goes
// on to OnTradeEvent.
LRESULT CViewBuySell::RouteTradeEvent(WPARAM recordParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(recordParam);
    // A request id of 0 must not reach the loop below: a column with no request out holds 0 in
    // maximumId and would match it.
    if (record == nullptr || record->event != KyvernEventAnswer || record->window != GetSafeHwnd() ||
        record->requestId == 0 || m_manager == nullptr)
        return OnTradeEvent(recordParam, lParam);
    for (int index = 0; index < 2; ++index) {
        SColumn& c = m_columns[static_cast<std::size_t>(index)];
        if (record->requestId != c.maximumId)
            continue;
        // Let go before the answer is read, so the slot is free whether or not the answer can be
        // used.
        c.maximumId = 0;
        if (record->functionCode == RequestKindTextTable) {
            std::string function;
            CTextTable table(10);
            // The function name is looked at only after the parse has succeeded; an answer of
            // another function leaves the column as it is.
            if (m_manager->ParseAnswer(record->data, &function, &table, FALSE) &&
                (function == "410410" || function == "410614"))
                OnColumnMaximum(index, table);
        }
        // A maximum that failed is dropped.
        return 0;
    }
    if (record->functionCode != RequestKindErrorText)
        return OnTradeEvent(recordParam, lParam);
    // Decides the wording, a refused order or a failed request, and has to be read before the
    // order's id is let go.
    const bool order = record->requestId == m_orderId;
    if (order)
        m_orderId = 0;
    // A record without data, or with fewer than 8 bytes, shows the number 0 and its data is not
    // read.
    const std::uint32_t number =
        record->data != nullptr && record->dataLength >= 8 ? le::Get32(record->data + kErrorAnswerNumberOffset) : 0;
    const std::string text = std::string(order ? "委托已经提交，证券系统返回的原因： " : "请求错误： ") +
                             std::to_string(number) + " " + ErrorReasonText(*record) + " \r\n";
    (void)plat::MessageBox(GetSafeHwnd(), text, "提示", MB_ICONERROR);
    return 0;
}

// Carries one press from the checks through the confirmation to the order. Each refusal shows its
// reason and returns before anything is sent; the press object lives through the whole method and
// learns the order's id at the end.
void CViewBuySell::OnSubmitColumn(int index)
{
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    m_active = index;
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    auto refuse = [this](const std::string& text, const char* caption = "提示") { ShowBoxText(text.c_str(), caption); };
    const std::string code = c.code->text().toStdString();
    if (code.empty())
        return refuse("请输入证券代码！");
    if (code.size() < 6)
        return refuse("请输入完整的股票代码！");
    // The name comes with the security answer, so an empty one means that the code is unknown or
    // not answered yet.
    if (c.name->text().isEmpty())
        return refuse("请输入正确的股票代码！");
    const bool buying = c.direction->currentIndex() == 0;
    if (c.orderType->currentIndex() < 0)
        return refuse(std::string("请选择") + Side(buying) + "类型！", "错误");
    const int kind = c.orderType->currentData().toInt();
    const std::string typeName = c.orderType->currentText().toStdString();
    const std::string priceText = c.price->text().toStdString();
    const double price = std::atof(priceText.c_str());
    // Both columns check every price the order carries: the limit price, and a market order's
    // protection price where one is shown (without it the order goes without a price).
    if (kind == 0) {
        const double floor = index == 0 ? 0.000001 : 0.0001;
        if (priceText.empty() || !(price > floor))
            return refuse("请输入交易价格！");
    }
    // The price the order carries is the number read, printed afresh with the edit's decimals.
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(priceText, c.price->Decimals(), order_numbers::kLargestPrice);
    if ((kind == 0 || c.protection) && (!priceNumber || !(price > 0.000001)))
        return refuse("输入的交易价格无效！");
    const std::string sentPrice = priceNumber ? priceNumber->Text() : std::string();
    // The kept value stands only outside quantity mode; in quantity mode the text in the edit
    // decides.
    int quantity = c.quantityValue;
    if (c.quantityMode) {
        // Read whole with its range: ten digits can lie past what the order's field carries.
        const std::optional<int> typed = order_rules::PlainQuantity(c.quantity->text().toStdString());
        // An empty optional does not equal 0, so only a readable zero is refused here; text that
        // gives no number goes on to the next test, which also empties the edit.
        if (typed == 0)
            return refuse(std::string("请输入正确的") + Side(buying) + "数量！");
        if (!typed) {
            c.quantity->clear();
            return refuse(std::string("请输入合理的") + Side(buying) + "数量！");
        }
        quantity = *typed;
    }
    if (quantity <= 0)
        return refuse(std::string(Side(buying)) + "数量必须大于0！");
    const auto chosen = ChosenShareholder(c.shareholder, "请选择股东账号！", "提示");
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;
    // Only a buy asks. A 1 at either end of the status is enough, so "01" asks and "00" does not.
    // The test for empty must come first, as front and back need a character. Any reply but yes
    // ends the submit.
    if (buying && !m_priceLimitStatus.empty() &&
        (m_priceLimitStatus.front() == '1' || m_priceLimitStatus.back() == '1') &&
        plat::MessageBox(GetSafeHwnd(),
                         "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？", "提示",
                         MB_YESNO) != IDYES)
        return;

    std::string text = std::string("操作类型：") + Side(buying) + "\r\n股票代码：" + code + " " +
                       c.name->text().toStdString() + "\r\n";
    if (kind != 0) {
        text += "委托数量：" + std::to_string(quantity) + c.unit + "\r\n委托方式：" + typeName + "\r\n股东代码：" +
                login.shareholderAccount + "\r\n\r\n\r\n" + kShareholderNote;
    } else {
        text += "委托价格：" + sentPrice + "\r\n委托数量：" + std::to_string(quantity) + c.unit +
                "\r\n委托方式：限价委托\r\n股东代码：" + login.shareholderAccount + "\r\n";
        const bool boardRule = order_rules::HasBoardPriceRule(c.jysstktype, c.market, c.stktype, c.stklevel);
        if (const std::string rule = order_rules::PriceRuleText(buying, boardRule, c.stktype); !rule.empty())
            text += "\r\n\r\n" + rule;
        text += std::string("\r\n\r\n") + kShareholderNote;
        // Only a warning, the order can still go out: with a maximum of 300 and a quantity of 500
        // the line is added. The cast is sound because a quantity of 0 or less was refused above.
        if (c.maximumValue < static_cast<std::uint32_t>(quantity))
            text += buying ? "\r\n\r\n买入数量若大于最大可买，交易可能不会成功！"
                           : "\r\n\r\n卖出数量若大于最大可卖，交易可能不会成功！";
    }
    if (m_manager->ShowConfirmDialog(text.c_str(), buying ? "买入交易确认" : "卖出交易确认",
                                     buying ? 0x0000FF : 0x008000, buying ? "买入确认" : "卖出确认") == IDCANCEL)
        return;
    // Refused here with a message, because SendOrder itself sends nothing for such a market and
    // gives no word to the user.
    if (!order_rules::OrderFunctionOfMarket(login.marketCode))
        return refuse("该功能不支持当前市场!");
    // A market order without a protection price sends no price, never a stale limit price.
    const std::string orderPrice = kind == 0 || c.protection ? sentPrice : std::string();
    // Raised before the sending, so that it already stands when the answer is handled and tells
    // OnOrderAnswer to empty the sending column.
    m_orderGuard = true;
    // The hold needs the id to know which event ends the press; 0 tells it that no order went out.
    press.Sent(SendOrder(record, code, std::string("0") + order_rules::PairedOrderLetter(kind, buying), orderPrice,
                         quantity, {}));
}

// Empties the column that ordered, refreshes the view and then asks for the other column's
// security again.
void CViewBuySell::OnOrderAnswer()
{
    // Kept aside because the guard is lowered before the last step, which needs to know whether an
    // order of this view was answered.
    const bool own = m_orderGuard;
    if (m_orderGuard) {
        // Runs OnCodeChanged with the guard still up, so only the active column is emptied and the
        // empty code is not copied across. Lowering the guard first would clear a linked column
        // too.
        CodeEdit()->clear();
        m_orderGuard = false;
    }
    Refresh();
    // The other column still shows its security with the funds and the maximum from before the
    // order: it asks for them again, as for a code typed anew.
    const int other = 1 - m_active;
    const SColumn& c = m_columns[static_cast<std::size_t>(other)];
    const std::string code = c.code->text().toStdString();
    if (own && !c.name_.empty() && code.size() == 6) {
        m_active = other;
        // Makes OnSecurityInfoAnswer fill this column alone. The request is made directly and not
        // through OnCodeChanged, which would empty the column first.
        m_refreshingOther = true;
        SetSecurityCode(code);
        m_askingColumn = other;
        RequestCurrentSecurityInfo();
    }
}

// Each column reads the funds of its own security's money type; a column without a name has no
// security and stays empty.
void CViewBuySell::OnFundsAnswer()
{
    for (SColumn& c : m_columns)
        if (!c.name_.empty())
            c.funds->setText(QString::fromStdString(LastFundsText(c.moneytype)));
}

void CViewBuySell::OnHoldingPicked(int row, const std::string& code)
{
    // The code goes first, because OnCodeChanged forgets the column's remembered shareholder. Both
    // columns then get it, as either may be the selling one, and ApplySecurityTo uses it when the
    // security is answered.
    m_columns[static_cast<std::size_t>(m_active)].code->setText(QString::fromStdString(code));
    const std::string secuid = HoldingRowShareholder(row);
    for (SColumn& c : m_columns)
        c.remembered = secuid;
}

// Both columns are emptied before either is filled for the new account. Each is made active in
// turn because ClearOrderFields works on the active column, and the codes are cleared with signals
// blocked so that OnCodeChanged stays out.
void CViewBuySell::OnAccountSwitched()
{
    for (int index : {0, 1}) {
        m_active = index;
        {
            const QSignalBlocker blocker(m_columns[static_cast<std::size_t>(index)].code);
            m_columns[static_cast<std::size_t>(index)].code->clear();
        }
        ClearOrderFields();
    }
    for (int index : {0, 1}) {
        SColumn& c = m_columns[static_cast<std::size_t>(index)];
        FillShareholderCombo(c.shareholder);
        // The list choice and the positions belong to the account just left, so they go before
        // OnShareholderChanged runs for the new one.
        c.list = -1;
        c.positions = {};
        OnShareholderChanged(index);
    }
}

void CViewBuySell::OnPriceSelected(WPARAM wParam, LPARAM lParam)
{
    SColumn& c = m_columns[static_cast<std::size_t>(m_active)];
    // The price arrives in ten-thousandths: 123400 becomes 12.34, printed in the current
    // security's price format.
    c.price->setText(
        QString::fromStdString(order_form::Format(m_priceFormat.c_str(), static_cast<double>(wParam) * 0.0001)));
    c.price->setFocus();
    // A value of 1 submits at once, through the same checks and the same confirmation as the
    // button.
    if (lParam == 1)
        OnSubmitColumn(m_active);
}

// Null after the quantity marks the end of the chain; a widget that is not part of it leads back
// to the direction.
QWidget* CViewBuySell::NextField(QWidget* focus) const
{
    const SColumn& c = m_columns[static_cast<std::size_t>(m_active)];
    if (focus == c.quantity)
        return nullptr;
    const std::array<QWidget*, 5> chain{c.direction, c.shareholder, c.code, c.orderType, c.quantity};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (focus == chain[i])
            return chain[i + 1];
    return c.direction;
}

// Places what the grid does not manage: the panel under the check box and the holdings list under
// everything else. Before the form is built there is nothing to measure, so it returns.
void CViewBuySell::LayoutParts()
{
    if (m_linkedBox == nullptr || GetWidget() == nullptr)
        return;
    QWidget* panelWidget = Panel() != nullptr ? WidgetOf(CWnd::FromHandle(Panel()->GetHwnd())) : nullptr;
    const QRect box = m_linkedBox->geometry();
    // QRect::bottom is the last row inside the rectangle, hence the 1: a box at 10 with height 20
    // ends at 29, the first free row is 30, and the panel starts at 35.
    int top = box.bottom() + 1;
    if (panelWidget != nullptr) {
        panelWidget->move(box.left(), box.bottom() + 1 + 5);
        top = panelWidget->geometry().bottom() + 1;
    }
    // Below the panel and below the columns' buttons, whichever reaches further down.
    for (const SColumn& c : m_columns)
        top = std::max(top, c.submit->geometry().bottom() + 1);
    if (CViewList* list = HoldingsList()) {
        const QSize client = GetWidget()->size();
        // The sizes are held at 0 for a small window: a height of 400 with top at 390 would give
        // -15.
        list->MoveWindow(2, top + 25, std::max(0, client.width() - 4), std::max(0, client.height() - top - 25));
    }
}
