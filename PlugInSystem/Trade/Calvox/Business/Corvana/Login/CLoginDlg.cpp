// The login dialog: its window, controls, the user's choices and the smaller behaviours. The
// connect, picture, login and answer steps are in CLoginDlgSteps.cpp.
#include "Business/Corvana/Login/CLoginDlg.h"

#include "Business/Corvana/Login/CComunicationSetDlg.h"
#include "Business/Corvana/Login/CLoginDlgView.h"
#include "Business/Corvana/Login/CVerifyPicture.h"
#include "Business/Corvana/Login/ILoginDlgBackend.h"
#include "Business/Corvana/Login/LoginAccountTypes.h"
#include "Business/Corvana/Login/LoginArtwork.h"
#include "Business/Corvana/Login/LoginChoices.h"
#include "Business/Corvana/Login/LoginDlgLayout.h"
#include "Business/Corvana/Login/LoginHelpMenu.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Login/LoginUpdater.h"
#include "Common/Controls/CBitmapBtn.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CPwdCombobox.h"
#include "Common/Controls/CSoftKeyBoardWnd.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/PasswordCharacter.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Common/Utility/SecureWipe.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/Fonts.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

int g_bLoginDialogOpen = 0;

namespace {

// "宋体" at 12 and 14 design pixels; the heading as heavy as the face allows.
constexpr int kNormalFontPixels = 12;
constexpr int kHeadingFontPixels = 14;
constexpr int kNormalFontWeight = 500;
// The code the user types is at most this long (the login record's field).
constexpr int kCodeMaxLength = 10;

QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An editable combo's selection as the user sees it: a text typed over the picked entry leaves
// no entry picked.
int ComboSelection(const QComboBox* combo)
{
    if (combo == nullptr)
        return -1;
    const int index = combo->currentIndex();
    return index >= 0 && combo->itemText(index) == combo->currentText() ? index : -1;
}

QComboBox* MakeCombo(QWidget* parent, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

}  // namespace

// Tab and Enter walk from the account to the password to the code, where Enter logs in; a
// click outside the password field puts its soft keyboard away.
class CLoginDlg::KeyWalk final : public QObject {
public:
    explicit KeyWalk(CLoginDlg& dialog) : m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return OnKey(static_cast<QKeyEvent*>(event)->key());
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnLeftRelease(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return QObject::eventFilter(watched, event);
    }

private:
    bool OnKey(int key)
    {
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if ((key != Qt::Key_Tab && !enter) || m_dialog.m_password == nullptr || m_dialog.m_account == nullptr)
            return false;
        QWidget* focus = QApplication::focusWidget();
        QComboBox* account = m_dialog.m_account;
        QLineEdit* code = m_dialog.m_code;
        if (focus != nullptr && (focus == account || focus == account->lineEdit())) {
            m_dialog.m_password->SetFocusSelectAll();
        } else if (focus != nullptr && (focus == m_dialog.m_password || focus == m_dialog.m_password->GetEdit())) {
            code->setFocus(Qt::TabFocusReason);
            code->selectAll();
            code->end(true);
            code->home(true);
        } else if (focus != nullptr && focus == code) {
            // After this key has been handled: the login may show a box of its own.
            if (enter)
                m_dialog.CallLater([dialog = &m_dialog] { dialog->OnOK(); });
        } else {
            account->setFocus(Qt::TabFocusReason);
        }
        return true;
    }

    void OnLeftRelease(const QPoint& globalAt)
    {
        CPasswordEdit* password = m_dialog.m_password;
        // A click on the field itself (its keyboard icon) opens or closes the keyboard there;
        // the release also reaches the dialog, which must not take the keyboard away again.
        if (password == nullptr || password->rect().contains(password->mapFromGlobal(globalAt)))
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus != password && focus != password->GetEdit() && focus != password->GetSoftKeyBoard())
            password->HideSoftKeyBoard();
    }

