#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"

#include "Business/Pentrix/Plugin/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedOrderTypes.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/ReqData/SQuoteRequestBody.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Prices are compared as the single-precision values the form holds.
constexpr float kEpsilon = 1.1920929e-7F;

}  // namespace

CDlgPreEmbed::CDlgPreEmbed(CWnd* parent) : CDialog(parent)
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        return record != nullptr ? OnEvent(*record) : LRESULT{0};
    });
}

CDlgPreEmbed::~CDlgPreEmbed()
{
    CancelPending();
}

void CDlgPreEmbed::CancelPending()
{
    if (m_manager == nullptr)
        return;
    for (unsigned* slot : {&m_dateId, &m_securityId, &m_quoteId})
        if (*slot != 0) {
            m_manager->CancelRequest(slot);
            *slot = 0;
        }
}

void CDlgPreEmbed::LoadFromRecord(const SPreEmbedRecord& record)
{
    m_modify = true;
    m_record = record;
    m_level = 0;
}

void CDlgPreEmbed::SaveToRecord(SPreEmbedRecord& record) const
{
    record = SPreEmbedRecord{};
    record.orderdate = m_record.orderdate;
    record.market = m_record.market;
    std::memcpy(record.secuid, m_record.secuid, sizeof record.secuid);
    record.fundid = m_record.fundid;
    std::memcpy(record.stkcode, m_record.stkcode, sizeof record.stkcode);
    std::memcpy(record.stkname, m_record.stkname, sizeof record.stkname);
    std::memcpy(record.stktype, m_record.stktype, sizeof record.stktype);
    record.buyflag = m_record.buyflag;
    std::memcpy(record.ordertype, m_record.ordertype, sizeof record.ordertype);
    record.price = m_record.price;
    record.qty = m_record.qty;
    record.priceunit = m_record.priceunit;
}

bool CDlgPreEmbed::OnInitDialog()
{
    m_manager = PentrixManager();
    MakeControls();
    FillShareholderAccounts();
    if (m_manager != nullptr && m_manager->GetCurrentAccount() != nullptr)
        (void)SendTextTableRequest(*m_manager, CRequestTable("410232"), &m_dateId, GetSafeHwnd());
    if (m_modify) {
        GetWidget()->setWindowTitle(QString::fromUtf8("修改埋单"));
        (m_record.buyflag != 0 ? m_buy : m_sell)->setChecked(true);
        SelectOrderType(pre_embed::Text(m_record.ordertype));
        if (m_manager != nullptr)
            m_priceFormat = m_manager->GetPriceFormat(m_record.priceunit);
        m_price->setText(QString::fromStdString(Price(m_record.price)));
        m_quantity->setText(QString::number(m_record.qty));
        m_code->setText(QString::fromStdString(pre_embed::Text(m_record.stkcode)));
    }
    return CDialog::OnInitDialog();
}

