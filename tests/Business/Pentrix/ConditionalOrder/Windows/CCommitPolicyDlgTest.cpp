/*
 * Drives the group dialog through its real controls and checks three things: what it shows, what
 * it changes in the group, and what it reports. The fixture builds a group in memory and hands it
 * to the dialog with fixed lookups and settings. Saving and confirming go to handlers that record
 * the form and return a scripted result. Message boxes and the item editor are answered by a
 * presenter whose replies must be queued before the click that raises them. A finished save or
 * submission is posted to the parent window, so a test has to run the event loop before it looks
 * for that message.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CHelpView.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/ScriptedPresenter.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using D = CCommitPolicyDlg;
using E = CEditPolicyDlg;

// Fixed answers keep the tests independent of market data and of the clock. The current date is
// 20261215 and the submit date is one day later, which is what lets the calendar test choose a
// date that is too early.
class CodeLookups final : public IBuyItemLookups {
public:
    bool IsCodeAllowed(std::string_view, bool) const override { return true; }
    bool GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& market) const override
    {
        name = "证券" + std::string(code);
        // Codes starting with 6 or 204 belong to Shanghai and the rest to Shenzhen, so 204001 and
        // 131810 give a repo group one order in each market.
        market = code.starts_with('6') || code.starts_with("204") ? MarketWord("SHHQ") : MarketWord("SZHQ");
        return true;
    }
    float GetPreClosePrice(std::string_view, DWORD) const override { return 10.0f; }
    DWORD CurrentDate() const override { return 20261215; }
    DWORD GetSubmitTradeDate(EGroupKind) const override { return 20261216; }
    bool CanSubmitNow(EGroupKind) const override { return true; }
    SServerTime ServerNow() const override { return {20261215, 100000}; }
    bool IsTradingDay(DWORD) const override { return true; }
};

// Prices are whole numbers in ten-thousandths: 100000 is 10.00. With lower set, the second and
// third positions are switched on 1.00 and 2.00 below the first, so a price of 95000 gives 9.50,
// 8.50 and 7.50, and the security fills three rows of the grid instead of one.
SEditPolicyValues Security(const char* code, std::int64_t price, bool lower = false)
{
    SEditPolicyValues values;
    values.market = code[0] == '6' || code[0] == '2' ? "1" : "0";
    values.code = code;
    values.name = "证券";
    values.firstPrice = price;
    values.firstQty = 100;
    values.preClose = 100000;
    values.secondOn = values.thirdOn = lower;
    values.secondPrice = price - 10000;
    values.secondQty = 100;
    values.thirdPrice = price - 20000;
    values.thirdQty = 100;
    return values;
}

// Holds everything the dialog points to. The dialog gets the addresses of the group, lookups,
// settings and parent, so these must outlive it, and a test can change the group or the settings
// behind an open dialog.
class CommitPolicy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is installed before a dialog is created and removed only after the dialog is
        // gone, so the dialog has it for its whole life.
        SetPentrixManager(&manager);
        parent.CreateWidgetWindow(nullptr);
        parent.OnMessage(WM_PREPARED_GROUP_SAVED, [this](WPARAM, LPARAM l) {
            // The message's second parameter carries the group's period. It is kept so that a test
            // can check both that the list was told and with which value.
            posted.push_back(static_cast<int>(l));
            return LRESULT{0};
        });
        // The defaults shared by the tests: group 7, period 2, 09:30:00 to 14:30:00 written as
        // HHMMSS numbers, and a 3 percent restriction switched on. A test that needs other values
        // sets them before Open, because the dialog fills its controls from the group when it is
        // created.
        group.Set(policy_group_field::kGroupNo, 7);
        group.Set(policy_group_field::kTradeDate, DWORD{20261216});
        group.Set(policy_group_field::kSignalType, WORD{2});
        group.Set(policy_group_field::kTimeBegin, DWORD{93000});
        group.Set(policy_group_field::kTimeEnd, DWORD{143000});
        settings.Set(settings_field::kRestrictionOn, BYTE{1});
        settings.Set(settings_field::kRestrictionPercent, 3.0f);
    }
    void TearDown() override
    {
        // Destroyed by hand, since the fixture's members would otherwise go only after TearDown
        // has already removed the manager.
        dialog.reset();
        SetPentrixManager(nullptr);
    }
    // Creates the dialog in the given mode and may be called again in one test; the previous
    // dialog is destroyed once the new one has been constructed. A failed assertion here leaves
    // Open but not the test that called it.
    void Open(int mode)
    {
        // Lookups, settings and handlers are set between construction and Create, so they are in
        // place when the controls are filled.
        dialog = std::make_unique<D>(&group, mode, &parent);
        dialog->SetLookups(&lookups);
        dialog->SetSettings(&settings);
        dialog->SetCommitHandlers({[this](SPolicyGroup&, SBuyGroupForm& form) {
                                       // The form is copied before the date is changed, so saved
                                       // holds what the dialog read from its controls and not what
                                       // the handler sent back.
                                       saved = form;
                                       if (dateAfterSave != 0)
                                           form.date = dateAfterSave;
                                       // The comma counts the call first and then returns the
                                       // scripted result, so a save that is made to fail is
                                       // counted too.
                                       return ++saves, saveResult;
                                   },
                                   [this](SPolicyGroup&) { return ++confirms, true; }});
        ASSERT_TRUE(dialog->Create());
    }
    // Turns the group into a repo group. It is called before Open, as captions, columns and the
    // trading window depend on the kind.
    void Repo() { group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(EGroupKind::Repo)); }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(dialog->GetDlgItem(id)); }
    QPushButton* Button(int id) { return qobject_cast<QPushButton*>(dialog->GetDlgItem(id)); }
    std::vector<std::string> Items(int id)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Combo(id)->count(); ++i)
            texts.push_back(Combo(id)->itemText(i).toStdString());
        return texts;
    }
    // Reads one grid cell as the user sees it. Data rows count from 1, so row 1 shows item 0 of
    // the group. The colour is handed out only when the caller asks for it.
    std::string Cell(int row, int col, COLORREF* colour = nullptr)
    {
        QString text;
        COLORREF c = 0;
        int format = 0;
        (void)dialog->ItemGrid()->GetCellText(row, col, &text, &c, &format);
        if (colour != nullptr)
            *colour = c;
        return text.toStdString();
    }
    void Select(int row)
    {
        // The old selection is cleared first, so that the buttons react to the security of this
        // row alone. SelectRowsOfItem then marks the rows of all its positions.
        dialog->ItemGrid()->Grid()->ClearSelection(false);
        dialog->SelectRowsOfItem(row);
    }
    std::string ClickExpectingTip(int id)
    {
        // The box opens and is answered inside click(), so the reply has to be waiting beforehand.
        // The text returned is that of the newest box recorded so far.
        presenter.AnswerNextBox(IDOK);
        Button(id)->click();
        return presenter.Boxes().empty() ? std::string() : presenter.Boxes().back().text;
    }
    // The next item editor gets this script; it ends with OK.
    void ScriptEditor(std::function<void(CDialog&)> fill)
    {
        // The script is captured by copy because it runs later, when a click opens the editor and
        // ScriptEditor has already returned.
        presenter.RunNextDialog([fill](CDialog& editor) {
            fill(editor);
            qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK))->click();
            return editor.GetModalResult();
        });
    }
    static void Type(CDialog& editor, int id, const char* text)
    {
        qobject_cast<QLineEdit*>(editor.GetDlgItem(id))->setText(QString::fromUtf8(text));
    }
    void Settle()
    {
        // Several passes are made because an event handled in one pass can queue another, as with
        // a posted message that leads to a repaint.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last, after the dialog whose boxes it answers.
    ScriptedPresenter presenter;
    reqdata_test::ScriptedManager manager;
    CodeLookups lookups;
    CRichesManagerSetting settings;
    SPolicyGroup group;
    CWidgetWnd parent;
    std::unique_ptr<D> dialog;
    std::vector<int> posted;
    int saves = 0;
    int confirms = 0;
    bool saveResult = true;
    SBuyGroupForm saved;
    DWORD dateAfterSave = 0;  // the save handler sets the form's date back to it
};

// Runs one group through the five modes. Modes 1 and 8 share a caption and both offer Save, but 8
// also locks adding; mode 2 swaps Save for a confirming OK button, and mode 3 leaves just the view
// button.
TEST_F(CommitPolicy, CaptionsAndControlsFollowTheMode)
{
    // One security is present in each mode, so a disabled Add button cannot be explained by an
    // empty or a full group.
    ASSERT_TRUE(AddSecurity(group, Security("600000", 100000)));
    struct Case {
        int mode;
        const char* caption;
        bool okShown, saveShown, viewShown, addEnabled, periodEnabled;
        const char* okText;
    };
    for (const Case& c : {Case{0, "添加条件单（组号：7）", false, true, false, true, true, "提交"},
                          Case{1, "修改条件单（组号：7）", false, true, false, true, false, "提交"},
                          Case{2, "提交条件单（组号：7）", true, false, false, false, false, "确认提交"},
                          Case{3, "查看条件单（组号：7）", false, false, true, false, false, "提交"},
                          Case{8, "修改条件单（组号：7）", false, true, false, false, false, "提交"}}) {
        Open(c.mode);
        QWidget* widget = dialog->GetWidget();
        EXPECT_EQ(dialog->GetWindowText(), c.caption);
        EXPECT_EQ(Button(IDOK)->isVisibleTo(widget), c.okShown) << c.mode;
        EXPECT_EQ(Button(IDOK)->text().toStdString(), c.okText) << c.mode;
        EXPECT_EQ(Button(D::kSave)->isVisibleTo(widget), c.saveShown) << c.mode;
        EXPECT_EQ(Button(D::kView)->isVisibleTo(widget), c.viewShown) << c.mode;
        EXPECT_EQ(Button(D::kAdd)->isEnabled(), c.addEnabled) << c.mode;
        EXPECT_EQ(Combo(D::kPeriod)->isEnabled(), c.periodEnabled) << c.mode;
        EXPECT_FALSE(Button(D::kSave)->isEnabled()) << c.mode;  // nothing changed yet
        // The label reads 15 although one order is already held: it states the limit of a group,
        // not the room left.
        EXPECT_EQ(dialog->GetDlgItemText(D::kMaxAdd), "最大可添加：15");
    }
    // Outside mode 0 the funds show in units of 10,000 without trailing zeros, and without a
    // point that nothing follows.
    group.Set(policy_group_field::kOccupiedFunds, 120000.0);
    Open(1);
    EXPECT_EQ(dialog->GetDlgItemText(D::kFunds), "12");
    // 查看条件单 of a group that holds no funds.
    group.Set(policy_group_field::kOccupiedFunds, 0.0);
    Open(3);
    EXPECT_EQ(dialog->GetDlgItemText(D::kFunds), "0");
    EXPECT_EQ(Items(D::kShanghaiAccount), (std::vector<std::string>{"A123456789(沪)"}));
    EXPECT_EQ(Items(D::kShenzhenAccount), (std::vector<std::string>{"0123456789(深)"}));
}

// Follows the chain of the time controls: the period sets the window, the window sets the hours,
// and the chosen hour sets the minutes that can be picked.
TEST_F(CommitPolicy, TheTimesChooseTheirWindowAndTheHoursTheirMinutes)
{
    Open(0);
    EXPECT_EQ(Combo(D::kPeriod)->currentText().toStdString(), "60分钟");
    EXPECT_EQ(Combo(D::kWindow)->currentText().toStdString(), "09:30-15:00");
    EXPECT_EQ(Combo(D::kBeginHour)->currentText().toStdString(), "9");
    // The window opens at 09:30, so the minutes for hour 9 start at 30 and not at 00.
    EXPECT_EQ(Items(D::kBeginMinute).front(), "30");
    // The group's own times win over the window's.
    EXPECT_EQ(Combo(D::kEndHour)->currentText().toStdString(), "14");
    EXPECT_EQ(Combo(D::kEndMinute)->currentText().toStdString(), "30");
    // In Qt, setCurrentIndex does not emit activated, which stands for a choice made by the user.
    // Both steps are needed: the first moves the selection, the second makes the dialog react to
    // it.
    Combo(D::kEndHour)->setCurrentIndex(6);
    Combo(D::kEndHour)->activated(6);
    // Entry 6 is the window's closing hour. Trading ends at 15:00, so "00" is the single minute
    // left.
    EXPECT_EQ(Items(D::kEndMinute), (std::vector<std::string>{"00"}));
    Combo(D::kPeriod)->setCurrentIndex(0);
    Combo(D::kPeriod)->activated(0);
    // The first period fixes the window, so its box is locked. The changes made so far also count
    // as edits, which is why Save is now enabled.
    EXPECT_FALSE(Combo(D::kWindow)->isEnabled());
    EXPECT_TRUE(Button(D::kSave)->isEnabled());
    // The sentence is built from the settings: the stored 3.0 appears as a fall, with a minus sign
    // and two decimals.
    EXPECT_EQ(
        dialog->GetDlgItemText(D::kRestriction),
        "限制提交条件：当日涨幅≤-3.00%时，委托状态为“等待执行”的股票暂不向柜台提交委托，“执行中”的股票不受影响。");
}

// A repo session runs until 15:30, half an hour longer than the buy window, and the dialog drops
// what applies to buying only: the reference control, the funds and the restriction text.
TEST_F(CommitPolicy, ARepoGroupKeepsTheFullSessionAndItsOwnTexts)
{
    Repo();
    group.Set(policy_group_field::kSignalType, WORD{1});
    Open(0);
    EXPECT_EQ(Combo(D::kWindow)->currentText().toStdString(), "09:30-15:30");
    Combo(D::kEndHour)->setCurrentIndex(6);
    Combo(D::kEndHour)->activated(6);
    // The closing hour now offers the minutes 00 to 30, which makes 31 entries.
    EXPECT_EQ(Items(D::kEndMinute).size(), 31u);
    EXPECT_EQ(Combo(D::kPeriod)->findText(QString::fromUtf8("日线")), 0);
    EXPECT_EQ(dialog->GetDlgItemText(D::kPeriodLabel), "卖出类型：");
    EXPECT_FALSE(dialog->GetDlgItem(D::kReference)->isVisibleTo(dialog->GetWidget()));
    EXPECT_FALSE(dialog->GetDlgItem(D::kFunds)->isEnabled());
    // Empty even though the fixture switches the restriction on, so the text depends on the kind
    // of group as well as on the settings.
    EXPECT_EQ(dialog->GetDlgItemText(D::kRestriction), "");
    EXPECT_EQ(dialog->ItemGrid()->Columns().size(), 7u);
}

// Fills the group close to its limit of 15 orders, then adds through the editor twice: once within
// the limit and once beyond it. Positions count as orders here, not securities.
TEST_F(CommitPolicy, AddingThroughTheEditorAppendsTheChainedPositions)
{
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(AddSecurity(group, Security(std::to_string(600100 + i).c_str(), 100000)));
    Open(0);
    ScriptEditor([](CDialog& editor) {
        EXPECT_EQ(editor.GetWindowText(), "添加");
        Type(editor, E::kCode, "600000");
        Type(editor, E::kFirstPrice, "9.5");
        Type(editor, E::kFirstQty, "100");
        qobject_cast<QCheckBox*>(editor.GetDlgItem(E::kSecondOn))->click();
        Type(editor, E::kSecondPrice, "9");
        Type(editor, E::kSecondQty, "100");
        Type(editor, E::kPreClose, "10");
    });
    Button(D::kAdd)->click();
    // Eleven single orders plus the two positions of the new security make 13.
    ASSERT_EQ(group.ItemCount(), 13u);
    // The new security is the twelfth, so its first position is numbered 12. Its second position
    // sits in row 13 without a number, because numbers count securities and not rows.
    EXPECT_EQ(Cell(12, D::kNumberCol), "12");
    EXPECT_EQ(Cell(12, D::kPositionCol), "首仓");
    EXPECT_EQ(Cell(13, D::kPositionCol), "2仓");
    EXPECT_EQ(Cell(13, D::kNumberCol), "");
    // The looked-up name is cut to eight bytes: two Chinese characters of two bytes each leave
    // room for four digits of the code.
    EXPECT_EQ(Cell(12, D::kSecurityCol), "600000   证券6000");
    EXPECT_EQ(Cell(12, D::kPriceCol), "9.50及以下");
    // The selection covers the lower position too, so the whole of the new security is marked
    // after adding.
    EXPECT_TRUE(dialog->ItemGrid()->Grid()->IsRowSelected(13));
    EXPECT_TRUE(Button(D::kSave)->isEnabled());
    // With 13 orders held, the editor itself refuses three more.
    presenter.RunNextDialog([this](CDialog& editor) {
        // All three positions are filled in correctly, so the refusal can come only from the
        // count: 13 + 3 = 16, one more than 15.
        Type(editor, E::kCode, "600001");
        Type(editor, E::kFirstPrice, "9.5");
        Type(editor, E::kFirstQty, "100");
        qobject_cast<QCheckBox*>(editor.GetDlgItem(E::kSecondOn))->click();
        Type(editor, E::kSecondPrice, "9");
        Type(editor, E::kSecondQty, "100");
        qobject_cast<QCheckBox*>(editor.GetDlgItem(E::kThirdOn))->click();
        Type(editor, E::kThirdPrice, "8");
        Type(editor, E::kThirdQty, "100");
        Type(editor, E::kPreClose, "10");
        // Queued inside the script because the box is raised by the editor's own OK click while
        // the editor is still open.
        presenter.AnswerNextBox(IDOK);
        qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK))->click();
        EXPECT_FALSE(presenter.Boxes().empty());
        // back() must not be called on an empty list. A fatal assertion is no way out here, since
        // it cannot be used in a function that returns a value, and the editor still has to be
        // ended below.
        if (!presenter.Boxes().empty()) {
            EXPECT_EQ(presenter.Boxes().back().text, "条件数量超限，最多15个");
        }
        // The refused OK leaves the editor running, so the script has to end it for the Add click
        // to return.
        editor.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    Button(D::kAdd)->click();
    EXPECT_EQ(group.ItemCount(), 13u);
}

TEST_F(CommitPolicy, ViewingNumbersEachFirstPositionByItsPlace)
{
    // Buy and repo groups; in the last the codes are gone, as in a group the server sent back
    // without them: first positions still count 1, 2, … and lower positions stay unnumbered.
    struct SCase {
        bool repo;
        bool blankCodes;
        std::vector<std::string> numbers;
    };
    const SCase cases[] = {
        {false, false, {"1", "", "", "2"}},
        {true, false, {"1", "2"}},
        {false, true, {"1", "", "", "2"}},
    };
    // A copy of the group before anything is added. Assigning it back clears the items and also
    // undoes Repo(), so the third case is a buy group again.
    const SPolicyGroup empty = group;
    for (const SCase& c : cases) {
        group = empty;
        if (c.repo) {
            Repo();
            ASSERT_TRUE(AddSecurity(group, Security("204001", 21000)));
            ASSERT_TRUE(AddSecurity(group, Security("131810", 22000)));
        } else {
            // Three positions and then one give four rows, with numbers in the first and the last.
            ASSERT_TRUE(AddSecurity(group, Security("600000", 100000, true)));
            ASSERT_TRUE(AddSecurity(group, Security("000001", 100000)));
        }
        // The codes are blanked after the securities were added, which leaves the positions
        // intact. Numbering therefore has to go by position and cannot compare codes.
        if (c.blankCodes)
            for (std::size_t i = 0; i < group.ItemCount(); ++i)
                group.Item(i)->SetText(signal_item_field::kStockCode, "");
        Open(3);
        std::vector<std::string> numbers;
        for (std::size_t row = 1; row <= group.ItemCount(); ++row)
            numbers.push_back(Cell(static_cast<int>(row), D::kNumberCol));
        EXPECT_EQ(numbers, c.numbers) << c.repo << c.blankCodes;
        // The dialog goes before the next round refills the group it points to.
        dialog.reset();
    }
}

// Opens the editor by a double click on the second row and changes just the quantity. The new
// quantity must reach the first order as well, while the code and its place in the list stay the
// same.
TEST_F(CommitPolicy, EditingReplacesTheSecurityAndRepoOrdersShareTheQuantity)
{
    Repo();
    ASSERT_TRUE(AddSecurity(group, Security("204001", 21000)));
    ASSERT_TRUE(AddSecurity(group, Security("131810", 22000)));
    Open(1);
    ScriptEditor([](CDialog& editor) {
        EXPECT_EQ(editor.GetWindowText(), "编辑");
        EXPECT_EQ(editor.GetDlgItemText(E::kFirstQty), "100");
        Type(editor, E::kFirstQty, "30");
    });
    // The clicks below are aimed at cell rectangles, so the grid has to be shown and laid out
    // first.
    dialog->GetWidget()->show();
    Settle();
    CGridView* grid = dialog->ItemGrid()->Grid();
    // A double click starts with the click that makes the row the focus row.
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->GetCellRect(2, 2).center());
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, grid->GetCellRect(2, 2).center());
    // Nothing left in the queue means that the double click did open the editor and used up its
    // script.
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
    ASSERT_EQ(group.ItemCount(), 2u);
    EXPECT_EQ(Cell(2, 2), "131810   证券1318");  // the name the lookup gave, in eight bytes
    // Row 1 was not edited, yet it changes from 100 to 30 together with row 2.
    for (int row : {1, 2})
        EXPECT_EQ(Cell(row, 4), "30") << row;  // 委托数量 of a repo group is its fourth column after 序号
}

// Works on five rows: 600000 in row 1, 000001 with its three positions in rows 2 to 4, and 600036
// in row 5. Moves and deletes act on a whole security, so the rows of one code stay together.
TEST_F(CommitPolicy, MovesAndDeletesRefuseWhatIsSubmitted)
{
    ASSERT_TRUE(AddSecurity(group, Security("600000", 100000)));
    ASSERT_TRUE(AddSecurity(group, Security("000001", 100000, true)));
    ASSERT_TRUE(AddSecurity(group, Security("600036", 100000)));
    // Marks the first security as submitted. One such item is enough to lock the group's header,
    // including the account boxes.
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    Open(1);
    EXPECT_TRUE(dialog->IsHeaderLocked());
    EXPECT_FALSE(Combo(D::kShanghaiAccount)->isEnabled());
    EXPECT_FALSE(Button(D::kUp)->isEnabled());  // nothing selected
    Select(1);
    for (int id : {D::kUp, D::kDown, D::kDelete})
        EXPECT_FALSE(Button(id)->isEnabled()) << id;  // a submitted security stays
    Select(2);
    EXPECT_TRUE(dialog->ItemGrid()->Grid()->IsRowSelected(4));  // every row of the security
    // Row 2 itself is not submitted, so its Up button is enabled; the move is refused because it
    // would pass the submitted order above it.
    EXPECT_EQ(ClickExpectingTip(D::kUp), "上面有已经提交的委托，不允许上移！");
    Select(5);
    EXPECT_EQ(ClickExpectingTip(D::kDown), "已经是最后一条了，不能再往下移了！");
    Select(2);
    Button(D::kDown)->click();
    // Down moves the three rows of 000001 past 600036 in one step. They now fill rows 3 to 5,
    // which is why row 3 is selected for the delete.
    EXPECT_EQ(GroupCodes(group), (std::vector<std::string>{"600000", "600036", "000001"}));
    // Deleting raises two boxes, a question and then a report of success, and the replies are used
    // in the order they were queued.
    presenter.AnswerNextBox(IDYES);
    presenter.AnswerNextBox(IDOK);
    Select(3);
    Button(D::kDelete)->click();
    EXPECT_EQ(presenter.Boxes().back().text, "删除委托成功！");
    EXPECT_EQ(GroupCodes(group), (std::vector<std::string>{"600000", "600036"}));
    // With the mark gone, row 1 can be selected for moving again, so the click gets as far as the
    // check for the top of the list.
    group.Item(0)->Set(signal_item_field::kItemFlags, WORD{0});
    Select(1);
    EXPECT_EQ(ClickExpectingTip(D::kUp), "已经是第一条了，不能再上移了！");
}

// A submitted group with a single security is closed to additions. The button stays clickable in
// mode 1, and the refusal comes as a message.
TEST_F(CommitPolicy, ASubmittedSingleSecurityTakesNoOtherAndShowsGrey)
{
    ASSERT_TRUE(AddSecurity(group, Security("600000", 100000)));
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    Open(1);
    EXPECT_EQ(ClickExpectingTip(D::kAdd), "已提交的条件单中只有一只股票时，禁止追加。");
    EXPECT_EQ(dialog->GetDlgItemText(D::kSubmitted), "已提交委托：1");
    EXPECT_EQ(dialog->ItemGrid()->GetCellBkColor(1, 0), CGenericGridWnd::kGreyColour);
    COLORREF colour = 0;
    (void)Cell(1, D::kStatusCol, &colour);
    EXPECT_NE(colour, 255u);  // red marks what is not submitted
}

// The limit is the previous close less the restricted percentage: 10.00 less 3 percent is 9.70. An
// order at 9.80 lies above it and is shown plainly; one at 9.50 falls inside the held-back range
// and gets the mark and the red colour.
TEST_F(CommitPolicy, TheLimitSubmitPriceWarnsInRedAtOrAboveTheOrderPrice)
{
    ASSERT_TRUE(AddSecurity(group, Security("600000", 98000)));
    ASSERT_TRUE(AddSecurity(group, Security("600036", 95000, true)));
    Open(0);
    COLORREF colour = 1;
    EXPECT_EQ(Cell(1, D::kLimitCol, &colour), "9.70及以下");
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(Cell(2, D::kLimitCol, &colour), "！9.70及以下");
    // A COLORREF keeps red in its lowest byte, so 255 is pure red.
    EXPECT_EQ(colour, 255u);
    EXPECT_EQ(Cell(3, D::kLimitCol), "--");  // only first positions are held back
    EXPECT_EQ(Cell(1, D::kPreCloseCol), "10.00");
    EXPECT_EQ(dialog->ItemGrid()->GetCellBkColor(1, 0), 0xFFFFFFu);
    // The warned cell explains itself when the pointer rests on it.
    dialog->GetWidget()->show();
    Settle();
    CGridView* grid = dialog->ItemGrid()->Grid();
    QTest::mouseMove(grid, grid->GetCellRect(2, D::kLimitCol).center());
    EXPECT_EQ(grid->toolTip().toStdString(), "如果条件单中有多只股票，委托价格在限制提交价格范围内，将无法下单。");
    // Moving to a cell without a warning must clear the tip, or the text would stay behind for the
    // wrong order.
    QTest::mouseMove(grid, grid->GetCellRect(1, D::kLimitCol).center());
    EXPECT_TRUE(grid->toolTip().isEmpty());
    // The open dialog shows the change without being told, so the cell reads the settings each
    // time its text is asked for.
    settings.Set(settings_field::kRestrictionOn, BYTE{0});
    EXPECT_EQ(Cell(2, D::kLimitCol), "--");
}

// Goes through the ways of leaving a changed group: Cancel, a save that fails, a save that works,
// and then a close with nothing left to save.
TEST_F(CommitPolicy, ClosingAChangedGroupAsksToSaveAndASaveTellsTheList)
{
    // A group with signal type 4 covers all periods. No entry of the period box stands for that,
    // so the box has no selection.
    group.Set(policy_group_field::kSignalType, WORD{4});
    Open(0);
    EXPECT_TRUE(dialog->AllPeriods());
    EXPECT_EQ(Combo(D::kPeriod)->currentIndex(), -1);
    // The signal alone marks the group as changed, which is what makes the close ask.
    Combo(D::kBeginMinute)->activated(1);
    presenter.AnswerNextBox(IDCANCEL);
    Button(IDCANCEL)->click();
    EXPECT_EQ(presenter.Boxes().back().text, "是否要保存？");
    EXPECT_EQ(presenter.Boxes().back().caption, "选择");
    EXPECT_TRUE(dialog->GetWidget()->isVisible());  // Cancel keeps the dialog
    saveResult = false;
    presenter.AnswerNextBox(IDYES);
    Button(IDCANCEL)->click();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(dialog->IsModified());  // a failed save keeps the dialog and the change
    saveResult = true;
    Button(D::kSave)->click();
    // The message to the parent is posted, not sent, so it arrives only once events are processed.
    Settle();
    EXPECT_EQ(posted, (std::vector<int>{4}));
    EXPECT_FALSE(dialog->IsModified());
    // The number of boxes is taken before the click, so an unwanted question would show up as one
    // more.
    const std::size_t boxes = presenter.Boxes().size();
    Button(IDCANCEL)->click();  // nothing left to save: it closes without asking
    EXPECT_EQ(presenter.Boxes().size(), boxes);
    EXPECT_FALSE(dialog->GetWidget()->isVisible());
}

// Checks both directions of a save: what the dialog reads from its controls into the form, and
// what it takes back from the form when the save is refused.
TEST_F(CommitPolicy, SavingReadsTheControlsAndTakesBackARefusedDate)
{
    ASSERT_TRUE(AddSecurity(group, Security("600000", 100000)));
    group.Set(policy_group_field::kOccupiedFunds, 123400.0);
    Open(1);
    qobject_cast<QLineEdit*>(dialog->GetDlgItem(D::kFunds))->setText("12.5");
    // Choosing hour 11 refills the minutes and starts them at 00, so the end changes from 143000
    // to 110000 and does not keep its 30 minutes.
    Combo(D::kEndHour)->setCurrentIndex(Combo(D::kEndHour)->findText("11"));
    Combo(D::kEndHour)->activated(Combo(D::kEndHour)->currentIndex());
    dateAfterSave = 20261217;
    saveResult = false;
    Button(D::kSave)->click();
    EXPECT_EQ(saved.owner, dialog->GetSafeHwnd());
    EXPECT_EQ(saved.mode, 1);
    // The funds travel as the typed text in units of 10,000; the stored 123400 plays no part once
    // the field has been edited.
    EXPECT_EQ(saved.funds, "12.5");
    EXPECT_EQ(saved.date, DWORD{20261216});
    EXPECT_EQ(saved.period, 2);
    EXPECT_EQ(saved.begin, DWORD{93000});
    EXPECT_EQ(saved.end, DWORD{110000});
    EXPECT_EQ(saved.windowText, "09:30-15:00");
    EXPECT_EQ(saved.shanghaiAccount, "A123456789(沪)");
    // Zero stops the handler from changing the date, so the second save shows what the picker
    // itself now holds.
    dateAfterSave = 0;
    Button(D::kSave)->click();
    EXPECT_EQ(saved.date, DWORD{20261217}) << "the picker shows the date the checks set back";
    EXPECT_TRUE(dialog->IsModified()) << "a refused save keeps the change to save";
}

// The earliest date allowed is the submit date from the lookups, 20261216. The 15th is refused and
// put back to the 16th, while the 18th is accepted without a box.
TEST_F(CommitPolicy, ADateChosenInTheCalendarBeforeTheSubmitDateIsSetBack)
{
    Open(0);
    auto* picker = qobject_cast<QDateEdit*>(dialog->GetDlgItem(D::kDate));
    QCalendarWidget* calendar = picker->calendarWidget();
    presenter.AnswerNextBox(IDOK);
    // Selecting a date in code does not emit clicked, so the signal is sent by hand to stand for
    // the user's click.
    calendar->setSelectedDate(QDate(2026, 12, 15));
    emit calendar->clicked(QDate(2026, 12, 15));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes().back().text, "选择的拟交易日期不能小于当前可提交的条件单日期（20261216）！");
    EXPECT_EQ(picker->date(), QDate(2026, 12, 16));
    calendar->setSelectedDate(QDate(2026, 12, 18));
    emit calendar->clicked(QDate(2026, 12, 18));
    EXPECT_EQ(picker->date(), QDate(2026, 12, 18));
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

// Submitting takes the confirm handler instead of the save handler, then closes with OK and posts
// the group's period.
TEST_F(CommitPolicy, ConfirmingASubmissionTellsTheListWithThePeriod)
{
    ASSERT_TRUE(AddSecurity(group, Security("600000", 100000)));
    Open(2);
    EXPECT_EQ(D::OpenInstance(), dialog.get());
    Button(IDOK)->click();
    Settle();
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(posted, (std::vector<int>{2}));
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    // The market is part of the match: the same code is found under '1' but not under '0'. The
    // answer comes from the group, so it still works after the dialog has closed.
    EXPECT_TRUE(dialog->ContainsStock('1', "600000"));
    EXPECT_FALSE(dialog->ContainsStock('0', "600000"));
    // Destroying the window clears the open instance although the dialog object lives on until
    // TearDown.
    dialog->DestroyWindow();
    EXPECT_EQ(D::OpenInstance(), nullptr);
}

TEST_F(CommitPolicy, AHeaderIconOpensItsHelpBalloon)
{
    ASSERT_TRUE(AddSecurity(group, Security("600000", 100000)));
    Open(0);
    // The test's screen is narrower than the dialog, which opens shrunk to it with the last
    // columns scrolled away; on the smallest screen the program supports every column shows.
    QWidget* widget = dialog->GetWidget();
    // Widened only when narrower than 1000, so a larger window keeps its width.
    widget->resize(std::max(widget->width(), 1000), widget->height());
    widget->show();
    dialog->ItemGrid()->Grid()->repaint();
    Settle();
    const QRect icon = dialog->HeaderIconRect(D::kLimitCol);
    // Checked before the click, because the centre of an empty rectangle would not hit the icon.
    ASSERT_FALSE(icon.isEmpty());
    QTest::mouseClick(dialog->ItemGrid()->Grid(), Qt::LeftButton, Qt::NoModifier, icon.center());
    ASSERT_NE(dialog->HelpBalloon(), nullptr);
    EXPECT_TRUE(dialog->HelpBalloon()->isVisible());
}

}  // namespace
