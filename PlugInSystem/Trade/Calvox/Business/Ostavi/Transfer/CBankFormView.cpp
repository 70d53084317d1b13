/*
 * Builds a bank form and drives it through chained requests. The bank list answer fills
 * m_bankTable and the bank box, then asks for the rules of each listed bank; their answers gather
 * in m_rules, and once no rule id is pending LayOut places the rows the chosen bank needs. Submit
 * reads the same rules, checks the input, lets the derived form confirm and add its fields, and
 * sends. An id of 0 means that nothing is pending, so answers, refusals and timeouts are matched
 * by id and set it back to 0. The derived form's controls must exist before any row is placed.
 */
#include "Business/Ostavi/Transfer/CBankFormView.h"

#include "Business/Ostavi/Shared/BankTexts.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CellValue.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Common/Utility/SecretText.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// Pixels: the captions' left edge, the first caption's top, and the space between neighbouring
// controls and between rows.
constexpr int kLeft = 60;
constexpr int kTop = 20;
constexpr int kGap = 5;

// Without a current plugin object the font is made from the plugin's DPI, so PlaceRows has a font
// to measure in either case.
QFont LabelFont()
{
    const CPluginObjectBase* object = CPluginObjectBase::Current();
    return object != nullptr ? object->PluginFont() : MakePluginFont(PluginDpi());
}

}  // namespace

CBankFormView::~CBankFormView() = default;

// The shared captions and boxes come first because MakeFormControls sets texts and indexes on
// them; the connections and the hiding come after it because m_submit and the rows below the
// currency are made there.
void CBankFormView::BuildForm()
{
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    m_bankCaption = MakeLabel("");
    m_bank = new QComboBox(view);
    auto* bankPasswordCaption = MakeLabel("银行密码:");
    m_bankPassword = new CPasswordEdit(view, dpi);
    auto* bankHint = MakeLabel("银行账户或卡密码", kRed);
    auto* fundPasswordCaption = MakeLabel("资金密码:");
    m_fundPassword = new CPasswordEdit(view, dpi);
    auto* fundHint = MakeLabel("证券资金账户密码", kRed);
    for (CPasswordEdit* edit : {m_bankPassword, m_fundPassword})
        edit->SetDigitsOnly(true);
    // LayOut picks from this list by index: 0 to 2 are the bank password's caption, edit and hint,
    // 3 to 5 the fund password's. A change of order here must be made there too.
    m_passwordRows = {bankPasswordCaption, m_bankPassword, bankHint, fundPasswordCaption, m_fundPassword, fundHint};
    m_currencyCaption = MakeLabel("");
    m_currency = new QComboBox(view);
    m_currency->addItems({"人民币", "港币", "美元"});
    m_unit = MakeLabel("元");
    AddControl(kBankCaption, m_bankCaption);
    AddControl(kBank, m_bank);
    AddControl(kBankPasswordCaption, bankPasswordCaption);
    AddControl(kBankPassword, m_bankPassword);
    AddControl(kBankHint, bankHint);
    AddControl(kFundPasswordCaption, fundPasswordCaption);
    AddControl(kFundPassword, m_fundPassword);
    AddControl(kFundHint, fundHint);
    AddControl(kCurrencyCaption, m_currencyCaption);
    AddControl(kCurrency, m_currency);
    AddControl(kUnit, m_unit);
    MakeFormControls();

    // As the context object, the view's widget ends these connections when it is destroyed, so the
    // captured this is not called through a dead form's signals.
    QWidget* context = GetWidget();
    QObject::connect(m_bank, &QComboBox::activated, context, [this] { OnBankSelectionChange(); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { Submit(); });

    // Until the rules have come only the rows above the passwords show.
    for (QWidget* hidden : m_passwordRows)
        hidden->hide();
    for (const SFormRow& row : RowsBelowCurrency())
        for (QWidget* control : {row.caption, row.input, row.side, row.side2})
            if (control != nullptr)
                control->hide();
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_currencyCaption, m_currency, m_submit})
        hidden->hide();
    if (ShowsTopRowsEarly())
        PlaceRows(RowsAbovePasswords(), false);
}