    CLoginDlg& m_dialog;
};

CLoginDlg::CLoginDlg(ILoginDlgBackend& backend, CWnd* parent)
    : CDialog(parent), m_backend(backend), m_dpi(backend.Dpi() > 0 ? backend.Dpi() : 96)
{
    m_normalFont = std::make_unique<QFont>(plat::SongFontPixels(ScaleByDpi(kNormalFontPixels, m_dpi)));
    m_normalFont->setWeight(static_cast<QFont::Weight>(kNormalFontWeight));
    m_headingFont = std::make_unique<QFont>(plat::SongFontPixels(ScaleByDpi(kHeadingFontPixels, m_dpi)));
    m_headingFont->setWeight(QFont::Black);
    g_bLoginDialogOpen = 1;

    OnMessage(WM_LOGIN_FINISHED, [this](WPARAM, LPARAM) {
        OnLoginFinished();
        return LRESULT{0};
    });
    OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) {
        return OnKyvernEvent(reinterpret_cast<const TradeEventRecord*>(wParam));
    });
    OnMessage(WM_COMMERROR_MESSAGE, [this](WPARAM wParam, LPARAM lParam) {
        OnLoginFailure(wParam, reinterpret_cast<const char*>(lParam));
        return LRESULT{0};
    });
    OnMessage(WM_NARL_NOTIFY_DOWNLOAD_COMPLETE, [this](WPARAM, LPARAM) {
        OnUpdateDownloaded();
        return LRESULT{0};
    });
    OnMessage(kFetchDoneMessage, [this](WPARAM fetch, LPARAM) {
        OnWorkerFetchDone(fetch);
        return LRESULT{0};
    });
}

CLoginDlg::~CLoginDlg()
{
    DestroyWindow();
    // A worker of a dialog that never had a window has nothing to abort, but is joined here.
    m_worker.Join();
    g_bLoginDialogOpen = 0;
}

void CLoginDlg::SetAccountText(std::int64_t fundAccount)
{
    if (fundAccount > 0)
        m_accountText = std::to_string(fundAccount);
}

void CLoginDlg::SetStatusText(const char* text)
{
    if (text != nullptr && m_view != nullptr)
        m_view->SetStatus(QString::fromUtf8(text));
}

std::string CLoginDlg::StatusText() const
{
    return m_view != nullptr ? m_view->Status().toStdString() : std::string();
}

bool CLoginDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    const SLoginDlgLayout layout = LayOutLoginDlg(m_dpi);
    // The dialog draws its own title band and close button, in a rounded outline.
    widget->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    widget->setFont(*m_normalFont);
    widget->setFixedSize(layout.client);
    QPainterPath outline;
    const qreal radius = layout.cornerDiameter / 2.0;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(layout.client)), radius, radius);
    widget->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    SetWindowText(g_strLoginNameVersion);

    m_view = new CLoginDlgView(widget, layout, *m_normalFont, *m_headingFont);
    m_view->SetTitle(QString::fromStdString(g_strLoginNameVersion));
    m_view->SetCloseHandler([this] { OnCancel(); });
    m_view->AddLabel(Q("账号类型："), layout.accountType);
    m_view->AddLabel(Q("资金账号："), layout.account);
    m_view->AddLabel(Q("交易密码："), layout.password);
    m_view->AddLabel(Q("安全方式："), layout.safetyMode);
    m_view->AddLabel(Q("验证码："), layout.code);
    m_view->AddBoxLabel(Q("保护账号"), layout.protect);
    m_view->AddBoxLabel(Q("记住账号"), layout.remember);

    BuildControls(layout);
    LoadChoices();

    // The dialog's own controls and their inner edits; not the lists the combos open, where
    // Enter picks an entry.
    m_keyWalk = std::make_unique<KeyWalk>(*this);
    QList<QWidget*> walked = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    walked.push_back(m_accountType->lineEdit());
    walked.push_back(m_account->lineEdit());
    walked.push_back(m_password->GetEdit());
    walked.push_back(widget);
    for (QWidget* control : walked)
        control->installEventFilter(m_keyWalk.get());

    CentreDialog(widget, WidgetOf(GetOwner()));
    StartUpdater();
    return true;
}

