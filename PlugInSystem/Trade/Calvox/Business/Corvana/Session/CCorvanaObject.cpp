/*
 * Holds the trading plug-in's session together: accounts, channels, request sender, clock,
 * downloads, answer router and pop-ups are its members, joined by callbacks that look up the host
 * and the trading view when they are called. Initialize binds the channel library, finds the
 * client bridge and loads the settings; the host's main-frame event then creates the view. A login
 * comes in through AdoptLoggedInChannel, which files its channel and accounts and can be taken
 * back by UndoAdoptedLogin. The view can be absent at any time, so methods that use it check for
 * null. Uninitialize takes the session down and deletes the object.
 */
#include "Business/Corvana/Session/CCorvanaObject.h"

#include "Business/Corvana/Base/CentralLog.h"
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/Login/CLoginDlg.h"
#include "Business/Corvana/Lookups/RegistryText.h"
#include "Business/Corvana/Notices/CMessageWnd.h"
#include "Business/Corvana/Notices/CUpdateMessageWnd.h"
#include "Business/Corvana/ServerChoice/ChooseFastestServer.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/CZeltLinkWorker.h"
#include "Business/Corvana/TradeView/TitleBarArtwork.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITrade2ZeltClientManager2.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/ZeltTextPacket.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Folders.h"
#include "Platform/Widgets/Fonts.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"

#include <QFont>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The list handed out by GetEventList ends with 0.
constexpr int kEvents[] = {HostEventMainFrameCreated, 0};
// The host hands its program folder in a buffer of this size.
constexpr int kAppDirBytes = 260;
// The two fonts' heights in pixels at 96 dpi.
constexpr int kSmallFontPixels = 12;
constexpr int kNormalFontPixels = 14;
// What a second start of the program leaves for the first: "/selwnd=" and a menu path, in
// this value of the company's registry key.
constexpr const char* kSelWndValue = "arg.selwnd";
constexpr std::string_view kSelWndSwitch = "/selwnd=";

// Set by Initialize and cleared by Uninitialize or the destructor, so Instance returns null
// outside that span.
CCorvanaObject* g_object = nullptr;

// Login answer records from their bytes; empty when fewer bytes than count records are given.
std::vector<SKyvernAccountRecord> DecodeAccountRecords(std::span<const BYTE> bytes, std::size_t count)
{
    // Dividing the size instead of multiplying the count cannot overflow, however large the count
    // is. Spare bytes after the last whole record are allowed and ignored.
    if (count == 0 || bytes.size() / kAccountRecordSize < count)
        return {};
    std::vector<SKyvernAccountRecord> records(count);
    for (std::size_t i = 0; i < count; ++i)
        (void)ReadAccountRecord(bytes.subspan(i * kAccountRecordSize, kAccountRecordSize), records[i]);
    return records;
}

