// Every file the program writes for the investor, saved into a folder that has become read-only:
// the investor is told in a box which file could not be written and why, the window that made
// the change hears that it failed, and nothing goes on as saved that is not on disk (the old
// file stays as it was, and the window and its store hold what the file holds).
//
// How it runs as root (as on CI, where every permission would pass): the folder tree of each row
// is handed to the user "nobody" and the save runs with the effective user "nobody"
// (UnprivilegedScope; root stays the saved user and comes back after), so the kernel refuses the
// write exactly as it refuses the investor. Run as another user, the folder's permission refuses
// it as it stands.
#include "Business/Corvana/Dialogs/CManagerDialogs.h"
#include "Business/Corvana/Lookups/CListColumnConfig.h"
#include "Business/Corvana/Lookups/IListColumnDialogs.h"
#include "Business/Corvana/Lookups/SellListLayouts.h"
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupSaving.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/Plugin/FlashCommand.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderSetDlg.h"
#include "Business/Pentrix/SpecialOrders/CViewPreEmbed.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Platform/Presenter.h"
#include "Services/Settings/CSettings.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr DWORD kToday = 20261215;
constexpr const char* kNoWritePermission = "没有写入权限";

std::string Bytes(const std::string& path)
{
    std::string bytes;
    return plat::ReadWholeFile(path, bytes) ? bytes : std::string("<missing>");
}

// A save failure told in an error box.
void TellSaveFailureInABox(const std::string& text)
{
    (void)plat::MessageBox(kNullHwnd, text, "错误", MB_OK | MB_ICONERROR);
}

void Click(CWidgetWnd& window, int id)
{
    static_cast<QAbstractButton*>(window.GetDlgItem(id))->click();
}

// One row: a window over its files, ready for the investor's change.
class ISaveRig {
public:
    virtual ~ISaveRig() = default;
    // The folder that becomes read-only, the folder tree of the row that holds it, the file the
    // change is written to.
    [[nodiscard]] virtual std::string Folder() const = 0;
    [[nodiscard]] virtual std::string Tree() const = 0;
    [[nodiscard]] virtual std::string File() const = 0;
    // The investor's add or change as the window takes it; true when the window reports it
    // saved. Deferred boxes are shown before it returns.
    virtual bool Change() = 0;
    // The window and its store hold what the file holds.
    virtual void ExpectWhatTheFileHolds() = 0;
};

// The conditional-order groups: the buy group window's save, of a new group or of a change to
// a stored one, into the month folder of the group files; or the deletion of a stored group,
// told through the store's notice as the conditional-order view shows it.
class GroupRig : public ISaveRig, protected PolicyStoreParts {
public:
    enum class EChange { Add, Change, Delete };

    explicit GroupRig(EChange change) : m_change(change)
    {
        At(kToday, 100000);
        Open();
        m_edited = ShanghaiGroup(21, kToday, 1000);
        m_edited.Set(policy_group_field::kGroupNo, 1);
        m_form = DayForm(kToday, "1.01");
        // The group changed, or another one of the same day, saved first.
        std::string error;
        EXPECT_TRUE(m_change != EChange::Add
                        ? Save()
                        : store.AddPolicyGroup(Group(0, 5, kToday, {BuyItem("000001", 100000, 100)}), error))
            << error;
        store.SetSaveFailureNotice(&TellSaveFailureInABox);
        m_form.funds = "1.03";
        m_groupsBefore = Stored();
    }
    std::string Folder() const override { return MonthFolder(folders.Account(), kToday); }
    std::string Tree() const override { return plat::ProgramFolder(); }
    std::string File() const override { return GroupFilePath(folders.Account(), kToday); }
    bool Change() override
    {
        if (m_change != EChange::Delete)
            return Save();
        return store.MarkGroupDeleted(m_edited.Get(policy_group_field::kGroupId), kToday);
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_EQ(Stored(), m_groupsBefore);
        CRichesManagerSetting otherSettings;
        CPolicyGroupManager other{otherSettings};
        other.SetDataManager(&calendar, &clock);
        other.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        ASSERT_TRUE(other.LoadForAccount(AccountFolderScope::kFund));
        std::vector<std::string> onDisk;
        for (const SPolicyGroup* group : other.Groups())
            if (group->IsLive())
                onDisk.push_back(Describe(*group));
        EXPECT_EQ(onDisk, m_groupsBefore);
    }

private:
    bool Save() { return SaveGroupToManager(m_edited, m_form, {&m_lookups, &settings}, store, &m_host); }
    static std::string Describe(const SPolicyGroup& group)
    {
        return std::to_string(group.Get(policy_group_field::kGroupId)) + ":" +
               std::to_string(group.Get(policy_group_field::kOccupiedFunds));
    }
    std::vector<std::string> Stored() const
    {
        std::vector<std::string> live;
        for (const SPolicyGroup* group : store.Groups())
            if (group->IsLive())
                live.push_back(Describe(*group));
        return live;
    }

