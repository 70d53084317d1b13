/*
 * Shows the customer's record in line edits, lets four of them be changed, and sends those four to
 * the counter as request 410320. Refresh asks for the record and OnCustomerInfoAnswer copies it
 * into the edits; Submit checks the typed texts and sends one row; OnOwnEvent picks out that
 * request's answer or timeout by its id. Two members carry the state: m_customer points into the
 * base's answer table and gates both filling and submitting, and a nonzero m_changeId means a
 * change is still out.
 */
#include "Business/Mirelle/Customer/CModifyCustInfoView.h"

#include "Business/Mirelle/Customer/CustomerRules.h"
#include "Business/Mirelle/Suitability/CCustInfoConfirmDlg.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Presenter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Field = mirelle::CCustInfoConfirmDlg::SField;

// The fields the investor may change, each with its star.
bool IsEditable(int id)
{
    return id == CModifyCustInfoView::kTelephone || id == CModifyCustInfoView::kPostcode ||
           id == CModifyCustInfoView::kEmail || id == CModifyCustInfoView::kAddress;
}

std::string CellValue(const CTextTable& table, int row, const char* column)
{
    // A null cell becomes an empty text, because building a std::string from a null pointer is
    // undefined.
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

}  // namespace

void CModifyCustInfoView::BuildForm(QGridLayout* grid)
{
    QWidget* form = Form();
    int row = 0;
    int star = kFirstStar;
    // The same eight fields, labels and ids as the confirmation of the customer's information.
    for (const Field& field : mirelle::CCustInfoConfirmDlg::Fields()) {
        auto* edit = new QLineEdit(form);
        edit->setEnabled(IsEditable(field.id));
        AddControl(field.id, edit);
        grid->addWidget(Label(field.label), row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        if (IsEditable(field.id)) {
            QLabel* mark = Label("*");
            SetRedText(mark);
            // The stars take consecutive ids in the order the editable fields are listed, so four
            // of them use 11071 to 11074. A fifth editable field would run into kNotice at 11075.
            AddControl(star++, mark);
            grid->addWidget(mark, row, 2);
        }
        ++row;
    }
    QLabel* notice = Label(kNoticeText);
    AddControl(kNotice, notice);
    grid->addWidget(notice, row++, 0, 1, 3);
    auto* submit = new QPushButton(QStringLiteral("确定"), form);
    auto* cancel = new QPushButton(QStringLiteral("取消"), form);
    cancel->hide();
    AddControl(kSubmit, submit);
    AddControl(kCancel, cancel);
    grid->addWidget(submit, row, 1, Qt::AlignLeft);
    OnClicked(kSubmit, [this] { Submit(); });
}

void CModifyCustInfoView::Close()
{
    if (m_changeId != 0 && Manager() != nullptr)
        Manager()->CancelRequest(&m_changeId);
    // With the id at zero, an answer that still arrives no longer matches in OnOwnEvent.
    m_changeId = 0;
    CFundFormView::Close();
}

void CModifyCustInfoView::Refresh()
{
    if (GetSafeHwnd() == kNullHwnd)
        return;
    // Null while the request goes out, so an answer handled inside that call fills nothing and
    // Submit refuses to run.
    m_customer = nullptr;
    RequestCustomerInfo();
    m_customer = &Table(EFundKind::CustomerInfo);
}

void CModifyCustInfoView::OnCustomerInfoAnswer()
{
    ITradeBusiWndManager* manager = Manager();
    if (m_customer == nullptr || manager == nullptr)
        return;
    // Editable fields are overwritten too, so a refresh discards whatever was typed since the last
    // answer.
    for (const Field& field : mirelle::CCustInfoConfirmDlg::Fields())
        SetDlgItemText(field.id, mirelle::CCustInfoConfirmDlg::FieldText(m_customer, field, manager));
}

void CModifyCustInfoView::Submit()
{
    if (m_customer == nullptr || Manager() == nullptr || !GetDlgItem(kSubmit)->isEnabled())
        return;
    const std::string telephone = FieldText(kTelephone);
    const std::string postcode = FieldText(kPostcode);
    const std::string email = FieldText(kEmail);
    // The first refusal wins. A telephone of 5 digits is refused for its length, and the postcode
    // and e-mail are not looked at. The address goes out unchecked.
    const char* refusal = customer_rules::CheckPhone(telephone);
    if (refusal == nullptr)
        refusal = customer_rules::CheckPostcode(postcode);
    if (refusal == nullptr && !customer_rules::IsValidEmail(email))
        refusal = "电子邮箱地址格式不正确！";
    if (refusal != nullptr) {
        Tip(refusal);
        return;
    }
    SAccountInfo* account = AccountWithRecords();
    if (account == nullptr)
        return;
    CRequestTable change("410320");
    change.BeginRow();
    // Data starts at row 1, so a count of 1 means no record has arrived. The identity is taken
    // from the record, not from the edits.
    if (m_customer->GetRowCount() > 1) {
        change.AddField("idtype", CellValue(*m_customer, 1, "idtype"));
        change.AddField("idno", CellValue(*m_customer, 1, "idno"));
    }
    change.AddField("telno", telephone);
    change.AddField("postid", postcode);
    change.AddField("email", email);
    change.AddField("addr", FieldText(kAddress));
    change.EndRow();
    // The button waits for the answer, so no change is ever outstanding here.
    if (m_changeId != 0)
        Manager()->CancelRequest(&m_changeId);
    m_changeId = 0;
    (void)SendTableRequest(&change, &m_changeId, account, GetSafeHwnd());
    // Has to follow the send, since the hold goes by the id of the request just sent.
    HoldUntilAnswered(kSubmit, m_changeId);
}

bool CModifyCustInfoView::OnOwnEvent(const TradeEventRecord& record)
{
    // The test for zero comes first so that an event with id 0 is not taken for the change when
    // none is out.
    if (m_changeId == 0 || record.requestId != m_changeId)
        return false;
    // The request is over whatever its outcome. Clearing the id before the message box keeps a
    // Close during the box from cancelling it again.
    m_changeId = 0;
    if (record.event == KyvernEventTimeout) {
        (void)plat::MessageBox(GetSafeHwnd(), kTimeoutText, "信息", MB_OK);
        return true;
    }
    if (record.event != KyvernEventAnswer || record.functionCode != RequestKindTextTable || record.data == nullptr)
        return false;
    CTextTable answer;
    std::string function;
    if (!Manager()->ParseAnswer(record.data, &function, &answer, FALSE) || function != "410320")
        return false;
    // The counter's message is the first cell of the first data row; without one, only the closing
    // punctuation is shown.
    const char* first = answer.GetRowCount() > 1 ? answer.GetValueAt(1, 0) : nullptr;
    Tip(std::string(first != nullptr ? first : "") + "。 \r\n");
    return true;
}
