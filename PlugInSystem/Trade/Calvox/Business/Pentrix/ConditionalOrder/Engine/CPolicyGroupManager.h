#pragma once

// The one store of the current account's conditional-order groups: every group of the trade
// dates in use, the notes and the groups taken over from another program. Groups are never
// removed while the process runs (deleting or replacing one sets its Deleted byte), so a
// pointer a window holds stays good until the next load. Every operation that changes a group
// ends by writing the group files of every date held (once for a run of changes made under a
// CHeldSaves). A date's files are read before anything is written for that date, and a file
// that cannot be read whole is kept aside under another name, never written over.
//
// UI thread only: the store has one owner. The conditional-order view's worker builds its
// groups apart and hands them over to the UI thread, which adds them.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImportRecord.h"
#include "Business/Pentrix/ConditionalOrder/Engine/ShownGroupNumbers.h"
#include "Platform/CFileWindow.h"
#include "Platform/FileIo.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CPolicyClock;
class CTradeCalendar;
class IPolicyServerLists;
struct STavroPolicyItem;
struct STavroPolicyStatusItem;

// What the conditional-order view's manager lists show: today's groups or a history date,
// and the period a copied buy group takes (4: all periods).
struct SManagerFilter {
    bool history = false;
    DWORD historyDate = 0;
    WORD period = 4;
};

// A shareholder account of the current account, by the market byte its orders carry.
struct SShareholderAccount {
    char market = 0;
    std::string secuid;
};

// A file of the account that could not be read whole and was renamed out of the way; keptAs
// is empty when even the rename failed, and then nothing is saved for the file's date.
struct SKeptAsideFile {
    std::string path;
    std::string keptAs;
    EFileDamage damage = EFileDamage::None;
};

// What a load did: false for no load (no view) or when a file could not be read whole. The
// files kept aside are each reported by one load only.
struct SStoreLoad {
    bool loaded = false;
    std::vector<SKeptAsideFile> keptAside;
    explicit operator bool() const { return loaded && keptAside.empty(); }
    // The text of the box that tells the user which files were kept aside and why; empty when
    // none was.
    [[nodiscard]] std::string Message() const;
};

class CPolicyGroupManager {
public:
    using GroupKey = std::pair<std::int32_t, DWORD>;  // group id, trade date
    using ViewFilter = std::function<std::optional<SManagerFilter>()>;

    explicit CPolicyGroupManager(CRichesManagerSetting& settings);
    ~CPolicyGroupManager();
    CPolicyGroupManager(const CPolicyGroupManager&) = delete;
    CPolicyGroupManager& operator=(const CPolicyGroupManager&) = delete;

    // The store of the process, made on first use.
    [[nodiscard]] static CPolicyGroupManager& GetInstance();

    // The data manager's calendar and clock; without them no group number, date or copy can
    // be made and nothing is loaded.
    void SetDataManager(const CTradeCalendar* calendar, const CPolicyClock* clock);
    // The open conditional-order view's filter; nothing (no view) stops loading.
    void SetView(ViewFilter view) { m_view = std::move(view); }
    void SetShareholderAccounts(std::vector<SShareholderAccount> accounts);
    // The open conditional-order view's server lists; null (no view) stops every merge.
    void SetServerLists(const IPolicyServerLists* lists);
    // How the group files are written; a test seam for a write that fails.
    void SetWriteOptions(plat::AtomicWriteOptions options) { m_writeOptions = std::move(options); }
    // Tells the user of a save that failed with the text of its box: the open view shows it.
    // The adds and changes a window makes report their own failure to it instead, and a failure
    // is told once until a save succeeds again. Without a notice the failure is only logged.
    void SetSaveFailureNotice(std::function<void(const std::string& text)> notice)
    {
        m_saveFailureNotice = std::move(notice);
    }

    // The largest group and import files read (a larger one is kept aside as too large); a
    // test seam.
    void SetFileCaps(std::size_t groupFileBytes, std::size_t importFileBytes);

    // Saves of the changes made while one lives are held and made once when the last goes.
    class CHeldSaves {
    public:
        explicit CHeldSaves(CPolicyGroupManager& store);
        ~CHeldSaves();
        CHeldSaves(const CHeldSaves&) = delete;
        CHeldSaves& operator=(const CHeldSaves&) = delete;