void CLoginDlg::BuildControls(const SLoginDlgLayout& layout)
{
    QWidget* widget = GetWidget();
    auto place = [this](int id, QWidget* control, const QRect& rect) {
        control->setGeometry(rect);
        AddControl(id, control);
    };

    m_accountType = MakeCombo(widget, true);
    place(kAccountTypeId, m_accountType, layout.accountType);
    m_tradeKind = MakeCombo(widget, true);
    for (const char* text : kLoginTradeKinds)
        m_tradeKind->addItem(Q(text));
    m_tradeKind->setEnabled(false);
    place(kTradeKindId, m_tradeKind, layout.tradeKind);

    m_account = new CPwdCombobox(widget);
    place(kAccountId, m_account, layout.account);
    m_protect = new QCheckBox(widget);
    place(kProtectId, m_protect, layout.protect);

    // The password is typed into the password field; the edit under it only holds its place.
    auto* holder = new QLineEdit(widget);
    holder->setVisible(false);
    place(kPasswordHolderId, holder, layout.password);
    m_password = new CPasswordEdit(widget, m_dpi);
    m_password->GetEdit()->setMaxLength(30);
    place(kPasswordId, m_password, layout.password);
    m_remember = new QCheckBox(widget);
    place(kRememberId, m_remember, layout.remember);

    m_safetyMode = MakeCombo(widget, true);
    for (const char* text : kLoginSafetyModes)
        m_safetyMode->addItem(Q(text));
    m_safetyMode->setEnabled(false);
    place(kSafetyModeId, m_safetyMode, layout.safetyMode);

    m_code = new QLineEdit(widget);
    m_code->setMaxLength(kCodeMaxLength);
    place(kCodeId, m_code, layout.code);
    m_picture = new CVerifyPicture(widget);
    m_picture->setToolTip(Q("看不清？点击换一张"));
    place(kPictureId, m_picture, layout.picture);

    struct SButton {
        int id;
        const char* text;
        QRect rect;
        QSize image;
    };
    for (const SButton& b : {SButton{IDOK, "确定", layout.ok, kLoginButtonImageSize},
                             SButton{IDCANCEL, "取消", layout.cancel, kLoginButtonImageSize},
                             SButton{kCommSettingsId, "通信设置", layout.commSettings, kLoginButtonImageSize},
                             SButton{kHelpId, "帮助", layout.help, kLoginHelpImageSize}}) {
        auto* button = new CBitmapBtn(widget, m_dpi);
        button->setText(Q(b.text));
        button->SetButtonBitmap(0, LoginButtonStrip(b.image), m_normalFont.get());
        button->setFocusPolicy(b.id == IDCANCEL || b.id == IDOK ? Qt::StrongFocus : Qt::NoFocus);
        place(b.id, button, b.rect);
    }
    // The fields take the focus in the order the user fills them.
    QWidget::setTabOrder(m_accountType, m_account);
    QWidget::setTabOrder(m_account, m_password);
    QWidget::setTabOrder(m_password, m_code);

    OnClicked(kProtectId, [this] { ApplyProtect(); });
    OnClicked(kHelpId, [this] { ShowHelpMenu(); });
    OnClicked(kCommSettingsId, [this] { OpenCommunicationSettings(); });
    // A click on the picture asks for a new one.
    OnNotice(kPictureId, STN_CLICKED, [this] { Connect(); });
}

