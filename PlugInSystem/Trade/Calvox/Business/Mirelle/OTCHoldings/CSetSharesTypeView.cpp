/*
 * Changes how a held OTC fund pays its dividends, on top of the list and code edit of
 * COTCHoldingsView. A double-click reaches TakeRow directly and a typed code reaches it through
 * OnCodeComplete, so both fill the form the same way. SubmitForm looks the code up again in the
 * shares answer rather than relying on the filled fields, asks for confirmation and returns the id
 * of the request it sent.
 */
#include "Business/Mirelle/OTCHoldings/CSetSharesTypeView.h"

#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The base class keeps a reference to this table, hence the static object. Although keyWalk is
// off, the first walk entry still counts: the focus goes to the mode box once a code is complete.
// A COLORREF has red in its low byte, so 0x0000FF is red.
const SOTCHoldingsForm CSetSharesTypeView::kForm{
    .path = "\\基金\\场外基金\\基金分红设置",
    .formId = 11008,
    .columnPath = "\\基金\\场外基金\\基金分红设置",
    .pickHint = "可双击下面列表行来选择基金代码",
    .submitId = kSubmit,
    .submitCaption = "确定",
    .walk = {kMode, 0},
    .keyWalk = false,
    .confirmColour = 0x0000FF,
    .listRightMargin = 5,
};

CSetSharesTypeView::CSetSharesTypeView() : COTCHoldingsView(kForm) {}

void CSetSharesTypeView::BuildFields(QGridLayout* grid)
{
    QWidget* form = CodeEdit()->parentWidget();
    auto* name = new QLineEdit(form);
    auto* netValue = new QLineEdit(form);
    name->setEnabled(false);
    netValue->setEnabled(false);
    m_mode = new QComboBox(form);
    // The item data, not the position, is what SubmitForm sends as "dividmethod", so the entries
    // can be reordered without changing the request.
    m_mode->addItem(QStringLiteral("红利转股"), 0);
    m_mode->addItem(QStringLiteral("现金分红"), 1);
    m_mode->setCurrentIndex(0);
    auto* submit = new QPushButton(QString::fromUtf8(kForm.submitCaption), form);
    AddControl(kName, name);
    AddControl(kNetValue, netValue);
    AddControl(kMode, m_mode);
    AddControl(kSubmit, submit);
    int row = 0;
    for (const auto& [caption, field] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"基金代码：", CodeEdit()}, {"基金名称：", name}, {"基金净值：", netValue}, {"分红方式：", m_mode}}) {
        grid->addWidget(Label(caption), row, 0);
        grid->addWidget(field, row++, 1);
    }
    grid->addWidget(submit, row, 1);
}

// Row 0 of an answer table holds the headings, so a count of 1 still means that no company is
// held.
void CSetSharesTypeView::OnCreated()
{
    // The company names feed the "taname" column; once held they are not asked again.
    if (Table(EFundKind::FundCompanies).GetRowCount() <= 1)
        RequestFundCompanies();
    Refresh();
}

// For a market value of 1234.50 and a balance of 1000, the net value shown is 1.2345.
void CSetSharesTypeView::TakeRow(int tableRow)
{
    WriteTakenCode(HoldingValue(tableRow, "ofcode"));
    SetFieldText(kName, HoldingValue(tableRow, "ofname"));
    SetFieldText(kNetValue, NetValueText(tableRow));
}

void CSetSharesTypeView::OnCodeComplete(const std::string&, int listedRow)
{
    if (listedRow > 0)
        TakeRow(listedRow);
}

void CSetSharesTypeView::OnCodeIncomplete()
{
    SetFieldText(kName, "");
    SetFieldText(kNetValue, "");
}

unsigned CSetSharesTypeView::SubmitForm()
{
    const std::string code = FieldText(kCode);
    const std::string name = FieldText(kName);
    if (code.size() != 6) {
        Tip("请输入完整的基金代码！");
        return 0;
    }
    if (m_mode->currentIndex() < 0) {
        Tip("请选择分红方式！");
        return 0;
    }
    const std::string modeText = m_mode->currentText().toStdString();
    const unsigned mode = m_mode->currentData().toUInt();
    // The name is not needed: a held code typed in full is enough.
    const int holding = HoldingRow(code);
    // The search covers the whole shares answer.
    if (holding < 0) {
        Tip("没有持仓此基金，不能设置分红方式！");
        return 0;
    }
    const std::optional<std::string> fundId = FundIdText();
    if (!fundId)
        return 0;
    // Read once, so that the request carries the same fund account the investor confirmed.
    const std::string taacc = HoldingValue(holding, "taacc");
    if (!Confirm(std::string("确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金分红设置") +
                 "\r\n基金代码：" + code + " \r\n基金名称：" + name + "\r\n分红方式：" + modeText + "\r\n基金账户：" +
                 taacc + "\r\n"))
        return 0;
    CRequestTable setting("410806");
    setting.BeginRow();
    setting.AddField("fundid", *fundId);
    // Unlike the orders, the setting names the holding's own fund company.
    setting.AddField("tacode", HoldingValue(holding, "tacode"));
    setting.AddField("taacc", taacc);
    setting.AddField("transacc", "");
    setting.AddField("ofcode", code);
    setting.AddField("shareclass", "0");
    setting.AddField("trdid", "240029");
    setting.AddField("dividmethod", std::to_string(mode));
    for (const char* field : {"dividratio", "bankcode", "remark"})
        setting.AddField(field, "");
    setting.EndRow();
    return SendTableRequest(&setting, &m_submitId, CurrentAccountInfo(), GetSafeHwnd()) != FALSE ? m_submitId : 0;
}