    private:
        CPolicyGroupManager& m_store;
    };

    // Life and loading. LoadForAccount does nothing without a view.
    [[nodiscard]] SStoreLoad LoadForAccount(std::int64_t fundId);
    [[nodiscard]] SStoreLoad Reload();
    // Saves what changed, then empties the store.
    void Clear();
    // The groups and import records of the dates in use. A file that cannot be read whole is
    // kept aside and reported; every other date is still read.
    [[nodiscard]] SStoreLoad Load();
    // Writes the files of every date held. False, with the reason in LastSaveError, when a file
    // could not be written (the old one then stays whole), the account folder is not there or
    // a date's damaged file could not be kept aside.
    bool Save();
    [[nodiscard]] const std::string& LastSaveError() const { return m_saveError; }
    // Save, and a failure told through the notice.
    bool SaveOrTell();
    // The text of the box that tells the user of the last failed save: the file and the reason.
    [[nodiscard]] const std::string& SaveFailureText() const { return m_saveFailureText; }
    [[nodiscard]] const std::string& AccountFolder() const { return m_accountFolder; }
    // The settings the submissions take their resubmit count and buy restriction from.
    [[nodiscard]] const CRichesManagerSetting& Settings() const { return m_settings; }

    // Changes; a refusal gives its text and changes nothing. An add or change whose save fails
    // is taken back (the store holds what its files hold) and gives SaveFailureText. Made while
    // saves are held, it is saved when the last hold goes; when that save fails, every add,
    // change, replacement and deletion made meanwhile whose date's files failed is taken back and
    // the notice names their groups, the files and why. What the server reported meanwhile
    // (marks, statuses, submissions) stays, as it does after a save of its own that fails, for
    // the next save to write.
    bool AddPolicyGroup(const SPolicyGroup& group, std::string& errorText, bool newNumber = false,
                        const SPolicyGroupImportRecord* importRecord = nullptr);
    // A group the server lists, taken in from its lists (the download's rebuild): added as
    // AddPolicyGroup adds, but never taken back, since the server holds it whatever the files
    // do. A save that fails is told through the notice, naming the group as listed but not
    // saved, with the files and why; false only when the group is refused before it is added.
    bool AddServerGroup(const SPolicyGroup& group, std::string& errorText, bool newNumber = false);
    bool ModifyPolicyGroup(const SPolicyGroup& group, std::string& errorText);
    // Marks the first live group of the id and date deleted. A deletion whose save fails is
    // taken back and its text (the deletion not saved, the file and the reason) goes to
    // errorText when given, else to the notice; false then.
    bool MarkGroupDeleted(std::int32_t groupId, DWORD tradeDate, std::string* errorText = nullptr);
    // Copies the group over every live stored group of its trade date and id in place (the
    // windows' pointers into the store stay good) and saves; how many were replaced, or -1 (with
    // the groups as they were and errorText) when the save failed.
    int ReplaceGroup(const SPolicyGroup& group, std::string& errorText);
    // The server accepted the group's orders: each carries the server mark from now on. Saves.
    void MarkItemsSubmitted(std::int32_t groupId, DWORD tradeDate);
    // What became of this client's submission of the group: accepted, or failed with the text the
    // investor was shown (or that no answer came). Kept with the group in its file, so that a
    // submitted group is never dropped from disk and its lists can say what happened. Saves.
    void NoteSubmission(std::int32_t groupId, DWORD tradeDate, bool accepted, const std::string& text);
    bool InsertSignal(const STradeSignalItem& item, std::int32_t groupId, std::string& errorText, bool recompute);
    void SetGroupResubmitCount(std::int32_t groupId, DWORD tradeDate, WORD direction, BYTE count);
    void SetGroupDrawDown(std::int32_t groupId, DWORD tradeDate, WORD direction, BYTE flag, float percent);
    // Save-as: a copy for a new trade date with fresh ids and no server state; not stored.
    [[nodiscard]] std::unique_ptr<SPolicyGroup> CloneGroup(const SPolicyGroup& group);