    EChange m_change;
    CalendarLookups m_lookups{calendar};
    FakeManagerHost m_host;
    SPolicyGroup m_edited;
    SBuyGroupForm m_form;
    std::vector<std::string> m_groupsBefore;
};

// The numbers of the live groups of a store.
std::set<int> LiveNumbers(const CPolicyGroupManager& store)
{
    std::set<int> numbers;
    for (const SPolicyGroup* group : store.Groups())
        if (group->IsLive())
            numbers.insert(group->Get(policy_group_field::kGroupNo));
    return numbers;
}

// A one-key run deleting the two stored groups of a day, whose one save goes into the month
// folder of the group files when the run ends: every deletion of the run is taken back and told
// through the store's notice, as the conditional-order view shows it, naming the groups.
class OneKeyDeletionRig : public ISaveRig, protected PolicyStoreParts {
public:
    explicit OneKeyDeletionRig(ScriptedPresenter& presenter) : m_presenter(presenter)
    {
        At(kToday, 100000);
        Open();
        std::string error;
        for (const std::int32_t number : {1, 2}) {
            SPolicyGroup group = ShanghaiGroup(20 + number, kToday, 1000);
            group.Set(policy_group_field::kGroupNo, number);
            EXPECT_TRUE(store.AddPolicyGroup(group, error)) << error;
        }
        store.SetSaveFailureNotice(&TellSaveFailureInABox);
        // The run goes on only while its progress window shows, which needs a shown owner.
        m_parent.CreateWidgetWindow(nullptr);
        m_parent.GetWidget()->show();
        m_dialog = std::make_unique<COneKeyCommitDlg>(
            static_cast<int>(EOneKeyMode::Delete), &m_parent,
            SOneKeyParts{&store, &m_lookups, &calendar, &settings, &m_host, &m_manager, {}});
        EXPECT_TRUE(m_dialog->Create());
    }
    ~OneKeyDeletionRig() override { m_dialog->DestroyWindow(); }
    std::string Folder() const override { return MonthFolder(folders.Account(), kToday); }
    std::string Tree() const override { return plat::ProgramFolder(); }
    std::string File() const override { return GroupFilePath(folders.Account(), kToday); }
    bool Change() override
    {
        m_dialog->ClickCheckBox(0);
        static_cast<QAbstractButton*>(m_dialog->GetDlgItem(IDOK))->click();
        return LiveNumbers(store).empty();
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_EQ(LiveNumbers(store), (std::set<int>{1, 2}));
        const std::string& told = m_presenter.Boxes().back().text;
        EXPECT_NE(told.find("未能删除"), std::string::npos) << told;
        EXPECT_NE(told.find("组号1"), std::string::npos) << told;
        EXPECT_NE(told.find("组号2"), std::string::npos) << told;
        CRichesManagerSetting otherSettings;
        CPolicyGroupManager other{otherSettings};
        other.SetDataManager(&calendar, &clock);
        other.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        ASSERT_TRUE(other.LoadForAccount(AccountFolderScope::kFund));
        EXPECT_EQ(LiveNumbers(other), LiveNumbers(store));
    }

private:
    ScriptedPresenter& m_presenter;
    CalendarLookups m_lookups{calendar};
    FakeManagerHost m_host;
    policy_server_test::RecordingManager m_manager;
    CWidgetWnd m_parent;
    std::unique_ptr<COneKeyCommitDlg> m_dialog;
};

