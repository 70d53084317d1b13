/*
 * Ties the host's life-cycle calls, text commands and the market-data link to the dialogs,
 * settings and view that serve them. OnAttach and OnManagerFound store the host and manager in the
 * plug-in's globals, which later steps read back, so both must come before OnInitialize. Commands
 * are parsed into a record and handed to one of two dialog slots. Packets enter on the link's
 * thread and go straight to the bridge, which comes back through RunOnUiThread when it needs
 * window work. OnUninitialize takes things down in a fixed order.
 */
#include "Business/Pentrix/Plugin/CPentrixObject.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/Plugin/FlashCommand.h"
#include "Business/Pentrix/Shared/IConditionalOrderView.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/Shared/PentrixIcons.h"
#include "Common/Interfaces/ICommandItem.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/SCommandItemInfo.h"
#include "Common/Utility/CDeploymentSettings.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/WindowActivation.h"
#include "Platform/WindowMessages.h"

#include <QIcon>

#include <cstring>

namespace {

// The trading view's first owner-drawn menu gets an item that tries the convertible-bond
// dialog without another program sending a command.
constexpr int kFirstOwnerDrawnMenu = 0;
constexpr const char* kFlashTestItemText = "闪电下单测试";
// Parses to code 123042 and a price of 1050000 × 0.0001 = 105 yuan.
constexpr const char* kFlashTestCommand = "ConvertToStock,123042,1050000,";

constexpr const char* kUnknownCommandText = "未知的闪电下单命令！";
constexpr const char* kObjectErrorCaption = "错误";

// Window work the market-data link asks for, run on the UI thread by the message window.
constexpr UINT kEnsureWindowMessage = WM_USER + 1;
constexpr UINT kCancelPendingMessage = WM_USER + 2;

SCommandItemInfo CommandItemInfo(std::string_view text)
{
    SCommandItemInfo info;
    // Copies at most kCommandItemTextSize - 1 bytes, so the last byte of the text field is never
    // overwritten.
    const std::size_t length = plat::Utf8PrefixLength(text, kCommandItemTextSize - 1);
    std::memcpy(info.bytes.data() + kCommandItemTextOffset, text.data(), length);
    return info;
}

// The slot's maker for a dialog factory and its record; none when the dialog is not built.
template <typename Factory, typename Command>
COrderDialogSlot::Maker MakerFor(const Factory& factory, const Command& command)
{
    if (!factory)
        return {};
    // Both captures are references, so the maker must not outlive the factory or the command. That
    // holds because the slot calls it before Open returns and does not store it.
    return [&factory, &command](CWnd* parent) { return factory(command, parent); };
}

HWND MainWindow()
{
    IMainApp* host = PentrixHost();
    return host != nullptr ? host->GetMainHwnd() : kNullHwnd;
}

}  // namespace

// The fonts are indexed by EPentrixFont; each icon sits at the index its resource id has in
// kFirstIconSet or kSecondIconSet.
struct CPentrixObject::SharedResources {
    std::array<QFont, kPentrixFontCount> fonts;
    std::array<std::unique_ptr<QIcon>, kFirstIconSet.size()> firstIcons;
    std::array<std::unique_ptr<QIcon>, kSecondIconSet.size()> secondIcons;
};

// The bridge's callbacks use m_uiHwnd, which is declared after m_bridge and so constructed later.
// They may therefore only be called, not merely stored, once construction is over.
CPentrixObject::CPentrixObject(SPentrixDialogFactories factories)
    : m_factories(std::move(factories)), m_convertibleBondDialog("分配可转债交易内存失败", "创建可转债交易窗体失败！"),
      m_flashOrderDialog("分配闪电下单内存失败", "创建闪电下单窗体失败！"),
      m_resources(std::make_unique<SharedResources>()),
      m_bridge({[this] { return RunOnUiThread(kEnsureWindowMessage) != 0; },
                [this] { (void)RunOnUiThread(kCancelPendingMessage); }})
{
    m_uiWindow.OnMessage(kEnsureWindowMessage, [this](WPARAM, LPARAM) { return EnsureConditionalOrderWindow(); });
    m_uiWindow.OnMessage(kCancelPendingMessage, [this](WPARAM, LPARAM) {
        // The view registers and leaves on the UI thread, where this handler also runs, so it
        // cannot go away between the lookup and the call.
        if (IConditionalOrderView* view = m_bridge.View())
            view->CancelPendingRequests();
        return LRESULT{0};
    });
}