void CDlgPreEmbed::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("添加埋单"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    auto* form = new QFormLayout;
    m_code = new QLineEdit(widget);
    m_name = new QLabel(widget);
    m_types = new QComboBox(widget);
    m_buy = new QRadioButton(QString::fromUtf8("买入"), widget);
    m_sell = new QRadioButton(QString::fromUtf8("卖出"), widget);
    m_buy->setChecked(true);
    m_priceCaption = new QLabel(QString::fromUtf8("交易价格:"), widget);
    m_price = new QLineEdit(widget);
    m_priceUnit = new QLabel(QString::fromUtf8("元"), widget);
    m_quantity = new QLineEdit(widget);
    m_shareholder = new QComboBox(widget);
    m_status = new QLabel(QString::fromUtf8("就绪.."), widget);
    auto* directions = new QHBoxLayout;
    directions->addWidget(m_buy);
    directions->addWidget(m_sell);
    auto* price = new QHBoxLayout;
    price->addWidget(m_price);
    price->addWidget(m_priceUnit);
    form->addRow(QString::fromUtf8("证券代码:"), m_code);
    form->addRow(QString(), m_name);
    form->addRow(QString::fromUtf8("报价方式:"), m_types);
    form->addRow(QString::fromUtf8("交易类型:"), directions);
    form->addRow(m_priceCaption, price);
    form->addRow(QString::fromUtf8("交易数量:"), m_quantity);
    form->addRow(QString::fromUtf8("股东代码:"), m_shareholder);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    const std::pair<int, QWidget*> controls[] = {{kCode, m_code},
                                                 {kName, m_name},
                                                 {kOrderType, m_types},
                                                 {kBuy, m_buy},
                                                 {kSell, m_sell},
                                                 {kPrice, m_price},
                                                 {kPriceCaption, m_priceCaption},
                                                 {kPriceUnit, m_priceUnit},
                                                 {kQuantity, m_quantity},
                                                 {kShareholder, m_shareholder},
                                                 {kStatus, m_status},
                                                 {IDOK, ok},
                                                 {IDCANCEL, cancel}};
    for (const auto& [id, control] : controls)
        AddControl(id, control);
    QObject::connect(m_code, &QLineEdit::textChanged, widget, [this] {
        entry_routines::HandleCodeEditChange(
            m_code, [this] { m_limitUp = m_limitDown = 0; }, [this](const std::string& code) { SetCode(code); });
        if (m_code->text().size() != 6)
            m_name->clear();
    });
    QObject::connect(m_quantity, &QLineEdit::textChanged, widget,
                     [this] { entry_routines::StripNonDigitChar(m_quantity); });
    QObject::connect(m_types, &QComboBox::currentIndexChanged, widget, [this] { OnOrderTypeChange(); });
    QObject::connect(m_buy, &QRadioButton::clicked, widget, [this] { OnDirectionClick(); });
    QObject::connect(m_sell, &QRadioButton::clicked, widget, [this] { OnDirectionClick(); });
    widget->adjustSize();
    CentreDialog(widget, WidgetOf(GetOwner()));
}

void CDlgPreEmbed::FillShareholderAccounts()
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    const QSignalBlocker blocker(m_shareholder);
    m_shareholder->clear();
    int selected = -1;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        std::string name;
        if (record.marketCode.empty() || m_manager->GetMarketName(record.marketCode[0], &name) == FALSE)
            continue;
        m_shareholder->addItem(QString::fromStdString(name + " " + record.shareholderAccount), i);
        if (record.marketCode[0] == m_record.market) {
            pre_embed::SetText(m_record.secuid, record.shareholderAccount);
            m_record.fundid = record.fundAccount;
            if (selected < 0)
                selected = m_shareholder->count() - 1;
        }
    }
    m_shareholder->setCurrentIndex(selected);
    FillOrderTypes();
}

void CDlgPreEmbed::FillOrderTypes()
{
    const std::string market(1, m_record.market);
    const std::string stktype = pre_embed::Text(m_record.stktype);
    const std::string level(m_level != 0 ? 1 : 0, m_level);
    const auto entries = pre_embed::OrderTypeEntries({true, market, stktype, level});
    const QSignalBlocker blocker(m_types);
    m_types->clear();
    for (const pre_embed::SOrderTypeEntry& entry : entries)
        m_types->addItem(QString::fromUtf8(entry.name), entry.number);
    m_types->setCurrentIndex(pre_embed::SelectedEntry(entries, market, pre_embed::Text(m_record.ordertype), Buying()));
}

void CDlgPreEmbed::SelectOrderType(const std::string& code)
{
    const int index = m_types->findData(pre_embed::OrderTypeNumber(code));
    if (index >= 0)
        m_types->setCurrentIndex(index);
}

bool CDlgPreEmbed::Buying() const
{
    return m_buy == nullptr || m_buy->isChecked();
}

int CDlgPreEmbed::SelectedNumber() const
{
    return m_types->currentIndex() < 0 ? -1 : m_types->currentData().toInt();
}

bool CDlgPreEmbed::NeedsProtection() const
{
    const std::string market(1, m_record.market);
    const std::string stktype = pre_embed::Text(m_record.stktype);
    const std::string level(m_level != 0 ? 1 : 0, m_level);
    return pre_embed::NeedsProtection({true, market, stktype, level});
}