std::unique_ptr<QFont> SongFont(int pixelsAt96, int dpi)
{
    // Scales with integer division: 12 pixels become 18 at 144 dpi, and 14 pixels become 17 at 120
    // dpi, where 17.5 is cut off.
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

// The callbacks capture this and read m_host, m_tradeView and the settings only when called.
// Nothing is set up yet at this point, so a DPI query without a host gives 0 and a window query
// gives null.
CCorvanaObject::CCorvanaObject(CSettings& settings)
    : m_settings(settings), m_timers([this](int id) { return QueryInterface(id); }),
      m_sender(m_accounts, m_channels, m_terminal, [this] { return m_tradeView; }),
      m_columnDialogs([this] { return m_host != nullptr ? m_host->GetDpi() : 0; }),
      m_columns(
          m_settings, [this] { return m_userListConfigPath; }, &m_columnDialogs),
      m_dialogs([this] { return m_host != nullptr ? m_host->GetDpi() : 0; },
                [this] { return m_host != nullptr ? m_host->GetMainHwnd() : kNullHwnd; }),
      m_clock(m_sender, [this] { return ReplyWindow(); }),
      m_logs([this](int* date, int* time) { m_clock.GetServerDateTime(date, time); },
             [this] { return m_settings.GetCapitalFlowInfo()->useTestLog; }),
      m_downloads(m_sender, m_accounts, m_lookups, [this] { return ReplyWindow(); }),
      m_publicFile(
          m_sender, [this] { return ReplyWindow(); }, [this] { return m_host; }),
      m_router(
          m_clock, m_publicFile, m_downloads, [this] { return m_host; }, [this] { return m_replyWnd.GetSafeHwnd(); }),
      m_notices([this] { return m_host != nullptr ? m_host->GetDpi() : 0; }, [this] { return TradeViewWindow(); })
{
    // When a channel is released the sender is told to forget it, so that it does not go on using
    // a pointer to a channel that is gone.
    m_channels.SetReleaseObserver([this](IKyvernHelper* channel) { m_sender.ForgetChannel(channel); });
    // The pop-ups wear the trading screen's caption strip and close button.
    m_notices.SetWindowFactory([this](CNoticePopups::Kind kind) -> std::unique_ptr<INoticeWindow> {
        SNoticeLook look{TitleBarBitmap(kTitleBackgroundBitmap), TitleBarBitmap(kTitleCrossBitmap), NormalFont(),
                         SmallFont(), [this] { return m_host != nullptr ? m_host->GetDpi() : 0; }};
        if (kind == CNoticePopups::Kind::Update)
            return std::make_unique<CUpdateMessageWnd>(std::move(look));
        return std::make_unique<CMessageWnd>(std::move(look));
    });
    // The Beijing check of the send path asks the code table the downloads fill.
    m_sender.SetCodeTableLookup([this](std::string_view key) { return m_downloads.CodeTable().Contains(key); });
}

CCorvanaObject::~CCorvanaObject()
{
    // The channels go before the sender that the observer tells of them.
    m_channels.SetReleaseObserver(nullptr);
    m_accounts.Clear();
    m_channels.Unbind();
    m_replyWnd.DestroyWindow();
    // Only this object's own registration is cleared; Uninitialize has already done so when the
    // deletion comes from there.
    if (g_object == this)
        g_object = nullptr;
}

// Creates the hidden reply window on first use and returns it from then on. Without a trading view
// the result is null even if the window already exists, so new requests get no reply address. The
// router is given the plain handle instead of this method, so that routing a record never creates
// a window.
HWND CCorvanaObject::ReplyWindow()
{
    if (m_tradeView == nullptr)
        return kNullHwnd;
    if (m_replyWnd.GetSafeHwnd() == kNullHwnd && m_replyWnd.CreateMessageWindow()) {
        m_replyWnd.SetWindowText("CorvanaReply");
        // The message carries a pointer to the record in wParam. Whether the router consumed it
        // does not matter here, as nobody else is offered the records of this window.
        m_replyWnd.OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            (void)m_router.Route(reinterpret_cast<const TradeEventRecord*>(wParam));
            return 0;
        });
    }
    return m_replyWnd.GetSafeHwnd();
}

