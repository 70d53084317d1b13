#pragma once

// Takes the conditional orders the market-data client sends into the group store: the orders
// of 8040 and the server-format groups of 8150. Every order or group is checked, the refusals
// are listed in one message, the acceptable ones are offered in the import dialog, and what the
// user confirms is stored as prepared groups. While the dialog is open a second import is
// dropped. The conditional-order view owns it and hands it the client's import packets. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImportRecord.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ImportPackets.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ImportSignalChecks.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CRichesManagerSetting;
class CTradePolicyGroupMaker;

// What the server client gives the import of server-format groups.
struct SServerPolicyParts {
    std::function<bool(const STavroPolicyItem& policy, const STavroPolicyGroupItem& head, std::string& text)>
        checkPolicy;
    // The policies of one order merged into it together.
    std::function<bool(STradeSignalItem& item, SPolicyGroup& group, const STavroPolicyGroupItem& head,
                       std::span<const STavroPolicyItem* const> policies, std::string& text)>
        parseOptions;
};

// The check and the parse of a maker's own.
[[nodiscard]] SServerPolicyParts PolicyPartsOf(const CTradePolicyGroupMaker& maker);

// Fills the group's orders from its server policies: a buy group and a reverse-repo sell group
// one order per policy, a stock sell group every policy into its one order. Policies of another
// group are passed over; a policy of a group not yet submitted takes the current account's
// shareholder account of its market. False (text may say why) when a policy does not check or
// parse.
bool FillImportedGroupItems(SPolicyGroup& group, const STavroPolicyGroupItem& head,
                            std::span<const STavroPolicyItem* const> policies,
                            std::span<const SShareholderAccount> accounts, const SServerPolicyParts& server,
                            std::string& text);

class CPolicyImporter {
public:
    struct SDependencies {
        CPolicyGroupManager* store = nullptr;
        CRichesManagerSetting* settings = nullptr;
        SImportCheckLookups lookups;
        SServerPolicyParts server;
        // The refusals of the checks ("错误") and of the previous-close check ("请确认昨收价").
        std::function<void(const std::string& text, const std::string& title)> showRequestMessage;
        // A message box titled "错误" with the error icon.
        std::function<void(const std::string& text)> showErrorBox;
        // The import dialog over the accepted orders; true when the user pressed "确定导入".
        std::function<bool(const std::vector<STradeSignalItem>& orders)> runImportDialog;
        // The previous-close check of the stored groups: false with a text when some differ.
        std::function<bool(std::string& text)> checkPreCloses;
        // The prepared lists show the store again.
        std::function<void()> reloadPreparedLists;
        std::function<DWORD()> tickCount;
    };

    explicit CPolicyImporter(SDependencies dependencies);

    void ImportTradeSignals(std::span<const BYTE> packet);
    void ImportPolicyGroups(std::span<const BYTE> packet);
    [[nodiscard]] bool Busy() const { return m_busy; }

    // A local group of a server-format group; null with the reason in text.
    [[nodiscard]] std::unique_ptr<SPolicyGroup>
    PolicyGroupImport2Local(const STavroPolicyGroupItem* head, std::span<const STavroPolicyItem* const> policies,
                            std::string& text);
    // True when text stays empty.
    bool CheckSignalAgainstStore(const STradeSignalItem& item, std::string& text);
    void StoreImportedSignals(std::vector<STradeSignalItem> items);
    void StoreImportedGroups(std::span<const std::unique_ptr<SPolicyGroup>> groups,
                             std::span<const SPolicyGroupImportRecord> records);
    void AfterImportCheck();

private:
    struct SBusy;
    // An order number after the last one given: the tick count unless that would not grow.
    DWORD NextItemNumber();
    void StoreBuySignal(const STradeSignalItem& item, std::string& errors);
    void StoreSellSignal(const STradeSignalItem& item, std::string& errors);
    void InsertIntoGroup(const STradeSignalItem& item, std::int32_t groupId, const char* refusal, std::string& errors);
    void AddNewGroup(const STradeSignalItem& item, std::string& errors);
    void FinishImport(DWORD value1, DWORD value2);

    SDependencies m_deps;
    bool m_busy = false;
    DWORD m_lastItemNumber = 0;
};