// Gives the addresses of the id slots, not their values. The rule slots' addresses hold only until
// RequestRules clears the deque, so the list is to be fetched anew for each use.
std::vector<unsigned*> CBankFormView::PendingIds()
{
    std::vector<unsigned*> ids{&m_bankListId, &m_submitId};
    for (unsigned& id : m_ruleIds)
        ids.push_back(&id);
    return ids;
}

void CBankFormView::OnShowWindow(BOOL show, UINT status)
{
    COstaviView::OnShowWindow(show, status);
    if (!show) {
        m_bankPassword->HideSoftKeyBoard();
        m_fundPassword->HideSoftKeyBoard();
    }
    // Stays true until a list with at least one bank has been taken in, so a form whose first
    // request failed asks again at a later showing.
    if (!m_bankListLoaded)
        RequestBankList();
}

// The second side control reaches to the view's right edge, so a new width needs the rows placed
// again; before the rules have come LayOut does nothing.
void CBankFormView::OnSize(UINT type, int cx, int cy)
{
    COstaviView::OnSize(type, cx, cy);
    LayOut();
}

void CBankFormView::RequestBankList()
{
    CRequestTable table("410601");
    table.BeginRow();
    table.AddField("bankcode", "");
    table.AddField("moneytype", "");
    table.AddField("fundid", "");
    table.EndRow();
    (void)SendRequest(table, &m_bankListId);
}

// Starts the rules over for the list now in m_bankTable, with one request and one id slot per bank
// row; row 0 holds the titles. Until the first new rule arrives m_rules is empty, so LayOut leaves
// the rows as they stand.
void CBankFormView::RequestRules()
{
    // The old requests are cancelled before the slots go, since their ids live in the deque that
    // is cleared next.
    for (unsigned& id : m_ruleIds)
        CancelPending(&id);
    m_ruleIds.clear();
    m_rules.clear();
    for (int row = 1; row < m_bankTable.GetRowCount(); ++row) {
        CRequestTable table("410211");
        table.BeginRow();
        table.AddField("moneytype", CellValue(m_bankTable, row, "moneytype"));
        table.AddField("bankcode", CellValue(m_bankTable, row, "bankcode"));
        table.EndRow();
        // The slot must exist before the send, which takes its address. Adding at the end of a
        // deque leaves references to the earlier slots valid, where a vector could move them.
        m_ruleIds.push_back(0);
        (void)SendRequest(table, &m_ruleIds.back());
    }
}

bool CBankFormView::AnyRulePending() const
{
    return std::any_of(m_ruleIds.begin(), m_ruleIds.end(), [](unsigned id) { return id != 0; });
}

// Finds the slot that waits for this request. Answered slots hold 0, so an id of 0 has to be
// turned away first or it would match one of them.
unsigned* CBankFormView::RuleIdOf(unsigned requestId)
{
    if (requestId == 0)
        return nullptr;
    for (unsigned& id : m_ruleIds)
        if (id == requestId)
            return &id;
    return nullptr;
}

// Sends an answer to its handler by id; one that matches no pending id is ignored.
void CBankFormView::OnAnswer(const TradeEventRecord& record)
{
    if (record.requestId == 0)
        return;
    if (record.requestId == m_bankListId) {
        OnBankListAnswer(record);
    } else if (unsigned* rule = RuleIdOf(record.requestId)) {
        OnRuleAnswer(record, *rule);
        // OnRuleAnswer lays the form out itself after the last rule, so the common step below is
        // skipped.
        return;
    } else if (record.requestId == m_submitId) {
        OnSubmitAnswer(record);
    } else {
        return;
    }
    // A bank list answer has usually just started new rule requests; the layout then waits for the
    // last of them.
    if (!AnyRulePending())
        LayOut();
}

