/*
 * Drives one form for two password changes. OnSubmit picks the path by the chosen kind; each path
 * checks the entries locally and calls SendChange, which has the request id written to m_tradingId
 * or m_fundId. A nonzero id means a change is under way. The outcome comes back as
 * WM_KYVERN_EVENT, and OnTradeEvent and OnAnswer match it to a path by those ids, release the id
 * and, for a trading password, use the copy held in m_buffers before wiping it. Create has to
 * build the form first; the methods that can run earlier test m_kind or m_current for null.
 */
#include "Business/Sablet/Password/CModifyPasswordView.h"

#include "Business/Sablet/Password/PasswordRules.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/DialogUnits.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Common/Utility/SecretText.h"
#include "Common/Utility/SecureWipe.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <new>

namespace {

constexpr const char* kErrorCaption = "错误";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kInfoCaption = "信息";
constexpr int kConditionalOrderProduct = 3;
constexpr int kUserInfoRequest = 6105;

struct SKindTexts {
    const char* name;
    const char* current;
    const char* fresh;
    const char* confirm;
};
// Indexed by the combo box position: 0 is the trading password, 1 the fund password. BuildForm
// fills the box from this array, and OnKindChanged and OnSubmit rely on the same order, so
// reordering the rows would send the wrong request.
constexpr std::array<SKindTexts, 2> kKinds = {{
    {"交易密码", "当前交易密码：", "新交易密码：", "确认新交易密码："},
    {"资金密码", "当前资金密码：", "新资金密码：", "确认新资金密码："},
}};

// Overwrites the characters in place and leaves the length as it is. A plain clear() would only
// reset the length and leave the password in memory.
void WipeBytes(std::string& text)
{
    SecureWipe(text.data(), text.size());
}

}  // namespace

CModifyPasswordView::CModifyPasswordView()
{
    OnMessage(::WM_KYVERN_EVENT,
              [this](WPARAM w, LPARAM) { return OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w)); });
    // What was typed belongs to the previous account, so a switch empties the form. The request
    // ids are not touched: a change already sent still gets its answer.
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        ResetInput();
        return LRESULT{0};
    });
}

CModifyPasswordView::~CModifyPasswordView()
{
    WipeBuffers();
}

// The casts matter: with two base classes the ITradeBusiWnd part and the CWnd part can lie at
// different addresses, and a void pointer cannot be adjusted later. The caller has to cast back to
// exactly the type that belongs to the id.
void* CModifyPasswordView::QueryInterface(int id)
{
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

// Refuses a second call while the window exists, so BuildForm runs once per window and the control
// pointers are not replaced under live connections.
BOOL CModifyPasswordView::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(nullptr, parent))
        return FALSE;
    BuildForm();
    GetWidget()->show();
    return TRUE;
}