CPentrixObject::~CPentrixObject()
{
    // Another object may have registered itself since; only the registered one clears the global.
    if (PentrixObject() == this)
        SetPentrixObject(nullptr);
}

void* CPentrixObject::GetPluginObject(int kind, int id)
{
    return Create<CPentrixObject>(kind, id);
}

void* CPentrixObject::QueryExtraInterface(int id)
{
    switch (id) {
    case InterfaceId::kTrade2ZeltClientManager2:
    // The caller gets a bare void pointer, so the cast must select this base here; the object's
    // own address would point at a different base.
    case InterfaceId::kTrade2ZeltClientManager2Alt: return static_cast<ITrade2ZeltClientManager2*>(this);
    default: return nullptr;
    }
}

void CPentrixObject::OnAttach(IMainApp* host)
{
    SetPentrixObject(this);
    SetPentrixHost(host);
}

void CPentrixObject::OnManagerFound(ITradeBusiWndManager* manager)
{
    SetPentrixManager(manager);
}

BOOL CPentrixObject::OnInitialize(IMainApp& host, ITradeBusiWndManager&)
{
    CreateSharedResources(host.GetDpi());
    // A second initialisation keeps the existing window. The handle is published through the
    // atomic because the link's thread reads it.
    if (m_uiWindow.GetSafeHwnd() == kNullHwnd && m_uiWindow.CreateMessageWindow())
        m_uiHwnd.store(m_uiWindow.GetSafeHwnd());
    RegisterBusinessWindows();
    // The buffer is zero-filled and the host is told 260 of its 261 bytes, which leaves the last
    // one as terminator.
    std::array<char, 261> folder{};
    host.GetAppDir(folder.data(), static_cast<int>(folder.size() - 1));
    m_programFolder = folder.data();
    m_riskTips = LoadRiskTipSettings(m_programFolder);
    m_fundRiskTips = LoadFundRiskTipSettings(m_programFolder);
    // A client put in place earlier through SetFundDocumentClient is kept.
    if (!m_documentClient)
        m_documentClient = std::make_unique<CFundDocumentClient>(
            LoadFundDocumentConfig(CDeploymentSettings::ForProgram()), QtHttpPoster());
    return TRUE;
}

void CPentrixObject::OnHostEvent(int event)
{
    ITradeBusiWndManager* manager = PentrixManager();
    if (event != HostEventMainFrameCreated || manager == nullptr)
        return;
    // Passing this object as the provider is what brings a click on the item back to
    // ExecuteCommandItem.
    if (ICommandItem* menu = manager->GetMenuCommandItem(kFirstOwnerDrawnMenu))
        menu->AddSubItem(CommandItemInfo(kFlashTestItemText), static_cast<ICommandItemProvider*>(this));
}

void CPentrixObject::OnUninitialize()
{
    // The dialogs close first, while the icons and the group store still exist.
    m_flashOrderDialog.Close();
    m_convertibleBondDialog.Close();
    // The group store lives with the plug-in: its groups are saved and let go as it ends.
    CPolicyGroupManager::GetInstance().Clear();
    ReleaseSharedResources();
    // From here on a late packet of the link finds no window to run its window work on.
    m_uiHwnd.store(kNullHwnd);
    m_uiWindow.DestroyWindow();
}

void CPentrixObject::ExecuteCommandItem(ICommandItem* item)
{
    if (item != nullptr && item->GetId() == 0)
        ExecuteFlashCommand(kFlashTestCommand);
}