// The conditional-order settings: the group settings dialog, told through the settings' notice
// as the conditional-order view shows it.
class OrderSettingsRig : public ISaveRig {
public:
    explicit OrderSettingsRig(ScriptedPresenter& presenter) : m_presenter(presenter)
    {
        m_settings.SetServerClock(&m_clock);
        m_settings.LoadForAccount(AccountFolderScope::kFund);
        EXPECT_TRUE(m_settings.Save());
        m_settings.SetSaveFailureNotice(&TellSaveFailureInABox);
    }
    std::string Folder() const override { return m_folders.Account(); }
    std::string Tree() const override { return plat::ProgramFolder(); }
    std::string File() const override { return m_settings.FilePath(); }
    bool Change() override
    {
        m_presenter.RunNextDialog([](CDialog& dialog) {
            auto* count = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgGroupSet::kCountId));
            count->setText("9");
            Click(dialog, IDOK);
            return dialog.GetModalResult();
        });
        return RunGroupSettings(nullptr, m_settings);
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_EQ(m_settings.GetResubmitCount(), kDefaultResubmitCount);
        CRichesManagerSetting reread;
        reread.LoadForAccount(AccountFolderScope::kFund);
        EXPECT_TRUE(std::ranges::equal(reread.Bytes(), m_settings.Bytes()));
    }

private:
    ScriptedPresenter& m_presenter;
    AccountFolderScope m_folders;
    FakeClockScope m_fake;
    CPolicyClock m_clock;
    CRichesManagerSetting m_settings;
};

// The flash order's settings, changed through its settings dialog.
class FlashSettingsRig : public ISaveRig {
public:
    explicit FlashSettingsRig(ScriptedPresenter& presenter) : m_presenter(presenter)
    {
        m_plugin.host.CreateMainWindow();
        EXPECT_TRUE(SaveFlashOrderSettings(File(), m_before));
        const std::optional<FlashCommand> command = ParseFlashCommand("buy,600000,105000");
        m_dialog = std::make_unique<CFlashOrderDlg>(std::get<SFlashOrderCommand>(*command), nullptr);
        EXPECT_TRUE(m_dialog->Create());
    }
    ~FlashSettingsRig() override { m_dialog->DestroyWindow(); }
    std::string Folder() const override { return std::filesystem::path(File()).parent_path().string(); }
    std::string Tree() const override { return m_plugin.folder.Path(); }
    std::string File() const override { return FlashOrderSettingsPath(m_plugin.folder.Path(), 880001); }
    bool Change() override
    {
        m_presenter.RunNextDialog([](CDialog& dialog) {
            Click(dialog, CFlashOrderSetDlg::kFixed);
            qobject_cast<QLineEdit*>(dialog.GetDlgItem(CFlashOrderSetDlg::kQuantity))->setText("300");
            Click(dialog, IDOK);
            return IDOK;
        });
        Click(*m_dialog, CFlashOrderDlg::kSettings);
        return m_dialog->Settings() == FlashOrderSettings{0, 300, 60};
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_EQ(m_dialog->Settings(), m_before);
        EXPECT_EQ(LoadFlashOrderSettings(File()), m_before);
    }

private:
    ScriptedPresenter& m_presenter;
    order_view_test::PluginWithRiskTips m_plugin;
    FlashOrderSettings m_before{1, 0, 60};
    std::unique_ptr<CFlashOrderDlg> m_dialog;
};

// The user's list layouts, changed through the column dialog.
class ColumnOrderDialog final : public IListColumnDialogs {
public:
    int RunColumnOrder(const std::vector<SListColItem>& current, const std::vector<SListColItem>&,
                       std::vector<SListColItem>& result) override
    {
        result = current;
        result.pop_back();
        return IDOK;
    }
    int RunColumnSum(const std::vector<SListColItem>&, std::vector<SListColItem>&) override { return IDCANCEL; }
};