    // Numbers and lookups.
    // One more than the largest number of the live groups of the direction that the lists show
    // together with a group of the trade date (and kind; a stock group without one).
    [[nodiscard]] int NewGroupNo(WORD direction, DWORD tradeDate) const;
    [[nodiscard]] int NewGroupNo(WORD direction, DWORD tradeDate, BYTE kind) const;
    // No other group that the lists show together with the group holds the number.
    [[nodiscard]] bool IsGroupNoFree(const SPolicyGroup& group, int number) const;
    [[nodiscard]] std::int32_t NewGroupId();
    [[nodiscard]] bool FindGroupNo(std::int32_t groupId, DWORD tradeDate, int& groupNo) const;
    [[nodiscard]] WORD GetGroupSignalType(std::int32_t groupId, DWORD tradeDate) const;
    [[nodiscard]] SPolicyGroup* FindActiveGroup(std::int32_t groupId, DWORD tradeDate, WORD direction);
    [[nodiscard]] std::vector<std::int32_t> GetImportedGroupIds(DWORD tradeDate) const;
    [[nodiscard]] const SPolicyGroupImportRecord* FindImportRecord(std::int32_t groupId, DWORD tradeDate) const;
    void SetGroupNote(std::int32_t groupId, DWORD tradeDate, std::string text);
    [[nodiscard]] std::string GetGroupNote(std::int32_t groupId, DWORD tradeDate) const;
    // Store order, deleted groups included.
    [[nodiscard]] std::vector<const SPolicyGroup*> Groups() const;

    // Computations on one group the caller holds.
    static void AssignPolicyIds(SPolicyGroup& group);
    static void CalcOccupiedFunds(SPolicyGroup& group);
    static void CalcOccupiedFundsMax(SPolicyGroup& group);
    [[nodiscard]] static int CountStocks(const SPolicyGroup& group);
    [[nodiscard]] static std::int64_t GetMaxItemValue(const SPolicyGroup& group);
    static std::size_t GetItemOrigins(const SPolicyGroup& group, bool& someMarked, bool& someUnmarked);
    [[nodiscard]] static bool HasServerRestoredItem(const SPolicyGroup& group);
    // An empty shareholder account is filled with the current account's one of the order's
    // market (20 characters at most in an order, 12 in a server policy record).
    void FillSignalSecuid(STradeSignalItem& item) const;
    void FillImportSecuid(STavroPolicyItem& policy) const;
    static void FillImportSecuid(STavroPolicyItem& policy, std::span<const SShareholderAccount> accounts);
    [[nodiscard]] const std::vector<SShareholderAccount>& ShareholderAccounts() const { return m_accounts; }

    // Signals from an outside source. A signal is an order as the source delivers it: its
    // direction, trade date, period, signal ids, position and kind say where it belongs.
    // Whether a live order holds the signal already; groupId names the last group holding
    // another signal of the same signal group (0: none). A dead order's hold is let go (its
    // signal ids cleared, the store saved), so the signal may be taken again.
    bool FindGroupOfSignal(const STradeSignalItem& signal, std::int32_t& groupId);
    // The sell group whose single extended fall-back entry a sell signal with one such entry
    // can take over, and the entry's index.
    bool FindSellGroupSlot(const STradeSignalItem& signal, SPolicyGroup*& group, int& slot);
    // Whether a held sell order of the signal has an extended fall-back entry the user switched off.
    [[nodiscard]] bool HasExtendedSellEntry(std::int64_t signalId, std::int64_t signalGroupId) const;
    bool CheckSignalConflict(const STradeSignalItem& signal);
    bool CanImportGroup(const SPolicyGroup& group);

    // Tests of one group on the server clock.
    [[nodiscard]] bool IsBuyGroupSubmittable(const SPolicyGroup& group) const;
    [[nodiscard]] bool IsBuyGroupActive(const SPolicyGroup& group) const;
    // A buy group is finished at 95 % of its occupied funds traded (never with no funds) or
    // when a last position is fully traded; a sell group when its quantity is sold.
    [[nodiscard]] static bool IsGroupFinished(const SPolicyGroup& group);
    [[nodiscard]] static bool IsBuyGroupFinished(const SPolicyGroup& group);
    [[nodiscard]] static bool IsSellGroupFinished(const SPolicyGroup& group);
    // True when the server stopped the group for a fault; text is the server's message.
    [[nodiscard]] static bool GetAbnormalStopText(const SPolicyGroup* group, std::string& text);
    [[nodiscard]] static int CountServerItems(const SPolicyGroup& group);
    // Nothing traded and the server refuses a restart: the group will never trade.
    [[nodiscard]] static bool IsFinishedForGood(const SPolicyGroup& group);