void CLoginDlg::LoadChoices()
{
    CSettings& settings = m_backend.Settings();
    const SLoginItem& item = settings.LoginItem();

    m_accountType->clear();
    for (const SLoginAccountType& type : kLoginAccountTypes)
        m_accountType->addItem(Q(type.text), QVariant(static_cast<int>(type.typeCharacter)));
    const auto typeCount = static_cast<std::int32_t>(kLoginAccountTypes.size());
    m_accountType->setCurrentIndex(item.nAccountType >= 0 && item.nAccountType < typeCount ? item.nAccountType : -1);

    if (m_tradeKind->count() > 0)
        m_tradeKind->setCurrentIndex(settings.ProductId() == kMarginProductId ? 1 : 0);

    m_protect->setChecked(item.bProtectAccount != 0);
    m_remember->setChecked(item.bRememberAccount != 0);

    QComboBox* account = m_account;
    account->setEditText(QString::fromStdString(m_accountText));
    if (item.bRememberAccount != 0) {
        const std::vector<std::string>& accounts = settings.FundIds();
        account->clear();
        for (const std::string& entry : accounts)
            account->addItem(QString::fromStdString(entry));
        if (!accounts.empty())
            account->setCurrentIndex(item.nFundIdIndex >= 0 && item.nFundIdIndex < account->count() ? item.nFundIdIndex
                                                                                                    : -1);
        // A proposed account wins over the remembered one; one that is not in the list is kept
        // as typed rather than lost.
        if (!m_accountText.empty()) {
            const int entry = FindAccountEntry(accounts, m_accountText);
            if (entry >= 0)
                account->setCurrentIndex(entry);
            else
                account->setEditText(QString::fromStdString(m_accountText));
        }
    }

    const auto modeCount = static_cast<std::int32_t>(kLoginSafetyModes.size());
    m_safetyMode->setCurrentIndex(item.nSecurityMode >= 0 && item.nSecurityMode < modeCount ? item.nSecurityMode : -1);
    ApplyProtect();
}

void CLoginDlg::StartUpdater()
{
    const SUpdaterStart start =
        LoginUpdaterStart(m_backend.AppDir(), m_backend.Settings().GetUpdaterExeName(), GetSafeHwnd());
    (void)StartLoginUpdater(start, PlatformProgramLauncher());
}

void CLoginDlg::OnOK()
{
    // The login under way ends with its own message; a second OK meanwhile starts nothing.
    if (m_loggingIn || m_backend.Settings().ServerSettingsFault())
        return;
    const std::optional<SVerifyCodeRecord> record = m_backend.VerificationRecord();
    if (!record) {
        (void)plat::MessageBox(GetSafeHwnd(), "未获取到验证码，不能登录！", "登录", MB_OK);
        return;
    }
    m_accountText = m_account->currentText().toStdString();
    const std::string code = m_code->text().toStdString();
    if (code.empty()) {
        (void)plat::MessageBox(GetSafeHwnd(), "请输入验证码！", "登录", MB_OK);
        return;
    }
    if (m_tradeKind->count() > 0)
        m_tradeKindIndex = m_tradeKind->currentIndex();
    m_backend.SetLoginTypeIndex(m_tradeKindIndex);

    SLoginFields fields;
    fields.accountTypeIndex = ComboSelection(m_accountType);
    if (fields.accountTypeIndex >= 0)
        fields.typeCharacter = static_cast<char>(m_accountType->itemData(fields.accountTypeIndex).toInt());
    fields.account = m_accountText;
    fields.password = m_password->GetText();
    fields.verificationCode = code;
    fields.verificationId = record->Id();
    const std::optional<SLoginParam> param = MakeLoginParam(fields);
    SecureWipe(fields.password.data(), fields.password.size());
    if (!param) {
        (void)plat::MessageBox(GetSafeHwnd(), "请选择登录类型", "登录", MB_OK);
        return;
    }
    EnableControls(false);
    m_loggingIn = true;
    const HWND self = GetSafeHwnd();
    m_backend.UserLogin(*param, self);
    if (plat::IsWindow(self))
        m_loggingIn = false;
}