void CModifyPasswordView::BuildForm()
{
    QWidget* view = GetWidget();
    const SDialogBaseUnits base = SongDialogBaseUnits(PluginDpi());
    const auto place = [&](QWidget* control, int id, QRect units) {
        control->setGeometry(MapDialogRect(units, base));
        AddControl(id, control);
    };
    m_hint = new QLabel("你最多可以设置8位新密码，建议使用6位新密码，只允许输入0~9、a-z、A-Z", view);
    m_hint->setStyleSheet("color: rgb(255, 0, 0);");
    place(m_hint, kHint, {16, 16, 289, 14});
    // A caption one template line high is lower than a line of the font it is drawn in: it
    // takes a whole line, centred where the template puts it.
    const auto placeCaption = [&](QLabel* label, QRect units) {
        QRect rect = MapDialogRect(units, base);
        // For a line height of 16 and a rectangle 13 high, grow is 3: the top moves up by 1 and
        // the bottom down by 2, which gives the full 16. Taking the rest as grow - grow / 2 keeps
        // odd differences from losing a pixel.
        const int grow = label->fontMetrics().height() - rect.height();
        if (grow > 0)
            rect.adjust(0, -grow / 2, 0, grow - grow / 2);
        label->setGeometry(rect);
    };
    auto* kindLabel = new QLabel("选择交易类型：", view);
    placeCaption(kindLabel, {23, 40, 62, 8});
    m_currentLabel = new QLabel(view);
    placeCaption(m_currentLabel, {23, 58, 57, 8});
    AddControl(kCurrentLabel, m_currentLabel);
    m_newLabel = new QLabel(view);
    placeCaption(m_newLabel, {32, 76, 51, 8});
    AddControl(kNewLabel, m_newLabel);
    m_confirmLabel = new QLabel(view);
    placeCaption(m_confirmLabel, {16, 94, 69, 8});
    AddControl(kConfirmLabel, m_confirmLabel);
    m_kind = new QComboBox(view);
    place(m_kind, kKind, {91, 36, 102, 12});
    const auto edit = [&](int id, QRect units) {
        auto* field = new QLineEdit(view);
        field->setEchoMode(QLineEdit::Password);
        place(field, id, units);
        return field;
    };
    m_current = edit(kCurrent, {90, 56, 102, 12});
    m_new = edit(kNew, {90, 72, 102, 12});
    m_confirm = edit(kConfirm, {90, 93, 102, 12});
    m_submit = new QPushButton("确定修改", view);
    place(m_submit, kSubmit, {76, 121, 50, 14});
    QWidget::setTabOrder(m_kind, m_current);
    QWidget::setTabOrder(m_current, m_new);
    QWidget::setTabOrder(m_new, m_confirm);
    QWidget::setTabOrder(m_confirm, m_submit);

    for (const SKindTexts& kind : kKinds)
        m_kind->addItem(QString::fromUtf8(kind.name));
    m_kind->setCurrentIndex(0);
    // The signal is connected only below, so the labels get their first texts from this direct
    // call.
    OnKindChanged();

    // With view as the context object these connections end with the widget, so the captured this
    // is not called through them afterwards.
    QObject::connect(m_kind, &QComboBox::currentIndexChanged, view, [this] { OnKindChanged(); });
    QObject::connect(m_submit, &QPushButton::clicked, view, [this] { OnSubmit(); });
    // The current password may be longer than a new one: 12 characters against 8.
    for (const auto& entry : {std::pair{m_current, kCurrentLimit}, {m_new, kNewLimit}, {m_confirm, kNewLimit}}) {
        // Plain variables: clang before 16 refuses a lambda that captures a structured binding.
        QLineEdit* const field = entry.first;
        const int limit = entry.second;
        QObject::connect(field, &QLineEdit::textChanged, view, [this, field, limit] { CheckInput(field, limit); });
    }
}

// An index other than 1, including -1 for no selection, takes the trading texts, so the array
// access stays in range.
void CModifyPasswordView::OnKindChanged()
{
    const SKindTexts& texts = kKinds[m_kind->currentIndex() == 1 ? 1 : 0];
    m_currentLabel->setText(QString::fromUtf8(texts.current));
    m_newLabel->setText(QString::fromUtf8(texts.fresh));
    m_confirmLabel->setText(QString::fromUtf8(texts.confirm));
}

// Runs on every change of the text, typed, pasted or set by code. With a limit of 8, "123456789"
// brings up the box and is cut to "12345678". Empty text passes, so the clear() calls elsewhere
// raise no box.
void CModifyPasswordView::CheckInput(QLineEdit* edit, int limit)
{
    const QString text = edit->text();
    const SPasswordInputFix fix = CheckPasswordInput(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())),
        static_cast<std::size_t>(limit));
    if (fix.message.empty())
        return;
    (void)plat::MessageBox(GetSafeHwnd(), fix.message, kErrorCaption, MB_OK);
    // Setting the text checks it again; the kept part passes.
    edit->setText(text.left(static_cast<qsizetype>(fix.kept)));
    edit->setFocus();
}