    // Reconciliation with the server. The local parameters never change; differences are
    // only told in words.
    [[nodiscard]] bool CheckServerGroupMatch(const SPolicyGroup& serverGroup, std::string& text);
    [[nodiscard]] bool GetPolicyStatusItem(std::int32_t groupId, WORD policyId, STavroPolicyStatusItem& record) const;
    // Each saves.
    void SyncServerGroups(bool oneGroupOnly, std::int32_t groupId, DWORD tradeDate);
    // The answer to one group's status request: the group status, the record count and the
    // list elements. False (and nothing changes) for an answer shorter than its count.
    bool UpdateGroupStatus(std::span<const BYTE> answer);
    // The server's whole group list of a trade date came: a group of that date held as
    // submitted there that the list leaves out (listed() refuses its id) no longer runs there
    // (its state there is lost), so it is shown stopped, with what it had traded, until a
    // later list names it again. Saves when a group changed.
    void MarkUnlistedGroups(DWORD tradeDate, const std::function<bool(std::int32_t groupId)>& listed);

    // The older release's order, converted; false (and nothing changes) for too few bytes.
    static bool ConvertImportedSignal(STradeSignalItem& newItem, std::span<const BYTE> oldItem);
    // Merges the older release's single group file into the date files once: a group already
    // in a date file wins over the same (group id, trade date) of the old file.
    void ConvertLegacyFile();

private:
    // Read: the whole file is in bytes; None: there is no file; else why it was not read.
    [[nodiscard]] std::optional<EFileDamage> ReadFile(const std::string& path, std::size_t cap, std::string& bytes);
    // The groups of a date's group file, read through m_groupFile: None when the file was read
    // whole, nothing when there is none, else why (groups then holding the whole records before
    // the damage, or nothing when the file itself could not be read).
    [[nodiscard]] std::optional<EFileDamage> ReadGroups(const std::string& path,
                                                        std::vector<std::unique_ptr<SPolicyGroup>>& groups);
    void KeepAside(const std::string& path, EFileDamage damage, DWORD tradeDate);
    void ReadDate(DWORD tradeDate, bool withImports);
    bool WriteDate(DWORD tradeDate, std::span<const SPolicyGroup* const> groups);
    bool WriteBytes(const std::string& path, std::span<const BYTE> bytes);
    // The group file of groups, written a piece at a time through m_writeBuffer.
    bool WriteGroups(const std::string& path, std::span<const SPolicyGroup* const> groups);
    // What a write ended in: false, with m_saveError saying why (m_writeFailure says it already),
    // when it failed.
    bool Written(bool written);
    // A change was made: saved now, or when the last CHeldSaves goes; a failed save is told.
    void Changed();
    // What a change a window made did to a group, for the text that tells it was taken back;
    // Listed: a group of the server's lists taken in, kept when its save fails.
    enum class EHeldChange { Add, Modify, Delete, Listed };
    // A change made while saves were held: taken back when the held save fails for one of its
    // dates, and told by its group's number.
    struct SHeldChange {
        EHeldChange kind = EHeldChange::Add;
        std::vector<DWORD> dates;
        std::string group;
        std::function<void()> takeBack;
    };
    // A change a window made to group, of dates: false, with errorText, when it was saved now and
    // the files of one of the dates could not be written; takeBack has then put the store back.
    // Made while saves are held, it is true and kept, to be taken back if the held save fails for
    // one of its dates. A failure of another date's files is told through the notice.
    bool ChangedByCaller(EHeldChange kind, const SPolicyGroup& group, std::initializer_list<DWORD> dates,
                         std::string& errorText, std::function<void()> takeBack);
    // The save when the last CHeldSaves goes: when it fails, the changes kept meanwhile whose
    // dates failed are taken back, last first, and told by their groups with the files and why.
    void SaveHeld();
    // The notice of a held save that failed: the groups of each kind of change (those of Listed
    // kept, the others taken back), then each file and why.
    void TellHeldFailure(const std::map<EHeldChange, std::vector<std::string>>& groups,
                         const std::set<std::string>& failures);
    bool AddGroup(const SPolicyGroup& group, std::string& errorText, bool newNumber,
                  const SPolicyGroupImportRecord* importRecord, EHeldChange kind);
    // Drops a group added in this run of the process (the change that added it was not saved);
    // it is kept apart until the next load, so that a window's pointer to it stays good.
    void Forget(const SPolicyGroup* group);
    bool SaveIfChanged();
    // The last failed save's text through the notice, unless told since a save last succeeded.
    void TellFailure();
    bool SaveFailed(std::string reason, std::string boxText);
    SPolicyGroup* FindLive(std::int32_t groupId, DWORD tradeDate);
    [[nodiscard]] const SPolicyGroup* FindLive(std::int32_t groupId, DWORD tradeDate) const;
    [[nodiscard]] DWORD SubmitTradeDate(BYTE groupKind) const;
    [[nodiscard]] const SShareholderAccount* AccountOfMarket(char market) const;
    // A new group's number: the one it was shown under before, else the one it comes with,
    // while no other group shown together with it holds that, else the next free one.
    [[nodiscard]] int ShownOrNewGroupNo(const SPolicyGroup& group) const;
    // Whether a group of date (and kind) is listed together with one of tradeDate.
    [[nodiscard]] bool SharesNumbers(DWORD date, BYTE kind, DWORD tradeDate) const;
    void ForEachNumberSharedWith(WORD direction, DWORD tradeDate, BYTE kind,
                                 const std::function<void(std::int32_t groupId, DWORD date, int no)>& visit) const;
    static void ApplyPolicyStatuses(SPolicyGroup& group, std::span<const STavroPolicyStatusItem> records,
                                    bool skipCancelled);