// Text with fewer than three fields, such as "buy,600000", is dropped silently, while a complete
// command with an unknown word, such as "hold,600000,100000", brings up the box. The parsed record
// stays alive in this method while the dialog is made from it.
void CPentrixObject::ExecuteFlashCommand(const char* command)
{
    if (PentrixHost() == nullptr || command == nullptr)
        return;
    const std::optional<FlashCommand> parsed = ParseFlashCommand(command);
    if (!parsed)
        return;
    if (const auto* order = std::get_if<SFlashOrderCommand>(&*parsed))
        OpenFlashOrderDialog(*order);
    else if (const auto* bond = std::get_if<SConvertibleBondCommand>(&*parsed))
        OpenConvertibleBondDialog(bond);
    else
        plat::MessageBox(MainWindow(), kUnknownCommandText, kObjectErrorCaption, MB_OK);
}

HWND CPentrixObject::GetFlashOrderHwnd()
{
    return m_flashOrderDialog.Hwnd();
}

void CPentrixObject::OpenFlashOrderDialog(const SFlashOrderCommand& command)
{
    m_flashOrderDialog.Open(MakerFor(m_factories.flashOrder, command), MainWindow());
}

void CPentrixObject::OpenConvertibleBondDialog(const SConvertibleBondCommand* command)
{
    if (command != nullptr)
        m_convertibleBondDialog.Open(MakerFor(m_factories.convertibleBond, *command), MainWindow());
}

// No length comes with the packet: the bridge takes it from the packet's head, so the buffer must
// hold as many bytes as the head states.
int CPentrixObject::PostClientPacket(std::uint32_t idLow, std::uint32_t idHigh, const void* packet, void*)
{
    return m_bridge.PostClientPacket(idLow, idHigh, static_cast<const BYTE*>(packet));
}

int CPentrixObject::PostValueNotice(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t, std::uint32_t value,
                                    void*)
{
    return m_bridge.PostValueNotice(idLow, idHigh, value);
}

int CPentrixObject::SendVersionInfoToCalvox(const void* versionRecord, void*)
{
    // The bridge copies a fixed kZeltVersionPacketSize bytes, so the record must be at least that
    // long.
    return m_bridge.StoreVersionInfo(static_cast<const BYTE*>(versionRecord));
}

int CPentrixObject::PostQueryNotice(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t, void*)
{
    return m_bridge.PostQueryNotice(idLow, idHigh);
}

int CPentrixObject::PostCommandPacket(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t, const void* packet,
                                      void*)
{
    return m_bridge.PostCommandPacket(idLow, idHigh, static_cast<const BYTE*>(packet));
}

// Handled exactly like PostClientPacket.
int CPentrixObject::PostClientPacket2(std::uint32_t idLow, std::uint32_t idHigh, const void* packet, void*)
{
    return m_bridge.PostClientPacket(idLow, idHigh, static_cast<const BYTE*>(packet));
}

const QFont& CPentrixObject::GetFont(EPentrixFont font) const
{
    // The enumerator is used as an index without a check, so each one must stay below
    // kPentrixFontCount.
    return m_resources->fonts[static_cast<std::size_t>(font)];
}

HICON CPentrixObject::GetIcon(int resourceId) const
{
    // One index walks both sets, so they must keep the same length. The result is still owned by
    // this object and must not be used after ReleaseSharedResources.
    for (std::size_t i = 0; i < kFirstIconSet.size(); ++i) {
        if (kFirstIconSet[i] == resourceId)
            return m_resources->firstIcons[i].get();
        if (kSecondIconSet[i] == resourceId)
            return m_resources->secondIcons[i].get();
    }
    return nullptr;
}

void CPentrixObject::SetConditionalOrderView(IConditionalOrderView* view)
{
    m_bridge.SetView(view);
}