std::string CDlgPreEmbed::Price(double value) const
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), m_priceFormat.empty() ? "%.3f" : m_priceFormat.c_str(), value);
    return text.data();
}

void CDlgPreEmbed::OnOrderTypeChange()
{
    const int number = SelectedNumber();
    if (number < 0)
        return;
    m_priceCaption->setText(QString::fromUtf8("交易价格:"));
    m_priceUnit->setText(QString::fromUtf8("元"));
    m_priceUnit->setToolTip({});
    m_price->setEnabled(true);
    if (number == 0) {
        m_price->setText(QString::fromStdString(Price(m_record.price)));
        return;
    }
    std::string text;
    if (NeedsProtection()) {
        m_priceCaption->setText(QString::fromUtf8("保护限价:"));
        m_priceUnit->setText(QString::fromUtf8("元!"));
        const double value = Buying() ? m_limitUp : m_limitDown;
        m_priceUnit->setToolTip(QString::fromUtf8(Buying() ? "市价买入申报的成交价格和转限价的价格将不高于保护限价"
                                                           : "市价卖出申报的成交价格和转限价的价格将不低于保护限价"));
        if (value > kEpsilon && value < 99999)
            text = Price(value);
    } else {
        m_price->setEnabled(false);
    }
    m_price->setText(QString::fromStdString(text));
}

void CDlgPreEmbed::OnDirectionClick()
{
    if (SelectedNumber() > 0 && NeedsProtection())
        OnOrderTypeChange();
}

void CDlgPreEmbed::SetCode(const std::string& code)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || code.size() != 6)
        return;
    CRequestTable table("410203");
    table.BeginRow();
    table.AddField("market", "");
    table.AddField("stklevel", "");
    table.AddField("stkcode", code);
    table.AddField("poststr", "");
    table.AddField("rowcount", "1");
    table.AddField("stktype", "");
    table.EndRow();
    if (m_securityId != 0)
        m_manager->CancelRequest(&m_securityId);
    (void)SendTextTableRequest(*m_manager, table, &m_securityId, GetSafeHwnd());
}

void CDlgPreEmbed::OnSecurityInfo()
{
    if (m_security.GetRowCount() < 2)
        return;
    auto value = [this](const char* column) {
        const char* text = m_security.GetValue(1, column);
        return std::string(text != nullptr ? text : "");
    };
    std::string name = value("stkfullname");
    if (name.empty())
        name = value("stkname");
    m_name->setText(QString::fromStdString(name));
    m_limitUp = std::atof(value("maxrisevalue").c_str());
    m_limitDown = std::atof(value("maxdownvalue").c_str());
    const std::string market = value("market");
    m_record.market = market.empty() ? 0 : market[0];
    pre_embed::SetText(m_record.stkcode, value("stkcode").substr(0, 8));
    pre_embed::SetText(m_record.stkname, name);
    pre_embed::SetText(m_record.stktype, value("stktype").substr(0, 1));
    const std::string level = value("stklevel");
    m_level = level.empty() ? 0 : level[0];
    m_record.priceunit = std::atoi(value("priceunit").c_str());
    if (m_manager != nullptr)
        m_priceFormat = m_manager->GetPriceFormat(m_record.priceunit);
    FillShareholderAccounts();
    OnOrderTypeChange();
    RequestQuote();
}

void CDlgPreEmbed::RequestQuote()
{
    const std::optional<std::uint32_t> tag = QuoteTagOfMarket(m_record.market);
    const std::string code = m_code->text().toStdString();
    if (m_manager == nullptr || m_manager->GetCurrentAccount() == nullptr || !tag || code.size() != 6)
        return;
    const QuoteRequestBytes body = WriteQuoteRequestBody({*tag, code});
    if (m_quoteId != 0)
        m_manager->CancelRequest(&m_quoteId);
    (void)m_manager->SendRequestDefault(&m_quoteId, RequestKindQuote, body.data(), static_cast<unsigned>(body.size()),
                                        GetSafeHwnd());
}