    CRichesManagerSetting& m_settings;
    std::vector<std::unique_ptr<SPolicyGroup>> m_groups;
    // The groups of the last load while a load reads its files over them; empty outside a load.
    std::vector<std::unique_ptr<SPolicyGroup>> m_spareGroups;
    std::map<GroupKey, std::string> m_notes;
    std::map<GroupKey, SPolicyGroupImportRecord> m_imports;
    CShownGroupNumbers m_shownNumbers;
    std::string m_accountFolder;
    const CTradeCalendar* m_calendar = nullptr;
    const CPolicyClock* m_clock = nullptr;
    ViewFilter m_view;
    const IPolicyServerLists* m_serverLists = nullptr;
    std::vector<SShareholderAccount> m_accounts;
    plat::AtomicWriteOptions m_writeOptions;
    std::size_t m_groupFileCap;
    std::size_t m_importFileCap;
    // The dates whose files this load has read (or found missing or kept aside), the dates whose
    // damaged file could not be moved (never written), and what is still to be reported.
    std::set<DWORD> m_readDates;
    std::set<DWORD> m_blockedDates;
    std::vector<SKeptAsideFile> m_keptAside;
    std::set<std::string> m_toldOf;
    bool m_changed = false;
    int m_saveHolds = 0;
    // The changes windows made while saves are held, in order; empty once they are on disk.
    std::vector<SHeldChange> m_heldChanges;
    // The groups added and then taken back since the last load, no longer in m_groups.
    std::vector<std::unique_ptr<SPolicyGroup>> m_takenBack;
    std::string m_saveError;
    std::string m_saveFailureText;
    // The dates whose files the last save could not write, each with its box text.
    std::map<DWORD, std::string> m_failedDates;
    // The first file of a save that could not be written, and why.
    plat::SWriteFailure m_writeFailure;
    std::function<void(const std::string&)> m_saveFailureNotice;
    // The failure told last; nothing is told again until a save succeeds.
    bool m_failureTold = false;
    // The group files are read through a window of their own, kept from one load to the next.
    plat::CFileWindow m_groupFile;
    // The pieces of the group files written, kept from one save to the next.
    std::vector<BYTE> m_writeBuffer;
    // The last id given out: two ids asked within one millisecond, before either group is
    // stored, still differ.
    std::pair<DWORD, std::int32_t> m_lastGroupId{0, 0};
};