class LayoutRig : public ISaveRig {
public:
    LayoutRig()
    {
        const std::string layouts = m_folder.File("Settings/DataListCfg.xml");
        std::filesystem::create_directories(m_folder.File("Settings"));
        EXPECT_TRUE(plat::WriteFileAtomic(layouts, kSellListLayouts));
        m_settings.LoadListLayouts(layouts);
        EXPECT_EQ(m_config.ShowColumnOrderDialog(kSellList), TRUE) << "the first change, saved";
        m_before = *m_settings.GetUserListLayout(kSellList);
    }
    std::string Folder() const override { return m_folder.File("User"); }
    std::string Tree() const override { return m_folder.Path(); }
    std::string File() const override { return m_folder.File("User/DataListCfgUserSet.dat"); }
    bool Change() override { return m_config.ShowColumnOrderDialog(kSellList) == TRUE; }
    void ExpectWhatTheFileHolds() override
    {
        ASSERT_NE(m_settings.GetUserListLayout(kSellList), nullptr);
        EXPECT_EQ(*m_settings.GetUserListLayout(kSellList), m_before);
        CSettings reread;
        reread.LoadUserListLayouts(File());
        ASSERT_NE(reread.GetUserListLayout(kSellList), nullptr);
        EXPECT_EQ(*reread.GetUserListLayout(kSellList), m_before);
    }

private:
    TempFolder m_folder;
    CSettings m_settings;
    ColumnOrderDialog m_dialogs;
    CListColumnConfig m_config{m_settings,
                               [this] {
                                   std::filesystem::create_directories(m_folder.File("User"));
                                   return File();
                               },
                               &m_dialogs};
    SListColCfg m_before;
};

// The plug-in's current account is 1001, with a Shanghai shareholder account.
void UseAccount1001(order_view_test::PluginWithRiskTips& plugin)
{
    SAccountInfo& account = plugin.manager.ResetAccount(1);
    SKyvernAccountRecord record;
    record.marketCode = "1";
    record.shareholderAccount = "A1";
    record.fundAccount = 880001;
    account.SetLoginRecord(0, record);
    std::array<BYTE, 2> kind{'Z', 0};
    std::array<BYTE, 65> text{};
    std::memcpy(text.data(), "1001", 4);
    std::array<BYTE, 31> password{};
    account.SetLoginFields(kind, text, password);
}

// The pre-placed book of account 1001, added to in its window.
class PreEmbedRig : public ISaveRig {
public:
    PreEmbedRig()
    {
        UseAccount1001(m_plugin);
        m_parent.CreateWidgetWindow(nullptr);
        m_view = new CViewPreEmbed;
        m_view->SetEditor([](SPreEmbedRecord& added, bool) {
            added.market = '1';
            pre_embed::SetText(added.stkcode, "600000");
            added.buyflag = 1;
            added.price = 10;
            added.qty = 100;
            return true;
        });
        EXPECT_EQ(m_view->CreateUnder(&m_parent), TRUE);
        Click(*m_view, CViewPreEmbed::kAdd);
        m_before = Bytes(File());
    }
    ~PreEmbedRig() override { m_view->Close(); }
    std::string Folder() const override { return m_plugin.folder.File("InfoCustom/1001"); }
    std::string Tree() const override { return m_plugin.folder.Path(); }
    std::string File() const override { return m_plugin.folder.File("InfoCustom/1001/YMD.dat"); }
    bool Change() override
    {
        Click(*m_view, CViewPreEmbed::kAdd);
        return m_view->Book()->Entries().size() == 2;
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_EQ(m_view->Book()->Entries().size(), 1u);
        EXPECT_EQ(m_view->List()->GetItemCount(), 1);
        EXPECT_EQ(Bytes(File()), m_before);
    }

private:
    order_view_test::PluginWithRiskTips m_plugin;
    CWidgetWnd m_parent;
    CViewPreEmbed* m_view = nullptr;
    std::string m_before;
};

