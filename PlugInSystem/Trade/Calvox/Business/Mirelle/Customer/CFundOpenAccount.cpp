/*
 * Collects a customer's details and sends the request that opens an account with a fund company.
 * OnCreated asks for the customer's data and the company list; the answers fill the edits and the
 * combo box, in either order. Submit needs both answers, since it reads the company code and some
 * customer values from those tables and the rest from the edits. It then holds the button until
 * the request's slot is cleared, which OnOwnEvent does itself for a time-out. A company given
 * through Preselect is remembered and chosen again whenever the list is filled.
 */
#include "Business/Mirelle/Customer/CFundOpenAccount.h"

#include "Business/Mirelle/Customer/CustomerRules.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Presenter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The position is stored as the entry's data, and 0, the first, is the choice that checks no
// delivery way.
constexpr const char* kStatementChoices[] = {"不寄送", "按月", "按季", "半年", "一年"};
// The position added to kPostWay gives the button's id, so a new order here would change which
// text belongs to kEmailWay.
constexpr const char* kStatementWays[] = {"邮寄", "传真", "Email", "短信"};
// A hint is found by its id less kFirstHint. The old account's edit shows two hints with
// consecutive ids, so the last two texts must stay neighbours.
constexpr const char* kHints[] = {"填开户时的姓名", "填开户时的证件号码", "如有多个，请空格隔开",
                                  "如在其他机构已开立该基金公司账户，请填写原基金账号"};

// Turns a null value into an empty string, because building a std::string from a null pointer is
// undefined.
std::string Value(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

}  // namespace

// The limits are the counter's field widths; a cut never splits a character.
const std::array<CFundOpenAccount::SEdit, 8> CFundOpenAccount::kEdits{{
    {kName, "用户姓名:", 11033, "请输入用户名！", 64},
    {kIdNumber, "证件号码:", 11034, "请输入证件号码！", 32},
    {kTelephone, "联系电话:", 0, "请输入联系电话！", 32},
    {kMobile, "手机号码:", 0, "请填写手机号码！", 32},
    {kEmail, "电子邮箱:", 0, nullptr, 64},
    {kAddress, "详细地址:", 0, "请输入详细地址！", 128},
    {kPostcode, "邮政编码:", 0, "请输入邮政编码！", 16},
    {kTaAccount, "原基金账号:", 11035, nullptr, 64},
}};

void CFundOpenAccount::BuildForm(QGridLayout* grid)
{
    QWidget* form = Form();
    m_company = new QComboBox(form);
    AddControl(kCompany, m_company);
    grid->addWidget(Label("基金公司:"), 0, 0, Qt::AlignRight);
    grid->addWidget(m_company, 0, 1);
    // Row 0 holds the company. The eight edits take rows 1 to 8 in the order of kEdits, which
    // leaves row 9 for the submit button.
    int row = 1;
    for (const SEdit& edit : kEdits) {
        auto* line = new QLineEdit(form);
        AddControl(edit.id, line);
        grid->addWidget(Label(edit.label), row, 0, Qt::AlignRight);
        grid->addWidget(line, row, 1);
        if (edit.hintId != 0) {
            // The old account's hint has a second line below the first.
            auto* hints = new QWidget(form);
            auto* column = new QVBoxLayout(hints);
            column->setContentsMargins(0, 0, 0, 0);
            // Runs once for an edit with one hint. For kTaAccount it runs twice, with the ids
            // 11035 and 11036.
            for (int id = edit.hintId; id <= (edit.id == kTaAccount ? edit.hintId + 1 : edit.hintId); ++id) {
                QLabel* hint = Label(kHints[id - kFirstHint]);
                SetRedText(hint);
                AddControl(id, hint);
                column->addWidget(hint);
            }
            grid->addWidget(hints, row, 2);
        }
        ++row;
    }
    // The statement's delivery and channel: kept on the form, hidden, checked but never sent.
    m_statement = new QComboBox(form);
    for (int i = 0; i < static_cast<int>(std::size(kStatementChoices)); ++i)
        m_statement->addItem(QString::fromUtf8(kStatementChoices[i]), i);
    m_statement->setCurrentIndex(0);
    m_statement->hide();
    AddControl(kStatement, m_statement);
    for (int i = 0; i < static_cast<int>(std::size(kStatementWays)); ++i) {
        auto* way = new QRadioButton(QString::fromUtf8(kStatementWays[i]), form);
        // Qt makes radio buttons of one parent exclusive by default and then refuses to uncheck
        // the checked one. OnStatementChosen has to be able to clear them all.
        way->setAutoExclusive(false);
        way->hide();
        AddControl(kPostWay + i, way);
    }
    OnNotice(kStatement, CBN_SELCHANGE, [this] { OnStatementChosen(); });
    auto* submit = new QPushButton(QStringLiteral("开户"), form);
    AddControl(kSubmit, submit);
    grid->addWidget(submit, row, 1, Qt::AlignLeft);
    OnClicked(kSubmit, [this] { Submit(); });
    // A message without an item counts as company code 0, which Preselect answers with -1.
    OnMessage(::WM_CHANGEWND_ITEMDATA, [this](WPARAM, LPARAM l) {
        const auto* item = reinterpret_cast<const SChangeWndItemData*>(l);
        return Preselect(item != nullptr ? item->itemData : 0);
    });
}

