#include "Business/Corvana/Session/CCorvanaObject.h"

#include "Business/Corvana/Session/CentralLog.h"
#include "Business/Corvana/Session/ITradeViewLink.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITrade2ZeltClientManager2.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Folders.h"
#include "Platform/Widgets/Fonts.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"

#include <QFont>

#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

namespace {

constexpr int kEvents[] = {HostEventMainFrameCreated, 0};
// The host hands its program folder in a buffer of this size.
constexpr int kAppDirBytes = 260;
// The two fonts' heights in pixels at 96 dpi.
constexpr int kSmallFontPixels = 12;
constexpr int kNormalFontPixels = 14;

CCorvanaObject* g_object = nullptr;

// Login answer records from their bytes; empty when fewer bytes than count records are given.
std::vector<SKyvernAccountRecord> DecodeAccountRecords(std::span<const BYTE> bytes, std::size_t count)
{
    if (count == 0 || bytes.size() / kAccountRecordSize < count)
        return {};
    std::vector<SKyvernAccountRecord> records(count);
    for (std::size_t i = 0; i < count; ++i)
        (void)ReadAccountRecord(bytes.subspan(i * kAccountRecordSize, kAccountRecordSize), records[i]);
    return records;
}

std::unique_ptr<QFont> SongFont(int pixelsAt96, int dpi)
{
    auto font = std::make_unique<QFont>(plat::SongFontPixels(pixelsAt96 * dpi / 96));
    font->setWeight(QFont::Medium);  // 500
    return font;
}

}  // namespace

CCorvanaObject* CCorvanaObject::Instance()
{
    return g_object;
}

CCorvanaObject::CCorvanaObject() : CCorvanaObject(g_Settings) {}

CCorvanaObject::CCorvanaObject(CSettings& settings)
    : m_settings(settings), m_manager(*this),
      m_sender(m_accounts, m_channels, m_terminal, [this] { return m_tradeView; })
{
    m_channels.SetReleaseObserver([this](IKyvernHelper* channel) { m_sender.ForgetChannel(channel); });
}

CCorvanaObject::~CCorvanaObject()
{
    // The channels go before the sender that the observer tells of them.
    m_channels.SetReleaseObserver(nullptr);
    m_accounts.Clear();
    m_channels.Unbind();
    if (g_object == this)
        g_object = nullptr;
}

void* CCorvanaObject::QueryInterface(int id)
{
    switch (id) {
    case InterfaceId::kPluginObject:
    case InterfaceId::kPlugin: return static_cast<IPlugin*>(this);
    case InterfaceId::kTradeBusiWndManager: return static_cast<ITradeBusiWndManager*>(&m_manager);
    default: return nullptr;
    }
}

const int* CCorvanaObject::GetEventList()
{
    return kEvents;
}

BOOL CCorvanaObject::Initialize(IMainApp* host)
{
    // Without the channel nothing of the session can work; the host then unloads us and
    // finds no manager.
    if (!BindChannelLibrary())
        return FALSE;
    g_object = this;
    m_host = host;
    if (host == nullptr)
        return FALSE;
    void* bridge = nullptr;
    if (!host->FindPluginInterface(InterfaceId::kTrade2ZeltClientManager2Alt, &bridge) || bridge == nullptr) {
        qCWarning(lcCentral) << "no plug-in offers interface" << InterfaceId::kTrade2ZeltClientManager2Alt;
        return FALSE;
    }
    m_stockBridge = static_cast<ITrade2ZeltClientManager2*>(bridge);

    char dir[kAppDirBytes] = {};
    host->GetAppDir(dir, kAppDirBytes);
    m_appDir.assign(dir, ::strnlen(dir, sizeof dir));
    m_settings.Load(m_appDir);
    // Documents are shown by the platform's browser component, which needs no registration:
    // nothing to do, and nothing here ever depended on the outcome.

    m_logFolder = m_appDir + "LOG/";
    std::error_code error;
    std::filesystem::create_directories(m_logFolder, error);

    const int dpi = host->GetDpi();
    m_smallFont = SongFont(kSmallFontPixels, dpi);
    m_normalFont = SongFont(kNormalFontPixels, dpi);
    return TRUE;
}

void CCorvanaObject::OnHostEvent(int event)
{
    if (event == HostEventMainFrameCreated)
        CreateTradeView();
}

void CCorvanaObject::CreateTradeView()
{
    if (m_host == nullptr)
        return;
    if (m_tradeView != nullptr) {
        m_tradeView->BringToTop();
        return;
    }
    // The trading view is built with the trading screen; until then there is no view to make,
    // and every operation that needs one answers as without it.
}