// Each pointer is cast to its interface before it becomes a void*. A base class can lie at a
// different address than the whole object, and the caller casts the void* straight to the
// interface it asked for.
void* CCorvanaObject::QueryInterface(int id)
{
    switch (id) {
    case InterfaceId::kPluginObject:
    case InterfaceId::kPlugin: return static_cast<IPlugin*>(this);
    case InterfaceId::kTradeBusiWndManager: return static_cast<ITradeBusiWndManager*>(&m_manager);
    case InterfaceId::kListColumnSums: return static_cast<IListColumnSums*>(&m_columns);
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
    // From here on a return of FALSE leaves the library bound and g_object set; Uninitialize or
    // the destructor undoes both.
    g_object = this;
    m_host = host;
    if (host == nullptr)
        return FALSE;
    void* bridge = nullptr;
    // Both the return value and the pointer are checked, since m_stockBridge is kept for later
    // use.
    if (!host->FindPluginInterface(InterfaceId::kTrade2ZeltClientManager2Alt, &bridge) || bridge == nullptr) {
        qCWarning(lcCentral) << "no plug-in offers interface" << InterfaceId::kTrade2ZeltClientManager2Alt;
        return FALSE;
    }
    m_stockBridge = static_cast<ITrade2ZeltClientManager2*>(bridge);

    char dir[kAppDirBytes] = {};
    host->GetAppDir(dir, kAppDirBytes);
    // strnlen stops at the end of the buffer, so a folder name that fills all 260 bytes without a
    // terminator is still taken correctly.
    m_appDir.assign(dir, ::strnlen(dir, sizeof dir));
    m_settings.Load(m_appDir);
    // With the automatic server choice on, every look-up of the current server runs the speed
    // test over the server list.
    m_settings.SetServerChooser(&ChooseFastestEndpoint);
    // Documents are shown by the platform's browser component, which needs no registration:
    // nothing to do, and nothing here ever depended on the outcome.

    m_logs.SetUpLogFolder(m_appDir);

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
    // A repeated event brings the existing view to the front; there is at most one registered
    // view.
    if (m_tradeView != nullptr) {
        m_tradeView->BringToTop();
        return;
    }
    // The view forgets itself here when the host destroys it with the frame.
    // The link's session copy is made when the view starts its link, on the UI thread with this
    // object initialised, and goes with the link.
    auto* view = new CTradeView(*this, [this] { return std::make_unique<CZeltLinkWorker>(*this); });
    // Registered before AddView, so that code which runs while the host adds the view already
    // finds it.
    m_tradeView = view;
    (void)m_host->AddView(view, 0);
}

// Takes the session down in order: the list layouts are saved first, while the settings and path
// are still there, then windows, accounts and dictionaries go, and the channel library after them.
// The last statement deletes the object, so it must have been made with new, no member may be
// touched after it, and the caller must drop its pointer.
void CCorvanaObject::Uninitialize()
{
    if (!m_userListConfigPath.empty())
        (void)m_settings.SaveUserListLayouts(m_userListConfigPath);
    m_notices.DestroyAll();
    m_accounts.Clear();
    CloseAllBusinessWnds();
    m_lookups.FreeDictionaries();
    m_lookups.FlagNames().clear();
    UnbindChannelLibrary();
    m_downloads.ClearDownloadList();
    if (g_object == this)
        g_object = nullptr;
    delete this;
}

void CCorvanaObject::ForgetTradeView(ITradeViewLink* view)
{
    // A view that is not the registered one changes nothing, so a late call from an old view
    // cannot unregister its successor.
    if (m_tradeView == view)
        m_tradeView = nullptr;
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
    // Posted, not sent: the view refreshes after this call has returned, when the caller has
    // finished with the login. A failed add posts nothing.
    if (added.outcome != CAccountList::AddOutcome::Failed)
        if (const HWND view = TradeViewWindow(); view != kNullHwnd)
            (void)plat::PostMessage(view, kAccountsChangedMessage, 0, 0);
    return added;
}

// Reads a login block laid out as four bytes that are not looked at, a 32-bit little-endian count
// at offset 4 and the records from offset 8. A block with room for two records that announces
// three is refused as a whole instead of being read in part.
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
    // While an adopted login is in progress its account gets the list, even if another one is
    // selected; otherwise m_loginRecord is negative and the current account gets it.
    if (answer != nullptr)
        (void)m_accounts.MergeShareholderList(*answer, m_loginRecord >= 0 ? m_loginRecord : m_accounts.CurrentIndex());
}

void CCorvanaObject::SetCurrAccSel(int index)
{
    if (!m_accounts.SetCurrent(index))
        return;
    const SAccountInfo* account = m_accounts.Current();
    if (account->RecordCount() < 1 || m_tradeView == nullptr)
        return;
    // The 64-bit fund account travels as two halves, low one first: 5000000000 is 0x12A05F200, so
    // the view gets 0x2A05F200 and 1.
    const auto fund = static_cast<std::uint64_t>(account->FundAccount(0));
    m_tradeView->SetZeltClientFundId(static_cast<DWORD>(fund), static_cast<DWORD>(fund >> 32));
    LogFundIdChange("CCorvanaObject::SetCurrAccSel() " + std::to_string(account->FundAccount(0)), account);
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
    // The channels are released while the library is still bound; unbinding comes last.
    ReleaseChannels();
    m_channels.Unbind();
}

bool CCorvanaObject::IsLoginDialogOpen() const
{
    return g_bLoginDialogOpen != 0;
}

BOOL CCorvanaObject::IsCurrentAccountLoggedIn() const
{
    // No current channel counts as not logged in.
    IKyvernHelper* channel = GetCurrentChannel();
    return channel != nullptr && channel->IsLoggedIn() ? TRUE : FALSE;
}

void CCorvanaObject::ReleaseChannels()
{
    ClearAccounts();
    m_channels.ReleaseAll();
}