void CFundOpenAccount::OnCreated()
{
    RequestCustomerInfo();
    Refresh();
}

// Renews only the company list. The customer's data are requested once, in OnCreated, so a refresh
// does not itself write over details typed since.
void CFundOpenAccount::Refresh()
{
    if (GetSafeHwnd() != kNullHwnd)
        RequestFundCompanies();
}

// Choice 0 clears the four ways; any other checks e-mail and clears the rest, which makes Submit
// ask for an e-mail address. No selection gives empty data, which reads as 0.
void CFundOpenAccount::OnStatementChosen()
{
    const bool sent = m_statement->currentData().toInt() != 0;
    for (int id = kPostWay; id < kPostWay + static_cast<int>(std::size(kStatementWays)); ++id)
        CheckDlgButton(id, sent && id == kEmailWay ? BST_CHECKED : BST_UNCHECKED);
}

// Keeps the code before looking for the combo box, so a call that comes too early still takes
// effect when the companies arrive, though it returns -1. The 0 returned at the end says the code
// was accepted, not that a company matched it.
LRESULT CFundOpenAccount::Preselect(int companyCode)
{
    if (companyCode == 0)
        return -1;
    m_preselected = companyCode;
    if (m_company == nullptr)
        return -1;
    SelectPreselected();
    return 0;
}

// Reads the code back out of each entry's text, so it relies on FundCompanyItemText and
// FundCompanyItemCode agreeing on the format. Without a match the selection stays as it is.
void CFundOpenAccount::SelectPreselected()
{
    for (int i = 0; i < m_company->count(); ++i)
        if (customer_rules::FundCompanyItemCode(m_company->itemText(i).toStdString()) == m_preselected) {
            m_company->setCurrentIndex(i);
            return;
        }
}

void CFundOpenAccount::OnFundCompaniesAnswer()
{
    const CTextTable& companies = Table(EFundKind::FundCompanies);
    m_company->clear();
    // In the answer's order: the selection's index names the answer's row.
    for (int row = 1; row < companies.GetRowCount() && companies.GetColumnCount() >= 2; ++row) {
        const char* code = companies.GetValueAt(row, 0);
        const char* name = companies.GetValueAt(row, 1);
        m_company->addItem(QString::fromStdString(
            customer_rules::FundCompanyItemText(code != nullptr ? code : "", name != nullptr ? name : "")));
    }
    if (m_company->count() > 0)
        m_company->setCurrentIndex(0);
    // Comes after the default of the first company so that it can override it. The code is not
    // forgotten, so each later answer selects that company again, even if the user has chosen
    // another meanwhile.
    if (m_preselected != 0)
        SelectPreselected();
}

void CFundOpenAccount::OnCustomerInfoAnswer()
{
    const CTextTable& customer = Table(EFundKind::CustomerInfo);
    // Row 0 is not customer data; with fewer than two rows there is no customer and the edits keep
    // their text.
    if (customer.GetRowCount() < 2)
        return;
    const std::pair<int, const char*> fields[] = {{kName, "custname"},   {kIdNumber, "idno"}, {kTelephone, "telno"},
                                                  {kMobile, "mobileno"}, {kEmail, "email"},   {kAddress, "addr"},
                                                  {kPostcode, "postid"}};
    // Overwrites these seven edits, with an empty text where the answer has no value. The old fund
    // account is not among them and stays as typed.
    for (const auto& [id, column] : fields)
        SetDlgItemText(id, Value(customer, 1, column));
}

// Takes the byte limit from the edit's entry in kEdits; an id without an entry is returned uncut.
// The edits themselves keep the full text, only the request gets the cut one.
std::string CFundOpenAccount::Cut(int id) const
{
    for (const SEdit& edit : kEdits)
        if (edit.id == id)
            return customer_rules::CutToBytes(FieldText(id), edit.maxBytes);
    return FieldText(id);
}