void CCorvanaObject::Uninitialize()
{
    if (!m_userListConfigPath.empty())
        (void)m_settings.SaveUserListLayouts(m_userListConfigPath);
    // wired with the notice pop-ups: destroy the two notice windows.
    m_accounts.Clear();
    // wired with the business-window registry: close every registered window, free the
    // dictionaries and the business-flag names.
    UnbindChannelLibrary();
    if (g_object == this)
        g_object = nullptr;
    delete this;
}

HWND CCorvanaObject::TradeViewWindow() const
{
    return m_tradeView != nullptr ? m_tradeView->GetHwnd() : kNullHwnd;
}

bool CCorvanaObject::AddLoginAccount(std::span<const SKyvernAccountRecord> records)
{
    return AddAccountOfLogin(records).outcome != CAccountList::AddOutcome::Failed;
}

CAccountList::SAdded CCorvanaObject::AddAccountOfLogin(std::span<const SKyvernAccountRecord> records)
{
    const CAccountList::SAdded added = m_accounts.Add(m_loginParam, records);
    if (added.outcome != CAccountList::AddOutcome::Failed)
        if (const HWND view = TradeViewWindow(); view != kNullHwnd)
            (void)plat::PostMessage(view, kAccountsChangedMessage, 0, 0);
    return added;
}

bool CCorvanaObject::AddLoginAccountBlock(std::span<const BYTE> block)
{
    constexpr std::size_t kCountOffset = 4;
    constexpr std::size_t kRecordsOffset = 8;
    if (block.size() < kRecordsOffset)
        return false;
    const std::size_t count = le::Get32(block.data() + kCountOffset);
    const auto records = block.subspan(kRecordsOffset);
    if (records.size() / kAccountRecordSize < count)
        return false;
    return AddLoginAccount(DecodeAccountRecords(records, count));
}

void CCorvanaObject::MergeShareholderList(const CTextTable* answer)
{
    if (answer != nullptr)
        (void)m_accounts.MergeShareholderList(*answer);
}

void CCorvanaObject::SetCurrAccSel(int index)
{
    if (!m_accounts.SetCurrent(index))
        return;
    const SAccountInfo* account = m_accounts.Current();
    if (account->RecordCount() < 1 || m_tradeView == nullptr)
        return;
    const auto fund = static_cast<std::uint64_t>(account->FundAccount(0));
    m_tradeView->SetZeltClientFundId(static_cast<DWORD>(fund), static_cast<DWORD>(fund >> 32));
    // wired with the logs: the fund-account change log takes
    // "CCorvanaObject::SetCurrAccSel() <fund account>" and the account.
}

void CCorvanaObject::UpdateCurrentAccountCredentials(const char* custCert, const char* password)
{
    m_accounts.UpdateCurrentCredentials(custCert, password);
}

bool CCorvanaObject::BindChannelLibrary()
{
    return m_channels.Bind(plat::ProgramFolder());
}

void CCorvanaObject::UnbindChannelLibrary()
{
    ReleaseChannels();
    m_channels.Unbind();
}

BOOL CCorvanaObject::IsCurrentAccountLoggedIn() const
{
    IKyvernHelper* channel = GetCurrentChannel();
    return channel != nullptr && channel->IsLoggedIn() ? TRUE : FALSE;
}

void CCorvanaObject::ReleaseChannels()
{
    m_accounts.Clear();
    m_channels.ReleaseAll();
}

std::optional<SAdoptedLogin> CCorvanaObject::AdoptLoggedInChannel(IKyvernHelper* channel, const char* records,
                                                                  int count)
{
    if (channel == nullptr || records == nullptr || count < 1)
        return std::nullopt;
    const auto bytes =
        std::span(reinterpret_cast<const BYTE*>(records), static_cast<std::size_t>(count) * kAccountRecordSize);
    const std::vector<SKyvernAccountRecord> decoded = DecodeAccountRecords(bytes, static_cast<std::size_t>(count));

    SAdoptedLogin adopted;
    adopted.fundAccount = decoded.front().fundAccount;
    adopted.channel = channel;
    m_channels.Store(adopted.fundAccount, channel);
    if (const BYTE* info = channel->GetTerminalInfo())
        m_terminal.TakeFromChannel(std::span<const BYTE, kTerminalInfoSize>(info, kTerminalInfoSize),
                                   g_strLoginVersion);
    adopted.previousAccountIndex = m_accounts.CurrentIndex();
    adopted.accountIndex = AddAccountOfLogin(decoded).index;
    return adopted;
}

void CCorvanaObject::UndoAdoptedLogin(const SAdoptedLogin& adopted)
{
    m_channels.Remove(adopted.fundAccount, adopted.channel);
    if (m_channels.Pending() == adopted.channel)
        m_channels.ClearPending();
    if (adopted.accountIndex >= 0)
        m_accounts.RemoveLogin(adopted.accountIndex, adopted.previousAccountIndex);
}