void CLoginDlg::OnCancel()
{
    m_cancelled = 1;
    // Every wait of the login sees the flag (the shareholder list, the downloads); the channel's
    // own wait for the server is ended here.
    m_backend.CancelChannelWait();
    CDialog::OnCancel();
}

void CLoginDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The connect lets messages flow while it waits: it starts once the showing is done.
    if (show != FALSE)
        CallLater([this] { Connect(); });
}

bool CLoginDlg::AreControlsEnabled() const
{
    const QWidget* ok = GetDlgItem(IDOK);
    return ok != nullptr && ok->isEnabled();
}

void CLoginDlg::EnableControls(bool enable)
{
    for (int id : {kAccountTypeId, kProtectId, kAccountId, kRememberId, kPasswordHolderId, kPasswordId, kCodeId,
                   kPictureId, kHelpId, kCommSettingsId, static_cast<int>(IDOK)})
        EnableDlgItem(id, enable);
    // While the fields were disabled the focus fell to Cancel; the user goes on typing the
    // account, not closing the dialog.
    const QWidget* focus = QApplication::focusWidget();
    if (enable && (focus == nullptr || focus == GetDlgItem(IDCANCEL)) && GetWidget()->isActiveWindow())
        m_account->setFocus(Qt::OtherFocusReason);
}

int CLoginDlg::AccountSelection() const
{
    return ComboSelection(m_account);
}

void CLoginDlg::ApplyProtect()
{
    const bool masked = m_protect->isChecked();
    SetStarMasked(m_account->lineEdit(), masked);
    m_account->SetMask(masked);
    m_account->update();
    m_backend.Settings().LoginItem().bProtectAccount = masked ? 1 : 0;
}

void CLoginDlg::ShowHelpMenu()
{
    const QWidget* help = GetDlgItem(kHelpId);
    ShowLoginHelpMenu(help->mapToGlobal(QPoint(0, help->height())), GetWidget());
}

void CLoginDlg::OpenCommunicationSettings()
{
    // Owned by the login dialog: it opens centred over it and stays above it.
    CComunicationSetDlg settings(m_backend.Settings(), m_dpi, this);
    if (settings.DoModal() != IDOK)
        return;
    // The new server and proxy are used at once, with a new picture.
    m_lastFetchTick = 0;
    Connect();
}

void CLoginDlg::SaveChoices()
{
    CSettings& settings = m_backend.Settings();
    SLoginItem& item = settings.LoginItem();
    item.nAccountType = ComboSelection(m_accountType);
    m_backend.SetLoginTypeIndex(m_tradeKindIndex);
    item.bProtectAccount = m_protect->isChecked() ? 1 : 0;
    item.bRememberAccount = m_remember->isChecked() ? 1 : 0;
    const std::string account = m_account->currentText().toStdString();
    item.nFundIdIndex = RememberAccount(settings.FundIds(), account, AccountSelection());
    item.nSecurityMode = m_safetyMode->currentIndex();
    // Login.dat keeps the account list only while the remember box is checked.
    settings.SaveLoginFile();
}

void CLoginDlg::OnDestroy()
{
    m_fetchStartTick = 0;
    KillTimer(kFetchWatchdogTimer);
    // The worker leaves its fetch within one poll once told to stop, and never waits for this
    // thread, so the join ends.
    if (m_worker.IsRunning())
        m_backend.AbortVerificationFetch();
    m_worker.Join();
    if (m_password != nullptr)
        m_password->HideSoftKeyBoard();
    m_view = nullptr;
    m_accountType = m_tradeKind = m_safetyMode = nullptr;
    m_account = nullptr;
    m_protect = m_remember = nullptr;
    m_password = nullptr;
    m_code = nullptr;
    m_picture = nullptr;
    g_bLoginDialogOpen = 0;
    CDialog::OnDestroy();
}
