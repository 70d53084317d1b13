// The submission of the on-exchange fund trade view: the form checks, the counter's steps,
// the fund documents with their signing, the confirmation and the order.
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"

#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

constexpr int kConfirmDialogId = 11028;
// The smallest amount above zero in hundredths, so 0 and negative numbers are refused.
constexpr double kSmallestQuantity = 0.01;
// Prices up to this bound count as zero. A text that atof cannot read gives 0 and is refused by
// the same test.
constexpr double kSmallestPrice = 1.1920929e-7;

}  // namespace

// Goes from the code to the security answer to the quantity and stops at the first that fails,
// after one box about it. An empty result therefore means the user has been told, and OnSubmit
// just returns.
std::optional<std::string> CMarketFundTradeView::CheckForm()
{
    const std::string code = m_code->text().toStdString();
    const HWND self = GetSafeHwnd();
    auto refuse = [self](const std::string& text, const char* caption, UINT type) {
        (void)plat::MessageBox(self, text, caption, type);
        return std::optional<std::string>();
    };
    if (code.empty())
        return refuse("请输入基金代码！", "提示", MB_OK);
    // "12345" is refused as incomplete, "123456" goes on to the next test.
    if (code.size() <= 5)
        return refuse("请输入完整的基金代码！", "提示", MB_OK);
    // TakeSecurity fills the name, so an empty one means that no answer for this code has been
    // accepted.
    if (m_name->text().isEmpty())
        return refuse("请输入正确的基金代码！", "提示", MB_OK);
    if (Field("stktype").empty())
        return refuse("未能获取到证券类型！", "提示", MB_OK);
    const int operation = SelectedOperation();
    // Read once with the field's hundredths and range; what the confirmation shows and the order
    // carries is this number printed afresh.
    const std::optional<order_numbers::SOrderNumber> quantity = order_numbers::ParseNumber(
        m_quantity->text().toStdString(), order_numbers::kAmountDecimals, order_numbers::kLargestAmount);
    if (!quantity || quantity->Value() < kSmallestQuantity)
        return refuse(market_fund::AmountWordingOf(operation, AmountInYuan(operation)).refusal, "提示", MB_OK);
    return quantity->Text();
}

// Runs the local checks first, then the counter's queries, the documents, the confirmation and the
// sending, so no one is asked to read or sign for a form that would be refused anyway. The view
// can be destroyed during the later stages, which is why a failed stage is followed by a bare
// return that touches no member.
void CMarketFundTradeView::OnSubmit()
{
    // One order at a time: its answer, refusal or time-out frees the button again.
    if (OrderOutstanding())
        return;
    const std::optional<std::string> quantity = CheckForm();
    if (!quantity)
        return;
    // Without a current account this ends without a message.
    const auto chosen = ChosenShareholder("请选择股东", "错误");
    if (!chosen)
        return;
    // login serves the documents and the confirmation; SendOrder gets only the record index and
    // reads the record again.
    const auto& [record, login] = *chosen;
    const int operation = SelectedOperation();
    const std::optional<market_fund::SOrderFlag> flag = market_fund::OrderFlagOf(operation);
    if (!flag)
        return;
    // Only in this case is the typed price checked and shown; otherwise the confirmation gets an
    // empty price.
    const bool reits180 = m_mode && m_mode->reits && Is180();
    if (reits180 && m_price->text().isEmpty()) {
        ShowBoxText("请输入认购价格！", "提示");
        return;
    }
    if (reits180 && std::atof(m_price->text().toStdString().c_str()) <= kSmallestPrice) {
        ShowBoxText("输入的认购价格无效！", "提示");
        return;
    }
    const std::string fixprice = Field("fixprice");
    // SendOrder puts fixprice into the order, so a missing, unreadable or non-positive one ends
    // the submission before anything is asked of the counter.
    if (fixprice.empty() || std::atof(fixprice.c_str()) <= 0) {
        (void)plat::MessageBox(GetSafeHwnd(), "获取证券信息的价格失败！", "错误", MB_OK);
        return;
    }

    if (!RunCounterSteps(flag->bsflag, flag->firstTrade))
        return;
    const SSubmitSettings settings = CurrentSettings();
    // Tests presence only: an isOpenRiskTipBook of "0" passes here and makes RunDocumentSteps
    // leave out the summary.
    if (settings.bookType.empty() || settings.bookVersion.empty() || settings.isOpenRiskTipBook.empty()) {
        ShowBoxText("RiskTipInfo风险配置文件不存在或者为空，请升级软件！", "提示");
        return;
    }
    // Stays empty when nothing had to be signed, and goes into the order like that.
    std::string risksignsno;
    if (!RunDocumentSteps(settings, login.marketCode, flag->bsflag, flag->firstTrade, &risksignsno))
        return;

    const std::string stktype = Field("stktype");
    std::string reitsNote;
    std::string page;
    if (stktype == "u") {
        const std::optional<SReitsConfirmNote> note = ReitsConfirmNote(settings.links, login.marketCode);
        // Type "u" is not offered for confirmation without its note; other types pass an empty
        // note and page.
        if (!note)
            return;
        reitsNote = note->text;
        page = note->page;
    }
    const market_fund::SAmountWording wording = market_fund::AmountWordingOf(operation, AmountInYuan(operation));
    const std::string text = market_fund::ConfirmText(
        {m_operation->currentText().toStdString(), m_mode && m_mode->reits, m_code->text().toStdString(),
         m_name->text().toStdString(), reits180 ? m_price->text().toStdString() : std::string(), wording.label,
         *quantity, wording.unit, login.shareholderAccount},
        reitsNote);
    CTOConfirmDlg dialog(kConfirmDialogId, page, this);
    dialog.SetContent(text, "提示", 0, stktype == "u" ? "确定" : "确认", nullptr);
    // Copied before the modal loop, because the view's member cannot be read once the view is
    // destroyed.
    const std::shared_ptr<bool> alive = AliveFlag();
    if (dialog.DoModal() != IDOK || !*alive)
        return;
    SendOrder(record, flag->bsflag, *quantity, risksignsno);
}

void CMarketFundTradeView::SendOrder(int record, const char* bsflag, const std::string& quantity,
                                     const std::string& risksignsno)
{
    SAccountInfo* account = AccountWithRecord(record);
    // The current account may have changed while the dialog was open; if it lacks this record,
    // nothing is sent and no box appears.
    if (account == nullptr)
        return;
    // Market, secuid and fundid are all taken under the same record index, so they belong
    // together.
    const SKyvernAccountRecord login = account->LoginRecord(record);
    CRequestTable table("410411");
    table.BeginRow();
    table.AddField("market", login.marketCode);
    table.AddField("secuid", login.shareholderAccount);
    table.AddField("fundid", std::to_string(account->FundAccount(record)));
    table.AddField("stkcode", m_code->text().toStdString());
    table.AddField("bsflag", bsflag);
    table.AddField("price", Field("fixprice"));
    // The text CheckForm returned, which is also the one the user confirmed.
    table.AddField("qty", quantity);
    table.AddField("ordergroup", "0");
    table.AddField("bankcode", "");
    table.AddField("remark", "");
    table.AddField("risksignsno", risksignsno);
    table.EndRow();
    // Once sent, the order blocks further ones: the button is disabled, and OnSubmit's own test of
    // OrderOutstanding also stops a submission by the Enter key.
    SendOrderTable(table, *account);
}