void CModifyPasswordView::OnSubmit()
{
    ITradeBusiWndManager* manager = PluginManager();
    if (m_kind == nullptr || manager == nullptr)
        return;
    if (m_kind->currentIndex() == 0)
        ModifyTradePassword(*manager);
    else
        ModifyFundPassword(*manager);
}

void CModifyPasswordView::Refuse(const char* text, QLineEdit* edit)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, kErrorCaption, MB_OK);
    edit->clear();
    edit->setFocus();
}

// Checks both lengths before comparing, so a short entry gets its own message and only that edit
// is emptied. On a mismatch either entry may be the mistyped one, so both are emptied.
bool CModifyPasswordView::AcceptNewEntries(const std::string& fresh, const char* shortNew, const char* shortConfirm)
{
    const SSecretText confirm(Text(m_confirm));
    // size() counts UTF-8 bytes. The digits and Latin letters the edits accept take one byte each,
    // so six bytes are six characters.
    if (fresh.size() < 6) {
        Refuse(shortNew, m_new);
        return false;
    }
    if (confirm.value.size() < 6) {
        Refuse(shortConfirm, m_confirm);
        return false;
    }
    if (fresh != confirm.value) {
        (void)plat::MessageBox(GetSafeHwnd(), "两次输入的新密码不一致，请重新输入！", kErrorCaption, MB_OK);
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return false;
    }
    return true;
}

void CModifyPasswordView::ModifyTradePassword(ITradeBusiWndManager& manager)
{
    // One change at a time: a second one would take the first one's answer.
    if (m_tradingId != 0)
        return;
    const SSecretText current(Text(m_current));
    if (current.value.empty())
        return Refuse("请输入当前密码！", m_current);
    SAccountInfo* account = manager.GetCurrentAccount();
    if (account == nullptr)
        return;
    SSecretText held(account->Password());
    // The request carries only the new password, so the current one is compared here with the one
    // held for the account.
    if (current.value != held.value)
        return Refuse("当前密码不正确！", m_current);
    const SSecretText fresh(Text(m_new));
    if (!AcceptNewEntries(fresh.value, "新交易密码少于6位，请重新输入！", "确认新交易密码少于6位，请重新输入！"))
        return;
    // The question appears only for a simple password. Any reply but Yes drops the change and
    // empties the two new entries, while the current password stays.
    if (IsPasswordTooSimple(fresh.value) &&
        plat::MessageBox(GetSafeHwnd(), "新密码过于简单，或太有规律！\r\n确认要修改吗？点“是”修改，点“否”不改。",
                         kPromptCaption, MB_YESNO) != IDYES) {
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return;
    }
    if (account->RecordCount() < 1)
        return;
    // Stored before sending because OnAnswer hands this copy on once the change is confirmed; by
    // then the edits may hold something else.
    m_buffers->newTradingPassword = fresh.value;
    SendChange(manager, TradePasswordRequestText(fresh.value), &m_tradingId);
    // An id still 0 means that no request is under way, so no answer will come to use or wipe the
    // copy.
    if (m_tradingId == 0)
        WipeTradingPassword();
}

// Unlike the trading path, this one compares nothing with a held password: the current fund
// password travels in the request. No copy of the new one is kept for the answer either.
void CModifyPasswordView::ModifyFundPassword(ITradeBusiWndManager& manager)
{
    if (m_fundId != 0)
        return;
    const SSecretText current(Text(m_current));
    if (current.value.empty())
        return Refuse("当输入当前密码！", m_current);
    const SSecretText fresh(Text(m_new));
    if (!AcceptNewEntries(fresh.value, "新资金密码少于6位，请重新输入！", "确认新资金密码少于6位，请重新输入！"))
        return;
    SAccountInfo* account = manager.GetCurrentAccount();
    // FundAccount(0) below reads the first record, so there has to be at least one.
    if (account == nullptr || account->RecordCount() < 1)
        return;
    SendChange(manager, FundPasswordRequestText(account->FundAccount(0), current.value, fresh.value), &m_fundId);
}