// The pre-placed book of account 1001 whose file is cut inside its last record, opened in its
// window: the save at the opening, which would write the whole records, fails. The cut file stays
// where it is, untouched, and the box says so with the failure; the window opened again reads the
// same records, and its save then keeps the cut file aside.
class PreEmbedCutRig : public ISaveRig {
public:
    explicit PreEmbedCutRig(ScriptedPresenter& presenter) : m_presenter(presenter)
    {
        UseAccount1001(m_plugin);
        m_parent.CreateWidgetWindow(nullptr);
        std::filesystem::create_directories(Folder());
        SPreEmbedRecord record;
        record.market = '1';
        pre_embed::SetText(record.stkcode, "600000");
        m_cut = pre_embed::Serialize(record) + pre_embed::Serialize(record).substr(0, 100);
        EXPECT_TRUE(plat::WriteFileAtomic(File(), m_cut));
    }
    ~PreEmbedCutRig() override
    {
        if (m_view != nullptr)
            m_view->Close();
    }
    std::string Folder() const override { return m_plugin.folder.File("InfoCustom/1001"); }
    std::string Tree() const override { return m_plugin.folder.Path(); }
    std::string File() const override { return m_plugin.folder.File("InfoCustom/1001/YMD.dat"); }
    bool Change() override
    {
        Open();
        return std::filesystem::exists(File() + ".cut-short");
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_EQ(m_view->List()->GetItemCount(), 1);
        EXPECT_NE(m_presenter.Boxes().back().text.find("仍在原处，未作改动：\r\n" + File()), std::string::npos)
            << m_presenter.Boxes().back().text;
        EXPECT_FALSE(std::filesystem::exists(File() + ".cut-short"));
        // Opened again (the book goes with its last window), where the save succeeds.
        m_view->Close();
        m_presenter.AnswerNextBox(IDOK);
        Open();
        EXPECT_EQ(m_view->List()->GetItemCount(), 1);
        EXPECT_NE(m_presenter.Boxes().back().text.find(File() + ".cut-short"), std::string::npos);
        EXPECT_EQ(Bytes(File() + ".cut-short"), m_cut);
        EXPECT_EQ(Bytes(File()), m_cut.substr(0, pre_embed::kRecordSize));
    }

private:
    void Open()
    {
        m_view = new CViewPreEmbed;
        EXPECT_EQ(m_view->CreateUnder(&m_parent), TRUE);
    }

    ScriptedPresenter& m_presenter;
    order_view_test::PluginWithRiskTips m_plugin;
    CWidgetWnd m_parent;
    CViewPreEmbed* m_view = nullptr;
    std::string m_cut;
};

