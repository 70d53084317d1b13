/*
 * Converts shares of a held fund into another fund of the same fund company and sends the order as
 * request 410805. SubmitForm checks the typed codes and shares, then RunConversion finds the
 * holding, looks up the target fund, and goes through suitability, confirmation and the signing of
 * the risk disclosure. Each step that fails or is declined returns 0, so the order goes out only
 * after all of them passed. Closed() is tested after the query, the suitability steps and the
 * signing, as the view may have been closed by then.
 */
#include "Business/Mirelle/OTCHoldings/CFundConvertView.h"

#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Business/Mirelle/Suitability/CSuitabilitySteps.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Platform/WindowMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

const SOTCHoldingsForm CFundConvertView::kForm{
    .path = "\\基金\\基金转换",
    .formId = 11012,
    .columnPath = kFundSharesPath,
    .pickHint = "可双击下面列表来进行选择基金代码",
    .submitId = kSubmit,
    .submitCaption = "确定",
    .walk = {kTarget, kShares},
    .confirmColour = 0x0000FF,
};

CFundConvertView::CFundConvertView() : COTCHoldingsView(kForm) {}

void CFundConvertView::BuildFields(QGridLayout* grid)
{
    // The new fields share the code edit's parent, so the base must have created that edit before
    // it calls this.
    QWidget* form = CodeEdit()->parentWidget();
    auto* target = new QLineEdit(form);
    auto* maximum = new QLineEdit(form);
    maximum->setEnabled(false);
    m_shares = new QLineEdit(form);
    (void)new CNumberFieldGuard(m_shares, order_numbers::kAmountLength, order_numbers::kAmountDecimals);
    m_spin = new COrderSpin(form);
    // The spin holds no value of its own: each step is worked out from the text now in the shares
    // field and written back there.
    m_spin->SetStepHandler([this](int direction) {
        m_shares->setText(QString::fromStdString(StepShares(m_shares->text().toStdString(), direction)));
    });
    auto* all = new QPushButton(QStringLiteral("全部"), form);
    m_submit = new QPushButton(QString::fromUtf8(kForm.submitCaption), form);
    QLabel* sharesCaption = Label("转换份额：");
    AddControl(kTarget, target);
    AddControl(kMaximum, maximum);
    AddControl(kSharesCaption, sharesCaption);
    AddControl(kShares, m_shares);
    AddControl(kSharesSpin, m_spin);
    AddControl(kAll, all);
    AddControl(kSubmit, m_submit);
    grid->addWidget(Label("转出代码："), 0, 0);
    grid->addWidget(CodeEdit(), 0, 1);
    grid->addWidget(Label("转入代码："), 1, 0);
    grid->addWidget(target, 1, 1);
    grid->addWidget(Label("最大可转："), 2, 0);
    grid->addLayout(order_form::FieldRow({maximum, Label("份")}), 2, 1);
    grid->addWidget(sharesCaption, 3, 0);
    grid->addLayout(order_form::FieldRow({m_shares, m_spin, Label("份"), all}), 3, 1);
    grid->addWidget(m_submit, 4, 1);
    OnClicked(kAll, [this] {
        // Only the maximum's whole part counts: below one share nothing is taken.
        const std::string maximumText = FieldText(kMaximum);
        // atoi stops at the decimal point: "0.80" gives 0 and leaves the shares alone, while
        // "12.50" gives 12 and the full text "12.50" is copied.
        if (!maximumText.empty() && std::atoi(maximumText.c_str()) > 0)
            m_shares->setText(QString::fromStdString(maximumText));
    });
}

void CFundConvertView::OnCreated()
{
    RequestRiskProfile();
    Refresh();
}

// Does nothing before the window exists. The companies are requested only while their table has no
// data row, so later refreshes do not ask for them again.
void CFundConvertView::Refresh()
{
    if (GetSafeHwnd() == kNullHwnd)
        return;
    // The company names feed the "taname" column and the not-found text.
    if (Table(EFundKind::FundCompanies).GetRowCount() <= 1)
        RequestFundCompanies();
    COTCHoldingsView::Refresh();
}

void CFundConvertView::TakeRow(int tableRow)
{
    SetFieldText(kCode, HoldingValue(tableRow, "ofcode"));
    // Written after the code, so this maximum stands even if the change of code clears or refills
    // the field.
    SetFieldText(kMaximum, HoldingValue(tableRow, "ofavl"));
}

void CFundConvertView::OnCodeComplete(const std::string&, int listedRow)
{
    // The code stays as typed; only the maximum is shown.
    if (listedRow > 0)
        SetFieldText(kMaximum, HoldingValue(listedRow, "ofavl"));
}

// The target and the shares belong to the former source code, so they go together with its
// maximum.
void CFundConvertView::OnCodeIncomplete()
{
    for (const int id : {kTarget, kMaximum, kShares})
        SetFieldText(id, "");
}