// Takes the text by value so that it can wipe its own copy. The caller learns of a failure only
// from *slot, which then remains 0.
void CModifyPasswordView::SendChange(ITradeBusiWndManager& manager, std::string text, unsigned* slot)
{
    std::vector<BYTE>& buffer = m_buffers->request;
    // Wiped before the assignment, which may release the old storage without overwriting it.
    SecureWipe(buffer.data(), buffer.size());
    try {
        buffer = MakeTextRequestBuffer(text);
    } catch (const std::bad_alloc&) {
        // An empty buffer stands for the failed allocation: nothing is sent, yet the text is still
        // wiped below.
        buffer.clear();
    }
    WipeBytes(text);
    if (!buffer.empty())
        (void)manager.SendRequestDefault(slot, RequestKindTextTable, buffer.data(),
                                         static_cast<unsigned>(buffer.size()), GetSafeHwnd());
    // The channel has its own copy by now.
    SecureWipe(buffer.data(), buffer.size());
}

void CModifyPasswordView::SendUserInfoUpdate(ITradeBusiWndManager& manager)
{
    SAccountInfo* account = manager.GetCurrentAccount();
    if (account == nullptr)
        return;
    PolicyUserInfo& record = m_buffers->userInfo;
    if (BuildAccountPolicyUserInfo(manager, *account, record)) {
        // Nobody waits for this answer: an error is shown as any, a time-out says nothing.
        unsigned id = 0;
        (void)manager.SendRequestDefault(&id, kUserInfoRequest, record.data(), static_cast<unsigned>(record.size()),
                                         GetSafeHwnd());
    }
    // Stands outside the if so that a record whose build failed partway is wiped too.
    SecureWipe(record.data(), record.size());
}

LRESULT CModifyPasswordView::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr)
        return 0;
    if (record->event == KyvernEventAnswer) {
        OnAnswer(*record);
    } else if (record->event == KyvernEventTimeout && record->requestId != 0) {
        // Both ids rest at 0, so without the nonzero test above a time-out with id 0 would match
        // an idle slot. text stays null for requests other than the two changes.
        const char* text = nullptr;
        if (record->requestId == m_tradingId) {
            text = "修改交易密码请求超时！";
            // The id is released before the box opens, since the box runs its own message loop and
            // further events can arrive meanwhile.
            m_tradingId = 0;
            WipeTradingPassword();
        } else if (record->requestId == m_fundId) {
            text = "修改资金密码请求超时！";
            m_fundId = 0;
        }
        if (text != nullptr)
            (void)plat::MessageBox(GetSafeHwnd(), text, kInfoCaption, MB_OK);
    }
    return 0;
}

