#pragma once

// The stock plug-in's object, the one the host gets from DllGetPluginObject. It registers the
// plug-in's business windows with the central plug-in, owns what the plug-in's windows share
// (five fonts, two icon sets), opens the flash-order and convertible-bond dialogs for the
// flash commands other programs send the trading view, and bridges the market-data client's
// packets to the conditional-order view. Other deliverables call its interfaces by position,
// so the bases keep this order.
#include "Business/Pentrix/Plugin/BusinessWindowTable.h"
#include "Business/Pentrix/Plugin/CFundDocumentClient.h"
#include "Business/Pentrix/Plugin/COrderDialogSlot.h"
#include "Business/Pentrix/Plugin/CZeltClientBridge.h"
#include "Business/Pentrix/Plugin/PentrixDialogFactories.h"
#include "Business/Pentrix/Plugin/PentrixFonts.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"
#include "Common/Interfaces/IFlashOrerDlg.h"
#include "Common/Interfaces/ITrade2ZeltClientManager2.h"
#include "Common/TradeHelpers/RiskTipSettings.h"

#include "Platform/CWnd.h"
#include <optional>

#include <atomic>
#include <memory>
#include <span>

class IConditionalOrderView;

class CPentrixObject final : public CPluginObjectBase, public IFlashOrerDlg, public ITrade2ZeltClientManager2 {
public:
    explicit CPentrixObject(SPentrixDialogFactories factories = BuiltInDialogFactories());
    ~CPentrixObject() override;

    // The export's work: kind 1 makes an object and answers its query for id, deleting the
    // object again when that is null; any other kind: null.
    [[nodiscard]] static void* GetPluginObject(int kind, int id);

    // Every base: the plug-in object's ids, and 5634 and 5637 ITrade2ZeltClientManager2.
    void* QueryInterface(int id) override { return CPluginObjectBase::QueryInterface(id); }

    // IPlugin (UI thread)
    void OnHostEvent(int event) override;

    // ICommandItemProvider (UI thread)
    void ExecuteCommandItem(ICommandItem* item) override;

    // IFlashOrerDlg (UI thread)
    void ExecuteFlashCommand(const char* command) override;
    int Reserved2(std::intptr_t) override { return 0; }
    HWND GetFlashOrderHwnd() override;

    // ITrade2ZeltClientManager2 (the market-data link's thread); the reply buffer is left
    // untouched.
    int PostClientPacket(std::uint32_t idLow, std::uint32_t idHigh, const void* packet, void* reply) override;
    int PostValueNotice(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t ignored, std::uint32_t value,
                        void* reply) override;
    int SendVersionInfoToCalvox(const void* versionRecord, void* reply) override;
    int GetCalvoxFundId(std::intptr_t, std::intptr_t) override { return 1; }
    int PostQueryNotice(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t ignored, void* reply) override;
    int PostCommandPacket(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t ignored, const void* packet,
                          void* reply) override;
    int PostClientPacket2(std::uint32_t idLow, std::uint32_t idHigh, const void* packet, void* reply) override;
    int Reserved8(std::intptr_t, std::intptr_t) override { return 1; }
    void Reserved9(std::intptr_t) override {}

    // For the plug-in's windows (UI thread).
    [[nodiscard]] const QFont& GetFont(EPentrixFont font) const;
    // The plug-ins' list font ("宋体", 14 × dpi / 96, medium weight), which the shared grids'
    // theme copies.
    [[nodiscard]] const QFont& GetListFont() const { return GetFont(EPentrixFont::LargeMedium); }
    // An icon of either set by resource id; null before Initialize and for other ids.
    [[nodiscard]] HICON GetIcon(int resourceId) const;
    // The conditional-order view registers itself when its window is made, and null when the
    // window closes.
    void SetConditionalOrderView(IConditionalOrderView* view);
    [[nodiscard]] IConditionalOrderView* ConditionalOrderView() const { return m_bridge.View(); }
    // Brings the main window to the front and makes sure the conditional-order view is open;
    // FALSE without a host or main window.
    BOOL EnsureConditionalOrderWindow();
    void OpenConvertibleBondDialog(const SConvertibleBondCommand* command);
    // Registers each window of the table that can be made, then the flash-order interface;
    // nothing without the host and the manager.
    void RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table = BusinessWindowTable());

    // The risk-tip settings read at Initialize. When one the buy windows need is empty the file
    // is read again first: the central plug-in may have fetched it after start-up.
    [[nodiscard]] const SRiskTipSettings& GetRiskTipSettings();
    [[nodiscard]] const SFundRiskTipSettings& GetFundRiskTipSettings() const { return m_fundRiskTips; }
    // The program folder as the host gave it at initialisation.
    [[nodiscard]] const std::string& ProgramFolder() const { return m_programFolder; }

    // The fund-document service, with the operator user and the address choice of the
    // risk-tip settings. Non-zero when the request was sent; answer holds the answer or an
    // error text (callers test the text).
    int QueryFundSummaryInfo(const std::string& securityCode, std::string& answer);
    int QueryFundDocument(const std::string& securityCode, std::string& answer);
    // The address of the document an answer names, on the configured document host; empty
    // when the answer names none in the safe form.
    [[nodiscard]] std::string ParseDocumentAddress(const std::string& answer);
    // Tests and an installation with its own transport put their client in place.
    void SetFundDocumentClient(std::unique_ptr<CFundDocumentClient> client) { m_documentClient = std::move(client); }

    // any thread: the market-data client's last version record (zero before the first).
    [[nodiscard]] std::array<BYTE, kZeltVersionPacketSize> GetZeltClientVersionRecord() const;

protected:
    void* QueryExtraInterface(int id) override;
    void OnAttach(IMainApp* host) override;
    void OnManagerFound(ITradeBusiWndManager* manager) override;
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;
    void OnUninitialize() override;

private:
    void OpenFlashOrderDialog(const SFlashOrderCommand& command);
    int QueryDocument(EFundDocument document, const std::string& securityCode, std::string& answer);
    void CreateSharedResources(int dpi);
    void ReleaseSharedResources();
    // The link's thread: runs a window task on the UI thread and waits for its result.
    [[nodiscard]] LRESULT RunOnUiThread(UINT message);

    struct SharedResources;
    SPentrixDialogFactories m_factories;
    COrderDialogSlot m_convertibleBondDialog;
    COrderDialogSlot m_flashOrderDialog;
    std::unique_ptr<SharedResources> m_resources;
    std::string m_programFolder;
    SRiskTipSettings m_riskTips;
    SFundRiskTipSettings m_fundRiskTips;
    std::unique_ptr<CFundDocumentClient> m_documentClient;
    CZeltClientBridge m_bridge;
    // The bridge's way onto the UI thread: a message window made in Initialize, addressed by
    // handle from the link's thread.
    CWnd m_uiWindow;
    std::atomic<HWND> m_uiHwnd{kNullHwnd};
};

// The order forms' label font of the plug-in's object; none before Initialize.
[[nodiscard]] std::optional<QFont> PentrixFormFont();