// Parses into a scratch table first and fills m_bankTable only when there is a bank row, because
// the box items and the rule requests both refer to rows of m_bankTable.
void CBankFormView::OnBankListAnswer(const TradeEventRecord& record)
{
    m_bankListId = 0;
    CTextTable table(10);
    // A list of the titles alone leaves the banks and their rules as they were.
    if (!ParseAnswer(record, table, {"410601"}) || table.GetRowCount() <= 1)
        return;
    (void)ParseAnswer(record, m_bankTable, {"410601"});
    m_bank->clear();
    for (int row = 1; row < m_bankTable.GetRowCount(); ++row) {
        const std::string item = CellValue(m_bankTable, row, "bankcode") + " " +
                                 CellValue(m_bankTable, row, "bankname") + "[" +
                                 GetMoneyTypeName(CellValue(m_bankTable, row, "moneytype")) + "]";
        // The table row travels as the item's data: the first item, index 0, carries row 1.
        // ChosenBankRow reads it back.
        m_bank->addItem(QString::fromStdString(item), row);
    }
    m_bank->setCurrentIndex(0);
    m_bankListLoaded = true;
    // Setting the index from code does not emit activated, so the selection's effects are run by
    // hand.
    OnBankSelectionChange();
    RequestRules();
}

// Clears the slot first so that AnyRulePending no longer counts this request. The rules are
// appended in row order, which matters because the first matching rule decides; an unreadable or
// empty answer adds none.
void CBankFormView::OnRuleAnswer(const TradeEventRecord& record, unsigned& id)
{
    id = 0;
    CTextTable table(10);
    if (ParseAnswer(record, table, {"410211"}) && table.GetRowCount() > 1) {
        std::vector<STransferBankInfo> rules = ReadBankRules(table);
        m_rules.insert(m_rules.end(), rules.begin(), rules.end());
    }
    if (!AnyRulePending())
        LayOut();
}