unsigned CFundConvertView::SubmitForm()
{
    const std::string source = FieldText(kCode);
    const std::string target = FieldText(kTarget);
    // The length decides the message: up to five bytes count as unfinished, seven or more as
    // wrong. The target has a single message for both cases.
    if (source.size() <= 5) {
        Tip("请输入完整的基金代码！");
        return 0;
    }
    if (source.size() != 6) {
        Tip("请输入正确的基金代码！");
        return 0;
    }
    if (target.size() != 6) {
        Tip("请输入正确的转入基金代码！");
        return 0;
    }
    // The shares are read once with their range; the confirmation and the order carry them.
    const std::optional<order_numbers::SOrderNumber> shares =
        order_numbers::ParseNumber(FieldText(kShares), order_numbers::kAmountDecimals, order_numbers::kLargestAmount);
    // Zero parses as a number, hence the separate test on units.
    if (!shares || shares->units <= 0) {
        Tip("请输入正确的转换份额！");
        return 0;
    }
    return RunConversion(source, target, shares->Text());
}

// Takes values already checked by SubmitForm and returns the id of the sent request, or 0 if a
// step stopped the conversion.
unsigned CFundConvertView::RunConversion(const std::string& source, const std::string& target,
                                         const std::string& shares)
{
    const int holding = HoldingRow(source);
    if (holding < 0) {
        Tip("没有持仓此基金，不能赎回！");
        return 0;
    }
    const std::string tacode = HoldingValue(holding, "tacode");
    const std::string taacc = HoldingValue(holding, "taacc");
    const std::optional<std::string> fundId = FundIdText();
    if (!fundId)
        return 0;
    std::string error;
    // The query uses the company of the source holding, so a target of another company is not
    // found below. The error is shown only while the view is still open.
    if (!QueryOtcFundInfo(tacode.c_str(), target.c_str(), &error) || Closed()) {
        if (!Closed())
            Tip(error);
        return 0;
    }
    const CTextTable& info = OtcFundInfoTable();
    int targetRow = -1;
    // Starts at 1 to skip row 0 and stops at the first match; rows without an "ofcode" are passed
    // over. targetRow stays -1 if nothing matches.
    for (int row = 1; row < info.GetRowCount() && targetRow < 0; ++row) {
        const char* ofcode = info.GetValue(row, "ofcode");
        if (ofcode != nullptr &&
            QString::fromUtf8(ofcode).compare(QString::fromStdString(target), Qt::CaseInsensitive) == 0)
            targetRow = row;
    }
    if (targetRow < 0) {
        Tip("在基金公司 [" + GetFundCompanyName(tacode.c_str()) + "] 中未查到基金代码 " + target + " 。");
        return 0;
    }
    const CTextTable& profile = Table(EFundKind::RiskProfile);
    std::string signtype;
    mirelle::CSuitabilitySteps steps(*this, this, {}, ReadMirelleDeployment());
    // The steps fill signtype, which the signing further down needs, so they have to run before
    // it.
    if (!steps.RunConversionSuitability(MakeSuitabilityMatchRecord(target.c_str(), profile, info, targetRow), profile,
                                        &signtype) ||
        Closed())
        return 0;
    // Asked before the signing, so a customer who declines here has signed no disclosure.
    if (!Confirm(std::string("确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金转换") +
                 "\r\n转换基金：" + source + " \r\n目标基金：" + target + "\r\n转换份额： " + shares +
                 "\r\n赎回方式：赎回取消 \r\n转换基金账户：" + taacc + "\r\n"))
        return 0;
    if (!SignFundRiskDisclosure(signtype.c_str(), "1.0", tacode.c_str(), source.c_str(), &error) || Closed()) {
        if (!Closed())
            Tip(error);
        return 0;
    }
    // The order names the fund account, both codes and the share class. The holding's company and
    // its account there serve only the query, the signing and the texts above; the row itself
    // carries "0" and an empty "taacc".
    CRequestTable order("410805");
    order.BeginRow();
    order.AddField("fundid", *fundId);
    order.AddField("tacode", "0");
    order.AddField("taacc", "");
    order.AddField("transacc", "");
    order.AddField("ofcode", source);
    order.AddField("shareclass", HoldingValue(holding, "shareclass"));
    order.AddField("trdid", "240036");
    // A conversion is ordered by shares, so the amount stays empty and "orderqty" carries the
    // number.
    order.AddField("orderamt", "");
    order.AddField("orderqty", shares);
    order.AddField("otherofcode", target);
    order.AddField("redeemtype", "0");
    // These fields are still added by name with empty values, so the row contains them.
    for (const char* field : {"oldoperdate", "oldsn", "bankcode", "remark", "chargetype", "targetsharetype",
                              "backenloaddiscount", "risksignsno"})
        order.AddField(field, "");
    order.EndRow();
    // m_submitId is returned only if the request went out; after a failed send the caller gets 0
    // and not the id of an earlier order.
    return SendTableRequest(&order, &m_submitId, CurrentAccountInfo(), GetSafeHwnd()) != FALSE ? m_submitId : 0;
}