void CDlgPreEmbed::OnQuote(const TradeEventRecord& record)
{
    SQuoteRecord quote;
    if (record.data == nullptr || record.dataLength <= 0 || m_security.GetRowCount() < 2 ||
        !ReadQuoteRecord({record.data, static_cast<std::size_t>(record.dataLength)}, quote))
        return;
    // A stored order keeps its price; a new one starts at the market's.
    if (m_modify)
        return;
    const bool bond = pre_embed::IsBondType(pre_embed::Text(m_record.stktype));
    m_record.price = bond ? quote.previousClose : quote.lastPrice;
    if (SelectedNumber() == 0)
        m_price->setText(QString::fromStdString(Price(m_record.price)));
}

LRESULT CDlgPreEmbed::OnEvent(const TradeEventRecord& record)
{
    if (record.window != GetSafeHwnd() || m_manager == nullptr || record.requestId == 0)
        return 0;
    if (record.requestId == m_quoteId) {
        m_quoteId = 0;
        if (record.event == KyvernEventTimeout)
            (void)plat::MessageBox(GetSafeHwnd(), "请求行情信息超时！", "信息", MB_ICONINFORMATION);
        else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindQuote)
            OnQuote(record);
        return 0;
    }
    if (record.event != KyvernEventAnswer || record.functionCode != RequestKindTextTable)
        return 0;
    std::string function;
    if (record.requestId == m_securityId) {
        m_securityId = 0;
        m_security.RemoveAll();
        if (m_manager->ParseAnswer(record.data, &function, &m_security, FALSE) &&
            QString::fromStdString(function).compare("410203", Qt::CaseInsensitive) == 0)
            OnSecurityInfo();
    } else if (record.requestId == m_dateId) {
        m_dateId = 0;
        CTextTable table(10);
        if (m_manager->ParseAnswer(record.data, &function, &table, FALSE) && function == "410232" &&
            table.GetRowCount() > 1) {
            const char* date = table.GetValue(1, "sysdate");
            m_serverDate = date != nullptr ? std::atoi(date) : 0;
        }
    }
    return 0;
}

void CDlgPreEmbed::Status(const char* text)
{
    m_status->setText(QString::fromUtf8(text));
}

void CDlgPreEmbed::OnOK()
{
    const std::string code = m_code->text().toStdString();
    if (code.empty())
        return Status("请输入证券代码！");
    if (code.size() < 6)
        return Status("请输入完整的股票代码！");
    if (m_name->text().isEmpty())
        return Status("请输入正确的股票代码！");
    const int number = SelectedNumber();
    if (number < 0)
        return;
    const bool priced = number == 0 || NeedsProtection();
    const std::string priceText = m_price->text().toStdString();
    const float price = static_cast<float>(std::atof(priceText.c_str()));
    if (priced && (priceText.empty() || price <= 0.000001F))
        return Status(number == 0 ? "请输入交易价格！" : "请输入保护限价！");
    const std::string stktype = pre_embed::Text(m_record.stktype);
    if (number == 0 && !pre_embed::IsBondType(stktype) && stktype != "G") {
        if (price > static_cast<float>(m_limitUp)) {
            Status("交易价格高于涨停价！");
            if (plat::MessageBox(GetSafeHwnd(), "交易价格高于涨停价！\r\n您确定要生成这笔预埋单吗？", "提示",
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
        }
        if (price < static_cast<float>(m_limitDown)) {
            Status("交易价格低于跌停价！");
            if (plat::MessageBox(GetSafeHwnd(), "交易价格低于跌停价！\r\n您确定要生成这笔预埋单吗？", "提示",
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
        }
    }
    const int quantity = m_quantity->text().toInt();
    if (quantity <= 0)
        return Status("请输入交易数量！");
    m_record.orderdate = m_serverDate;
    m_record.price = priced ? std::atof(priceText.c_str()) : 0.0;
    m_record.qty = quantity;
    m_record.buyflag = Buying() ? 1 : 0;
    pre_embed::SetText(m_record.ordertype, pre_embed::OrderTypeCode(number, Buying()));
    CancelPending();
    CDialog::OnOK();
}