// An export of a list into the chosen file, over an older export of the same name.
class ExportRig : public ISaveRig {
public:
    explicit ExportRig(ScriptedPresenter& presenter) : m_presenter(presenter)
    {
        std::filesystem::create_directories(Folder());
        EXPECT_TRUE(plat::WriteFileAtomic(File(), "older export\r\n"));
        m_dialogs.SetExportHooks({[this](const std::string& path) { m_opened.push_back(path); },
                                  [](QPrinter&) { return false; }, [this] { return Folder(); }});
    }
    std::string Folder() const override { return m_folder.File("Exports"); }
    std::string Tree() const override { return m_folder.Path(); }
    std::string File() const override { return m_folder.File("Exports/holdings.txt"); }
    bool Change() override
    {
        m_presenter.RunNextDialog([this](CDialog& dialog) {
            dialog.SetDlgItemText(COutPutDataDlg::kTextPathId, File());
            Click(dialog, IDOK);
            return dialog.GetModalResult();
        });
        m_dialogs.ExportData("持仓", 1, 1, &m_rows, [](void* rows, int row, int column) {
            return (*static_cast<std::vector<std::vector<std::string>>*>(
                rows))[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        });
        return !m_opened.empty();
    }
    void ExpectWhatTheFileHolds() override
    {
        EXPECT_TRUE(m_opened.empty()) << "a file not written is never opened as the export";
        EXPECT_EQ(Bytes(File()), "older export\r\n");
    }

private:
    ScriptedPresenter& m_presenter;
    TempFolder m_folder;
    std::vector<std::vector<std::string>> m_rows{{"600000"}};
    std::vector<std::string> m_opened;
    CManagerDialogs m_dialogs{{}, {}};
};

struct SaveCase {
    const char* name;
    std::function<std::unique_ptr<ISaveRig>(ScriptedPresenter&)> make;
};

const SaveCase kCases[] = {
    {"conditionalOrderGroupAdded",
     [](ScriptedPresenter&) { return std::make_unique<GroupRig>(GroupRig::EChange::Add); }},
    {"conditionalOrderGroupChanged",
     [](ScriptedPresenter&) { return std::make_unique<GroupRig>(GroupRig::EChange::Change); }},
    {"conditionalOrderGroupDeleted",
     [](ScriptedPresenter&) { return std::make_unique<GroupRig>(GroupRig::EChange::Delete); }},
    {"conditionalOrderOneKeyDeletions", [](ScriptedPresenter& p) { return std::make_unique<OneKeyDeletionRig>(p); }},
    {"conditionalOrderSettings", [](ScriptedPresenter& p) { return std::make_unique<OrderSettingsRig>(p); }},
    {"flashOrderSettings", [](ScriptedPresenter& p) { return std::make_unique<FlashSettingsRig>(p); }},
    {"listLayout", [](ScriptedPresenter&) { return std::make_unique<LayoutRig>(); }},
    {"prePlacedBook", [](ScriptedPresenter&) { return std::make_unique<PreEmbedRig>(); }},
    {"prePlacedBookCutAtItsOpening", [](ScriptedPresenter& p) { return std::make_unique<PreEmbedCutRig>(p); }},
    {"export", [](ScriptedPresenter& p) { return std::make_unique<ExportRig>(p); }},
};

class SaveToAReadOnlyFolder : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveToAReadOnlyFolder, IsToldWithTheFileAndTheReasonAndNothingGoesOnAsSaved)
{
    ScriptedPresenter presenter;
    const std::unique_ptr<ISaveRig> rig = GetParam().make(presenter);
    ASSERT_TRUE(std::filesystem::is_directory(rig->Folder())) << rig->Folder();
    const std::string before = Bytes(rig->File());
    const std::size_t boxesBefore = presenter.Boxes().size();
    presenter.AnswerNextBox(IDOK);
    {
        const ReadOnlyFolder readOnly(rig->Folder(), rig->Tree());
        const UnprivilegedScope investor;
        ASSERT_TRUE(investor.Holds()) << investor.Error();
        EXPECT_FALSE(rig->Change()) << "the window heard that its change was saved";
    }
    ASSERT_EQ(presenter.Boxes().size(), boxesBefore + 1);
    const MessageBoxCall& box = presenter.Boxes().back();
    EXPECT_NE(box.text.find(rig->File()), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(kNoWritePermission), std::string::npos) << box.text;
    EXPECT_EQ(Bytes(rig->File()), before);
    rig->ExpectWhatTheFileHolds();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveToAReadOnlyFolder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The download of a login hands the server's groups to the store as the view's worker does: one
// of them new to this client, whose month folder has become read-only. The server holds the
// group, so it stays listed; the box says that it is listed but could not be saved, with the file
// and why, and never that it was not added.
class ServerGroupsAtLogin : public ::testing::Test, protected PolicyStoreParts {};

TEST_F(ServerGroupsAtLogin, ANewGroupStaysListedAndTheBoxSaysItCouldNotBeSaved)
{
    At(kToday, 100000);
    Open();
    std::string error;
    ASSERT_TRUE(store.AddPolicyGroup(Group(0, 5, kToday, {BuyItem("000001", 100000, 100)}), error)) << error;
    ScriptedPresenter presenter;
    store.SetSaveFailureNotice(&TellSaveFailureInABox);
    SPolicyGroup listed = ShanghaiGroup(4, kToday, 1000);
    listed.Set(policy_group_field::kGroupNo, -1);
    listed.Set(policy_group_field::kServerGroupStatus, DWORD{10});
    listed.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    std::vector<SBuiltGroup> built{{SBuiltGroup::EFrom::GroupList, listed}};
    const std::string file = GroupFilePath(folders.Account(), kToday);
    const std::string before = Bytes(file);
    std::vector<std::string> errors;
    presenter.AnswerNextBox(IDOK);
    {
        const ReadOnlyFolder readOnly(MonthFolder(folders.Account(), kToday), plat::ProgramFolder());
        const UnprivilegedScope investor;
        ASSERT_TRUE(investor.Holds()) << investor.Error();
        TakeBuiltGroups(store, built, nullptr, [&errors](const std::string& text) { errors.push_back(text); });
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    const SPolicyGroup* kept = store.FindActiveGroup(4, kToday, 0);
    ASSERT_NE(kept, nullptr) << "the server's group is listed";
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    const std::string& text = presenter.Boxes()[0].text;
    const std::string name = "组号" + std::to_string(kept->Get(policy_group_field::kGroupNo));
    for (const std::string& part :
         {"服务器上的条件单已列出，但未能保存到文件：" + name, file, std::string(kNoWritePermission)})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find("未能添加"), std::string::npos) << text;
    EXPECT_EQ(text.find("撤销"), std::string::npos) << text;
    EXPECT_EQ(Bytes(file), before);
    store.SetSaveFailureNotice({});
}

}  // namespace