void CBankFormView::OnSubmitAnswer(const TradeEventRecord& record)
{
    // Done before the answer is looked at, so the button is free again on every path below.
    EndSubmit();
    CTextTable table(10);
    if (!ParseAnswer(record, table, {SubmitFunction()}) || table.GetRowCount() <= 1)
        return;
    const std::string code = CellValue(table, 1, "syserrid");
    const std::string message = CellValue(table, 1, "errmsg");
    // Both fields must be filled to count as an error. A code without a message, or a message
    // without a code, goes to OnSubmitAccepted.
    if (!code.empty() && !message.empty())
        ShowBox("错误代码：" + code + ", 错误信息：" + message, kAnswerErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    else
        OnSubmitAccepted(table);
}

void CBankFormView::OnRefusal(const TradeEventRecord& record)
{
    if (record.data == nullptr)
        return;
    // The refused request is over: its id goes, so the submit button can be pressed again.
    if (record.requestId != 0 && record.requestId == m_submitId)
        EndSubmit();
    else if (record.requestId != 0 && record.requestId == m_bankListId)
        m_bankListId = 0;
    else if (unsigned* rule = RuleIdOf(record.requestId))
        *rule = 0;
    ShowBox(ErrorReasonText(record), kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Frees the slot before the box is shown, so the request can be sent again. A timeout of an
// unknown id leaves the text null and shows nothing.
void CBankFormView::OnTimeout(const TradeEventRecord& record)
{
    if (record.requestId == 0)
        return;
    const char* text = nullptr;
    if (record.requestId == m_bankListId) {
        m_bankListId = 0;
        text = kBankTimeoutText;
    } else if (unsigned* rule = RuleIdOf(record.requestId)) {
        *rule = 0;
        text = kBankTimeoutText;
    } else if (record.requestId == m_submitId) {
        EndSubmit();
        text = SubmitTimeoutText();
    }
    if (text != nullptr)
        ShowBox(text, kTimeoutCaption, MB_OK | MB_ICONINFORMATION);
}

// The id and the button change together: Submit refuses while the id is not 0, and the button is
// disabled for the same span.
void CBankFormView::EndSubmit()
{
    m_submitId = 0;
    m_submit->setEnabled(true);
}

// Returns the chosen bank's row in m_bankTable, or 0 for none, which is free for this because row
// 0 holds the titles. With two banks the table has three rows, and only 1 and 2 pass.
int CBankFormView::ChosenBankRow() const
{
    if (m_bank->currentIndex() < 0)
        return 0;
    const int row = m_bank->currentData().toInt();
    return row >= 1 && row < m_bankTable.GetRowCount() ? row : 0;
}

// Without a chosen bank the default applies and both passwords are needed. The money type is the
// bank row's, not the currency box's, so changing the currency by hand does not change the answer.
SPasswordNeeds CBankFormView::PasswordNeeds() const
{
    const int row = ChosenBankRow();
    if (row == 0)
        return {};
    return LookUpPasswordNeeds(m_rules, CellValue(m_bankTable, row, "bankcode"), TransferKind(),
                               CellValue(m_bankTable, row, "moneytype"));
}

// Moves the currency to the bank's own and empties both passwords, which belong to the bank chosen
// before. With no bank the fields stay as they are, but the derived form is still told.
void CBankFormView::OnBankSelectionChange()
{
    const int row = ChosenBankRow();
    if (row != 0) {
        const std::string moneytype = CellValue(m_bankTable, row, "moneytype");
        m_currency->setCurrentIndex(CurrencyIndexOfMoneyType(moneytype));
        if (ITradeBusiWndManager* manager = Manager())
            m_unit->setText(QString::fromStdString(manager->GetCurrencyName(moneytype.empty() ? '0' : moneytype[0])));
        m_bankPassword->SetText("");
        m_fundPassword->SetText("");
        // The index set above emits no activated signal, so the unit has to be brought into line
        // here.
        UpdateUnit();
    }
    OnBankChosen(row);
    if (row != 0)
        LayOut();
}

// The unit is the currency's own name except for 人民币, which shows as 元.
void CBankFormView::UpdateUnit()
{
    const QString currency = m_currency->currentText();
    m_unit->setText(currency == "人民币" ? QString("元") : currency);
}

// Rebuilds the form from the rules: the password rows are hidden first and PlaceRows shows those
// that are listed. If the bank needs only the fund password, its row moves up to directly below
// the top rows.
void CBankFormView::LayOut()
{
    if (m_rules.empty())
        return;
    const SPasswordNeeds needs = PasswordNeeds();
    for (QWidget* row : m_passwordRows)
        row->hide();
    std::vector<SFormRow> rows = RowsAbovePasswords();
    if (needs.bank)
        rows.push_back({m_passwordRows[0], m_passwordRows[1], m_passwordRows[2], 2});
    if (needs.fund)
        rows.push_back({m_passwordRows[3], m_passwordRows[4], m_passwordRows[5], 2});
    rows.push_back({m_currencyCaption, m_currency});
    for (const SFormRow& row : RowsBelowCurrency())
        rows.push_back(row);
    PlaceRows(rows, true);
}

// Places rows from top to bottom and shows their controls. With a character 12 wide and 16 high, w
// is 60: inputs start at 60 + 60 + 5 = 125 and are 240 wide. The first caption is at 20, its input
// at 17 with height 26, so the bottom is 43 and the next caption is at 48.
void CBankFormView::PlaceRows(const std::vector<SFormRow>& rows, bool withSubmit)
{
    const QFontMetrics metrics(LabelFont());
    const int w = 5 * metrics.horizontalAdvance(QString("中"));
    const int cy = metrics.height();
    const int clientRight = GetWidget()->width();
    const int inputLeft = kLeft + w + kGap;
    const int inputWidth = 4 * w;
    int labelTop = kTop;
    int bottom = 0;
    for (const SFormRow& row : rows) {
        const int inputTop = labelTop - 3;
        row.caption->setGeometry(kLeft, labelTop, w, cy + 4);
        row.input->setGeometry(inputLeft, inputTop, inputWidth, cy + 10);
        int right = inputLeft + inputWidth;
        if (row.side != nullptr) {
            // A label beside the input lines up with the caption, while a button takes the input's
            // top and height.
            row.side->setGeometry(right + kGap, row.side->inherits("QLabel") ? labelTop : inputTop, row.sideWidth * w,
                                  row.side->inherits("QLabel") ? cy + 4 : cy + 10);
            right += kGap + row.sideWidth * w;
        }
        // Takes the width left up to 5 before the view's edge; in a narrow view that would be
        // negative, so it is held at 0.
        if (row.side2 != nullptr)
            row.side2->setGeometry(right + kGap, labelTop, std::max(0, clientRight - 5 - right - kGap), cy + 4);
        for (QWidget* control : {row.caption, row.input, row.side, row.side2})
            if (control != nullptr)
                control->show();
        bottom = inputTop + cy + 10;
        labelTop = bottom + kGap;
    }
    if (!withSubmit)
        return;
    // The button's right edge meets the inputs' right edge: 125 + 240 - 60 = 305 with the numbers
    // above.
    m_submit->setGeometry(inputLeft + inputWidth - w, bottom + kGap, w, cy + 10);
    m_submit->show();
}

// Does nothing without a manager or an account, or while an earlier send is pending. A refusal or
// a declined question leaves the form as typed.
void CBankFormView::Submit()
{
    if (Manager() == nullptr || CurrentAccount() == nullptr || m_submitId != 0)
        return;
    // Read once, so the checks and the request use the same text although the question comes
    // between them.
    const SSecretText bankPassword(m_bankPassword->GetText());
    const SSecretText fundPassword(m_fundPassword->GetText());
    SBankFormInput input{
        .currencyText = m_currency->currentText().toStdString(),
        .bankText = m_bank->currentIndex() >= 0 ? m_bank->currentText().toStdString() : std::string(),
        .needs = PasswordNeeds(),
        .bankPasswordEmpty = bankPassword.value.empty(),
        .fundPasswordEmpty = fundPassword.value.empty(),
        .transfer = false,
        .direction = -1,
        .amount = {},
    };
    FillInput(input);
    const SBankFormCheck check = CheckBankForm(input);
    if (!check.refusal.empty()) {
        ShowBox(check.refusal, kRefusalCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!Confirm(check))
        return;
    CRequestTable table(SubmitFunction());
    table.BeginRow();
    table.AddField("fundid", FundId());
    table.AddField("moneytype", check.moneytype);
    table.AddField("fundpwd", input.needs.fund ? fundPassword.value : std::string());
    table.AddField("bankcode", check.bankcode);
    table.AddField("bankpwd", input.needs.bank ? bankPassword.value : std::string());
    AddSubmitFields(table, check);
    table.EndRow();
    // The button is disabled only while an id is pending, because EndSubmit, which enables it
    // again, is reached by matching that id.
    if (SendRequest(table, &m_submitId) && m_submitId != 0)
        m_submit->setEnabled(false);
}

BOOL CBankFormView::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || (msg->wParam != VK_TAB && msg->wParam != VK_RETURN))
        return TRUE;
    const std::vector<QWidget*> stops = TabStops();
    QWidget* from = QApplication::focusWidget();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // The focus may sit on a child widget inside a stop, which counts as the stop itself.
        if (from != stops[i] && (from == nullptr || !stops[i]->isAncestorOf(from)))
            continue;
        // The next stop that is shown (a password row may be hidden).
        for (std::size_t step = 1; step <= stops.size(); ++step) {
            // The index wraps round: with five stops, the one after index 4 is 0. Hidden and
            // disabled stops are passed over, so a submit button that waits for its answer is
            // never reached.
            QWidget* next = stops[(i + step) % stops.size()];
            if (!next->isVisible() || !next->isEnabled())
                continue;
            // Enter sends when the submit button is the next stop; Tab only moves the focus to it.
            if (next == m_submit && msg->wParam == VK_RETURN) {
                Submit();
                stops.front()->setFocus();
            } else {
                next->setFocus();
            }
            return TRUE;
        }
        return TRUE;
    }
    return TRUE;
}