void CFundOpenAccount::Submit()
{
    // A disabled button means an opening is still out, so a call that does not come from a click
    // is stopped too.
    if (!GetDlgItem(kSubmit)->isEnabled())
        return;
    const CTextTable& companies = Table(EFundKind::FundCompanies);
    const CTextTable& customer = Table(EFundKind::CustomerInfo);
    if (companies.GetRowCount() < 2 || companies.GetColumnCount() < 2) {
        Tip("未能获取到基金公司数据！");
        return;
    }
    // The customer's row is needed even when the edits are filled by hand, because idtype and sex
    // have no edit and are read from it below.
    if (customer.GetRowCount() < 2) {
        Tip("未能获取到客户资料！");
        return;
    }
    const int company = m_company->currentIndex();
    if (company < 0) {
        Tip("请选择要开户的基金公司！");
        return;
    }
    if (m_statement->currentIndex() < 0) {
        Tip("请选择账单寄送方式！");
        return;
    }
    // Checks in the order of kEdits and stops at the first empty edit, which gets the focus. The
    // e-mail address and the old fund account have no message and may stay empty.
    for (const SEdit& edit : kEdits)
        if (edit.required != nullptr && FieldText(edit.id).empty()) {
            Tip(edit.required);
            GetDlgItem(edit.id)->setFocus();
            return;
        }
    // The e-mail address becomes required only through a statement choice other than the first,
    // which checks this hidden button.
    if (IsDlgButtonChecked(kEmailWay) == BST_CHECKED && FieldText(kEmail).empty()) {
        Tip("请填写EMAIL地址!");
        return;
    }
    SAccountInfo* account = AccountWithRecords();
    if (account == nullptr)
        return;
    const SKyvernAccountRecord first = account->LoginRecord(0);
    const customer_rules::SShareholderCodes holders = customer_rules::ShareholderCodes(*account);
    const std::string name = Cut(kName);
    const std::string telephone = Cut(kTelephone);
    const std::string mobile = Cut(kMobile);
    // The combo box starts at 0 and the companies at table row 1, so the entry at index 2 is row
    // 3. This holds only while the entries keep the answer's order.
    const char* tacode = companies.GetValueAt(company + 1, 0);
    CRequestTable opening("410813");
    opening.BeginRow();
    const std::pair<const char*, std::string> fields[] = {
        {"orgid", first.branchCode},
        {"custid", std::to_string(first.customerId)},
        {"fundid", std::to_string(account->FundAccount(0))},
        {"tacode", tacode != nullptr ? tacode : ""},
        {"taacc", Cut(kTaAccount)},
        {"name", name},
        {"fullname", name},
        {"idno", Cut(kIdNumber)},
        {"telno", telephone},
        {"hometelno", telephone},
        {"worktelno", mobile},
        {"mobil", mobile},
        {"email", Cut(kEmail)},
        {"addr", Cut(kAddress)},
        {"postid", Cut(kPostcode)},
        {"fax", ""},
        {"acctype", "1"},
        {"idtype", Value(customer, 1, "idtype")},
        {"sex", Value(customer, 1, "sex")},
        {"deputyname", ""},
        {"deputyidtype", "0"},
        {"deputyidno", ""},
        {"shsecuid", holders.shanghai},
        {"szsecuid", holders.shenzhen},
        {"birth", ""},
        {"call", ""},
    };
    // Empty values are added as well, so the request has the same fields whatever was filled in.
    for (const auto& [field, value] : fields)
        opening.AddField(field, value);
    opening.EndRow();
    (void)SendTableRequest(&opening, &m_submitId, account, GetSafeHwnd());
    // The send's result is not looked at; the slot decides. If it is still 0 the hold does nothing
    // and the button stays usable.
    HoldUntilAnswered(kSubmit, m_submitId);
}

bool CFundOpenAccount::OnOwnEvent(const TradeEventRecord& record)
{
    // The base forgets a timed-out opening without a word; the investor is told.
    if (record.event != KyvernEventTimeout || m_submitId == 0 || record.requestId != m_submitId)
        return false;
    // Cleared before the box opens, because the form may be closed and deleted while the box is
    // up, and no member may be touched after it. The 0 also lets the base class's event handler
    // enable the submit button again.
    m_submitId = 0;
    (void)plat::MessageBox(GetSafeHwnd(), kTimeoutText, "信息", MB_OK);
    return true;
}