// Handles error texts and change results addressed to this window. An error text that belongs to
// neither change is still shown, only without the introductory sentence.
void CModifyPasswordView::OnAnswer(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (record.window != GetSafeHwnd() || manager == nullptr)
        return;
    // An id of 0 must not match, because it also marks a slot with no request.
    const bool trading = record.requestId != 0 && record.requestId == m_tradingId;
    const bool fund = record.requestId != 0 && record.requestId == m_fundId;
    if (record.functionCode == RequestKindErrorText) {
        if (record.data == nullptr)
            return;
        std::string text;
        if (trading) {
            text = "修改交易密码请求已提交，证券系统返回的原因：\r\n";
            m_tradingId = 0;
            WipeTradingPassword();
        } else if (fund) {
            text = "修改资金密码请求已提交，证券系统返回的原因：\r\n";
            m_fundId = 0;
        }
        text += ErrorReasonText(record);
        (void)plat::MessageBox(GetSafeHwnd(), text, kPromptCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (record.functionCode != RequestKindTextTable || (!trading && !fund))
        return;
    CTextTable table(10);
    std::string function;
    // The function code in the answer has to fit the kind whose id matched; the id is released
    // only after that.
    if (!manager->ParseAnswer(record.data, &function, &table, FALSE) ||
        !plat::EqualsNoCase(function, trading ? "410302" : "410303"))
        return;
    if (trading)
        m_tradingId = 0;
    else
        m_fundId = 0;
    // The values are read from row 1, so at least two rows are needed. With fewer, the id is
    // released but the held credentials stay and no message appears.
    if (table.GetRowCount() > 1) {
        if (trading) {
            const char* cert = table.GetValue(1, "custcert");
            // Comes before SendUserInfoUpdate, which works from the current account, and before
            // the wipe at the end, which destroys the copy passed here.
            manager->UpdateCurrentAccountCredentials(cert != nullptr ? cert : "",
                                                     m_buffers->newTradingPassword.c_str());
            if (manager->GetProductId() == kConditionalOrderProduct)
                SendUserInfoUpdate(*manager);
        }
        const char* message = table.GetValue(1, "msgok");
        (void)plat::MessageBox(GetSafeHwnd(), message != nullptr ? message : "", kPromptCaption,
                               MB_OK | MB_ICONINFORMATION);
        // A changed password is not left standing in the form.
        if (m_current != nullptr) {
            m_confirm->clear();
            m_new->clear();
            m_current->clear();
        }
    }
    // Reached with or without a result row, so the copy does not outlive the answer.
    if (trading)
        WipeTradingPassword();
}

void CModifyPasswordView::ResetInput()
{
    if (m_kind == nullptr)
        return;
    m_kind->setCurrentIndex(0);
    // Setting the index signals only an actual change, so the labels are set directly as well.
    OnKindChanged();
    m_confirm->clear();
    m_new->clear();
    m_current->clear();
}

// Ignores everything but the four navigation keys, and also those until the form exists, since the
// array below would hold null pointers.
BOOL CModifyPasswordView::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || m_kind == nullptr)
        return TRUE;
    const WPARAM key = msg->wParam;
    if (key != VK_RETURN && key != VK_TAB && key != VK_DOWN && key != VK_UP)
        return TRUE;
    const std::array<QWidget*, 5> order = {m_kind, m_current, m_new, m_confirm, m_submit};
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    // The focus can sit on a child widget inside one of the controls, so ancestors count as well.
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        if (focus != nullptr && (order[i] == focus || order[i]->isAncestorOf(focus)))
            at = i;
    if (at < 0) {
        m_kind->setFocus();
        return TRUE;
    }
    if (key == VK_RETURN && order[at] == m_confirm) {
        OnSubmit();
        return TRUE;
    }
    const int count = static_cast<int>(order.size());
    // Wraps at both ends of the five controls: Up from 0 gives (0 + 4) % 5 = 4, and Tab from 4
    // gives 5 % 5 = 0. Adding count - 1 avoids a negative remainder.
    const int next = key == VK_UP ? (at + count - 1) % count : (at + 1) % count;
    order[next]->setFocus();
    return TRUE;
}

// Cancels open requests while the window they report to still exists, then wipes, destroys the
// window and deletes the object. The object has to come from new, and the caller must not use it
// afterwards.
void CModifyPasswordView::Close()
{
    if (ITradeBusiWndManager* manager = PluginManager()) {
        for (unsigned* id : {&m_tradingId, &m_fundId})
            if (*id != 0) {
                manager->CancelRequest(id);
                *id = 0;
            }
    }
    WipeBuffers();
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

void CModifyPasswordView::WipeTradingPassword()
{
    WipeBytes(m_buffers->newTradingPassword);
}

// Called from Close and from the destructor, so a view deleted without Close is wiped too. Another
// holder can keep the shared buffers alive, so releasing m_buffers alone would not remove their
// contents.
void CModifyPasswordView::WipeBuffers()
{
    WipeTradingPassword();
    SecureWipe(m_buffers->request.data(), m_buffers->request.size());
    SecureWipe(m_buffers->userInfo.data(), m_buffers->userInfo.size());
}

std::string CModifyPasswordView::Text(const QLineEdit* edit) const
{
    return edit->text().toStdString();
}