std::optional<SAdoptedLogin> CCorvanaObject::AdoptLoggedInChannel(IKyvernHelper* channel, const char* records,
                                                                  int count)
{
    // A count of at least 1 is needed for decoded.front() below. The length of the buffer cannot
    // be checked here: the caller must supply count whole records of kAccountRecordSize bytes.
    if (channel == nullptr || records == nullptr || count < 1)
        return std::nullopt;
    const auto bytes =
        std::span(reinterpret_cast<const BYTE*>(records), static_cast<std::size_t>(count) * kAccountRecordSize);
    const std::vector<SKyvernAccountRecord> decoded = DecodeAccountRecords(bytes, static_cast<std::size_t>(count));

    SAdoptedLogin adopted;
    // The first record's fund account is the key the channel is stored under; UndoAdoptedLogin
    // uses the same key to remove it.
    adopted.fundAccount = decoded.front().fundAccount;
    adopted.channel = channel;
    m_channels.Store(adopted.fundAccount, channel);
    if (const BYTE* info = channel->GetTerminalInfo())
        m_terminal.TakeFromChannel(std::span<const BYTE, kTerminalInfoSize>(info, kTerminalInfoSize),
                                   g_strLoginVersion);
    // Read before the account is added, because it is what UndoAdoptedLogin passes on to
    // RemoveLogin along with the new index.
    adopted.previousAccountIndex = m_accounts.CurrentIndex();
    adopted.accountIndex = AddAccountOfLogin(decoded).index;
    // From now on MergeShareholderList directs its answer to this login's account.
    m_loginRecord = adopted.accountIndex;
    return adopted;
}

// Reverses AdoptLoggedInChannel using what it recorded. The pending channel is cleared only if it
// is this one, so another login's channel is left alone, and a negative account index means there
// is no list entry to remove.
void CCorvanaObject::UndoAdoptedLogin(const SAdoptedLogin& adopted)
{
    m_channels.Remove(adopted.fundAccount, adopted.channel);
    if (m_channels.Pending() == adopted.channel)
        m_channels.ClearPending();
    if (adopted.accountIndex >= 0)
        m_accounts.RemoveLogin(adopted.accountIndex, adopted.previousAccountIndex);
    EndAdoptedLogin();
}

int CCorvanaObject::DownloadPublicFile(const std::string* fileName, IDownloadProgress* dialog)
{
    return m_publicFile.Download(fileName, dialog);
}

int CCorvanaObject::GetTradingViewLockState() const
{
    // Without a view the lock state is reported as 0.
    return m_tradeView != nullptr ? m_tradeView->GetLockState() : 0;
}

void CCorvanaObject::WriteLog(std::string_view text)
{
    if (m_host != nullptr)
        m_logs.WriteLog(text);
}

void CCorvanaObject::LogFundIdChange(std::string_view text, const SAccountInfo* account)
{
    if (m_host == nullptr || account == nullptr)
        return;
    std::vector<SKyvernAccountRecord> records;
    for (int i = 0; i < account->RecordCount() && records.size() <= CSessionLogs::kMaxLoginRecords; ++i)
        records.push_back(account->LoginRecord(i));
    // Only the shareholder account and fund account of each record are passed to the log, not the
    // rest of the login record.
    std::vector<SFundIdLogRecord> lines;
    for (const SKyvernAccountRecord& record : records)
        lines.push_back({record.shareholderAccount, record.fundAccount});
    m_logs.LogFundIdChange(text, lines);
}

// Sends a text to the client in a packet. The fund id is set to 0 first, and only when there is a
// text and a view; otherwise the last id stays in force.
void CCorvanaObject::NotifyZeltClientText(std::string_view text)
{
    if (text.empty() || m_tradeView == nullptr)
        return;
    m_tradeView->SetZeltClientFundId(0, 0);
    const auto packet = BuildZeltTextPacket(text);
    // The view's send takes over a malloc'd block, as SendToZeltClient does, so the packet is
    // copied out of its local buffer, which ends with this method.
    void* copy = std::malloc(packet.size());
    if (copy == nullptr)
        return;
    std::memcpy(copy, packet.data(), packet.size());
    (void)m_tradeView->SendToZeltClient(copy);
}

BOOL CCorvanaObject::SendToZeltClient(void* packet)
{
    // The packet is the caller's malloc'd block handed over whole: without a view to take it,
    // it ends here.
    if (packet == nullptr)
        return FALSE;
    if (m_tradeView == nullptr) {
        std::free(packet);
        return FALSE;
    }
    return m_tradeView->SendToZeltClient(packet);
}

// Opens the business window that a second program start asked for. The value is cleared as soon as
// it is read, even when it holds no switch, so one request is not carried out twice. For
// "/selwnd=" followed by a menu path, the switch is found at 0 and everything from position 8 on
// is the path; text before the switch is ignored.
void CCorvanaObject::ApplySelWndArgument()
{
    const std::string key = "SOFTWARE\\" + m_settings.GetCompanyName();
    const std::string value = ReadRegistryString(key, kSelWndValue);
    (void)ClearRegistryString(key, kSelWndValue);
    const std::size_t at = value.find(kSelWndSwitch);
    if (at != std::string::npos)
        (void)m_manager.OpenBusinessFunction(value.substr(at + kSelWndSwitch.size()).c_str(), 0);
}