// TRUE says that there is a main window, not that the view opened: a missing manager or a failed
// open still gives TRUE. The bridge then finds no view and the packet goes no further.
BOOL CPentrixObject::EnsureConditionalOrderWindow()
{
    const HWND main = MainWindow();
    if (main == kNullHwnd || CWnd::FromHandle(main) == nullptr)
        return FALSE;
    plat::BringWindowToForeground(main);
    // A registered view counts only while its window exists; otherwise the business function is
    // opened again.
    if (IConditionalOrderView* view = m_bridge.View(); view != nullptr && plat::IsWindow(view->ConditionalOrderHwnd()))
        return TRUE;
    if (ITradeBusiWndManager* manager = PentrixManager())
        (void)manager->OpenBusinessFunction(kConditionalOrderMenuPath, 0);
    return TRUE;
}

// The free function of the same name needs the leading colons, since this member hides it.
void CPentrixObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    ITradeBusiWndManager* manager = PentrixManager();
    if (PentrixHost() == nullptr || manager == nullptr)
        return;
    (void)::RegisterBusinessWindows(*manager, table);
    manager->RegisterFlashOrderDlg(static_cast<IFlashOrerDlg*>(this));
}

const SRiskTipSettings& CPentrixObject::GetRiskTipSettings()
{
    // While a needed setting is empty, each call reads the file again. The returned reference is
    // to the member, so a later call can change what an earlier caller holds.
    if (!m_riskTips.Complete() && !m_programFolder.empty())
        m_riskTips = LoadRiskTipSettings(m_programFolder);
    return m_riskTips;
}

int CPentrixObject::QueryFundSummaryInfo(const std::string& securityCode, std::string& answer)
{
    return QueryDocument(EFundDocument::Summary, securityCode, answer);
}

int CPentrixObject::QueryFundDocument(const std::string& securityCode, std::string& answer)
{
    return QueryDocument(EFundDocument::RiskDisclosure, securityCode, answer);
}

int CPentrixObject::QueryDocument(EFundDocument document, const std::string& securityCode, std::string& answer)
{
    const SRiskTipSettings& settings = GetRiskTipSettings();
    if (!m_documentClient) {
        // Callers judge by the text, so an answer left over from an earlier query must not survive
        // here.
        answer.clear();
        return 0;
    }
    return m_documentClient->Query(document, securityCode, settings.operatorUser, settings.useTestUrl != 0, answer);
}

std::string CPentrixObject::ParseDocumentAddress(const std::string& answer)
{
    if (!m_documentClient)
        return {};
    // The same test switch chooses the service queried and the prefix, so an address is built for
    // the host that gave the answer.
    return ::ParseDocumentAddress(answer, m_documentClient->DocumentPrefix(GetRiskTipSettings().useTestUrl != 0));
}

std::array<BYTE, kZeltVersionPacketSize> CPentrixObject::GetZeltClientVersionRecord() const
{
    return m_bridge.VersionRecord();
}

void CPentrixObject::CreateSharedResources(int dpi)
{
    m_resources->fonts = MakePentrixFonts(dpi);
    for (std::size_t i = 0; i < kFirstIconSet.size(); ++i) {
        m_resources->firstIcons[i] = MakePentrixIcon(kFirstIconSet[i]);
        m_resources->secondIcons[i] = MakePentrixIcon(kSecondIconSet[i]);
    }
}

// Only the icons go; the fonts last as long as the object. GetIcon returns null from here on.
void CPentrixObject::ReleaseSharedResources()
{
    for (auto* set : {&m_resources->firstIcons, &m_resources->secondIcons})
        for (auto& icon : *set)
            icon.reset();
}

// The link's thread blocks until the UI thread has run the handler. The bridge must not hold its
// view lock while calling this, because the handlers take that lock on the UI thread and both
// would wait forever.
LRESULT CPentrixObject::RunOnUiThread(UINT message)
{
    // A send rather than a post: the link needs the result before it answers the client.
    return plat::SendMessage(m_uiHwnd.load(), message);
}
