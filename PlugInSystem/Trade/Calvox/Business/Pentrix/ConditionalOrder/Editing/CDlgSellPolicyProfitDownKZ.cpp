/*
 * Extends the fall-back-1 panel with a row that restricts the condition by time of day.
 * BuildInputs creates three radio buttons and two hour and minute pairs, which Mirror keeps on the
 * same time; Load fills them from entry 0 and TimeChoice turns them back into a mode and a time.
 * CheckClauses holds that time against the order's effective window, and SaveToSignal writes it
 * either as the value in force or, for an item marked by the server, as a pending second segment.
 * ShowSummary then reports the pending state.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownKZ.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {
// The extended fall-back panels' own guard (see fall-back 1).
int g_downKzEchoGuard = 0;
// The hour combos offer 9 to 15 inclusive, seven entries, and start on the last one.
constexpr int kFirstHour = 9;
constexpr int kLastHour = 15;
constexpr int kTimeRowY = 51;  // dialog units
// At this group status ShowSummary keeps the base's state text, even with a change pending.
constexpr DWORD kServerStopped = 30;
// The editor's modes in which a pending change of a server condition is what the investor sees.
bool ShowsPendingTime(int mode)
{
    return mode == 1 || mode == 2 || mode == 5 || mode == 6 || mode == 7 || mode == 9;
}
}  // namespace

CDlgSellPolicyProfitDownKZ::CDlgSellPolicyProfitDownKZ(SPolicyGroup* group, CDlgSellPolicy* editor, int concise,
                                                       int index)
    : CDlgSellPolicyProfitDown(ESellPolicyType::ExtendedFallBack, kIds,
                               {kRangeHighUpperId, kMaxRiseUpperId, kRatioId, kFloorId, kRiseId}, group, editor,
                               concise, index)
{
    // Remembered because SaveToSignal writes this number back for a restored item instead of
    // deriving a new one.
    if (const STradeSignalItem* item = Item(); item != nullptr && index == 0)
        m_number = item->Entry(m_condition, 0).PolicyId();
}

int CDlgSellPolicyProfitDownKZ::Inform(const char* text)
{
    (void)Box(text, "提示", MB_ICONINFORMATION);
    // Lets a check end with "return Inform(...)", since 0 is its failing result.
    return 0;
}

int& CDlgSellPolicyProfitDownKZ::EchoGuard() const
{
    return g_downKzEchoGuard;
}

void CDlgSellPolicyProfitDownKZ::BuildInputs()
{
    CDlgSellPolicyProfitDown::BuildInputs();
    QWidget* surface = Surface();
    const auto radio = [&](int id, const char* text, int x, int width) {
        auto* button = new QRadioButton(QString::fromUtf8(text), surface);
        button->setGeometry(DialogRect(x, kTimeRowY, width, 10));
        AddControl(id, button);
        // clicked comes from the user's action and not from setChecked, so selecting a radio
        // button in Load does not mark the editor changed through this handler.
        QObject::connect(button, &QRadioButton::clicked, surface, [this] {
            if (m_editor != nullptr)
                m_editor->SetChanged(true);
        });
        return button;
    };
    const auto combo = [&](int id, int x) {
        auto* box = new QComboBox(surface);
        box->setGeometry(DialogRect(x, kTimeRowY - 2, 25, 14));
        AddControl(id, box);
        return box;
    };
    const auto label = [&](const char* text, int x, int width) {
        auto* run = new QLabel(QString::fromUtf8(text), surface);
        run->setGeometry(DialogRect(x, kTimeRowY + 1, width, 10));
    };
    m_wholeDay = radio(kWholeDayId, "全时段启用", 75, 56);
    m_disabledBefore = radio(kDisabledBeforeId, "在", 213, 22);
    m_hour1 = combo(kHour1Id, 236);
    label("：", 262, 6);
    m_minute1 = combo(kMinute1Id, 269);
    label("前禁用本条件", 297, 60);
    m_notDisabledBefore = radio(kNotDisabledBeforeId, "在", 422, 22);
    m_hour2 = combo(kHour2Id, 448);
    label("：", 474, 6);
    m_minute2 = combo(kMinute2Id, 482);
    label("前不禁用本条件", 510, 70);
    // The explicit group makes these three exclusive among themselves, whatever other radio
    // buttons share the surface.
    auto* group = new QButtonGroup(surface);
    for (QRadioButton* button : {m_wholeDay, m_disabledBefore, m_notDisabledBefore})
        group->addButton(button);

    for (QComboBox* hour : {m_hour1, m_hour2})
        for (int h = kFirstHour; h <= kLastHour; ++h)
            hour->addItem(QString::number(h));
    for (const auto& [hour, minute] : {std::pair{m_hour1, m_minute1}, std::pair{m_hour2, m_minute2}}) {
        // The hour must be set before FillMinutes, which derives the minute list from it.
        hour->setCurrentIndex(hour->count() - 1);
        FillMinutes(hour, minute);
        // activated fires for the user's choice and not for setCurrentIndex, so the writes Mirror
        // makes to the other row do not call back into Mirror.
        QObject::connect(hour, &QComboBox::activated, surface, [this, hour = hour, minute = minute] {
            FillMinutes(hour, minute);
            Mirror(hour, minute);
        });
        QObject::connect(minute, &QComboBox::activated, surface,
                         [this, hour = hour, minute = minute] { Mirror(hour, minute); });
    }
}

std::vector<QWidget*> CDlgSellPolicyProfitDownKZ::Inputs() const
{
    std::vector<QWidget*> inputs = CDlgSellPolicyProfitDown::Inputs();
    inputs.insert(inputs.end(),
                  {m_wholeDay, m_disabledBefore, m_notDisabledBefore, m_hour1, m_minute1, m_hour2, m_minute2});
    return inputs;
}

void CDlgSellPolicyProfitDownKZ::FillMinutes(QComboBox* hour, QComboBox* minute)
{
    // The minutes on offer depend on the hour, so the list is rebuilt and the former minute is
    // lost; callers that want a certain minute select it afterwards. If an hour offers no minutes,
    // the index stays at -1, which TimeChoice reports as no choice.
    minute->clear();
    for (const std::string& text : EffectiveMinutes(hour->currentText().toInt()))
        minute->addItem(QString::fromStdString(text));
    minute->setCurrentIndex(0);
    if (m_editor != nullptr)
        m_editor->SetChanged(true);
}

void CDlgSellPolicyProfitDownKZ::Mirror(QComboBox* hour, QComboBox* minute)
{
    if (m_editor != nullptr)
        m_editor->SetChanged(true);
    // Until the panel is armed the rows are not coupled; only the changed mark above is set.
    if (!IsArmed())
        return;
    QComboBox* otherHour = hour == m_hour1 ? m_hour2 : m_hour1;
    QComboBox* otherMinute = hour == m_hour1 ? m_minute2 : m_minute1;
    // Order matters: the hour first, then its minutes, then the minute, because FillMinutes resets
    // the selection. Entries are matched by text, and max turns findText's -1 for a missing text
    // into the first entry.
    otherHour->setCurrentIndex(std::max(0, otherHour->findText(hour->currentText())));
    FillMinutes(otherHour, otherMinute);
    otherMinute->setCurrentIndex(std::max(0, otherMinute->findText(minute->currentText())));
}

void CDlgSellPolicyProfitDownKZ::SelectTime(DWORD time)
{
    // Both rows get the same time, split from hhmm00. For 93500 the hour is 93500 / 10000 = 9,
    // looked up as "9" without padding, and the minute is 93500 / 100 % 100 = 35; a minute of 5 is
    // looked up as "05".
    for (const auto& [hour, minute] : {std::pair{m_hour1, m_minute1}, std::pair{m_hour2, m_minute2}}) {
        hour->setCurrentIndex(std::max(0, hour->findText(QString::number(time / 10000))));
        FillMinutes(hour, minute);
        minute->setCurrentIndex(std::max(0, minute->findText(QString::asprintf("%02u", time / 100 % 100))));
    }
}

void CDlgSellPolicyProfitDownKZ::Load()
{
    const STradeSignalItem* item = Item();
    if (m_editor == nullptr || item == nullptr || m_index != 0)
        return;
    // With no entry loaded the row falls back to the whole day, with the minute lists matching the
    // hours shown.
    if (!LoadEntry()) {
        FillMinutes(m_hour1, m_minute1);
        FillMinutes(m_hour2, m_minute2);
        m_wholeDay->setChecked(true);
        return;
    }
    const CConstSellConditionEntry entry = item->Entry(m_condition, 0);
    // Starts from the values in force. The pending pair replaces them only if the item is marked
    // by the server, a second segment is set and the editor's mode shows pending changes.
    STimeChoice shown{entry.Get(ext_fall_back_field::kTimeKind), entry.Get(ext_fall_back_field::kTimeEnd)};
    if (item->IsServerMarked() && entry.Get(ext_fall_back_field::kSecondSegment) != 0 &&
        ShowsPendingTime(m_editor->Mode()))
        shown = {entry.Get(ext_fall_back_field::kSecondTimeKind), entry.Get(ext_fall_back_field::kSecondEnd)};
    QRadioButton* radios[] = {m_wholeDay, m_disabledBefore, m_notDisabledBefore};
    // The stored mode is used as an array index, so a value above 2 must not get through; it
    // leaves the radio buttons as they are.
    if (shown.mode <= 2)
        radios[shown.mode]->setChecked(true);
    if (shown.mode == 1 || shown.mode == 2)
        SelectTime(shown.time);
}

void CDlgSellPolicyProfitDownKZ::InitPanel(int concise, int editable, int index)
{
    // The base goes first so that the enabling below has the last word over the state it sets.
    CDlgSellPolicyProfitDown::InitPanel(concise, editable, index);
    if (m_editor == nullptr || Item() == nullptr)
        return;
    // A submitted group's time restriction may still be changed while the rest is locked.
    const int mode = m_editor->Mode();
    if (m_selected != 0 && (mode == 6 || mode == 7))
        for (QWidget* control : std::initializer_list<QWidget*>{m_wholeDay, m_disabledBefore, m_notDisabledBefore,
                                                                m_hour1, m_minute1, m_hour2, m_minute2})
            control->setEnabled(true);
}

std::optional<CDlgSellPolicyProfitDownKZ::STimeChoice> CDlgSellPolicyProfitDownKZ::TimeChoice() const
{
    // The whole day gives mode 0 and time 0, and so does a row with no radio button checked.
    if (!m_disabledBefore->isChecked() && !m_notDisabledBefore->isChecked())
        return STimeChoice{};
    const bool first = m_disabledBefore->isChecked();
    const QComboBox* hour = first ? m_hour1 : m_hour2;
    const QComboBox* minute = first ? m_minute1 : m_minute2;
    if (hour->currentIndex() < 0 || minute->currentIndex() < 0)
        return std::nullopt;
    // The time is built as hhmm00: the second row at 10 and 30 gives mode 2 and 10 * 10000 + 30 *
    // 100 = 103000.
    return STimeChoice{static_cast<WORD>(first ? 1 : 2),
                       static_cast<DWORD>(hour->currentText().toInt() * 10000 + minute->currentText().toInt() * 100)};
}

int CDlgSellPolicyProfitDownKZ::CheckClauses()
{
    if (CDlgSellPolicyProfitDown::CheckClauses() == 0)
        return 0;
    DWORD begin = 0;
    DWORD end = 0;
    if (!m_editor->GetOrderEffectiveTimes(begin, end))
        return 0;
    const std::optional<STimeChoice> choice = TimeChoice();
    if (!choice) {
        (void)Box("未能获取到时间组合框的指针-扩展回落卖出！", "错误", MB_ICONERROR);
        return 0;
    }
    // The whole day carries time 0, which would fail the comparison with the window's beginning,
    // so it is accepted before the window is looked at.
    if (choice->mode == 0)
        return 1;
    // The restriction lies inside the effective window: after its beginning, at its end at the
    // latest.
    if (end < choice->time)
        return Inform("限制时间需小于挂单生效截止时间-扩展回落卖出！");
    // The beginning itself is excluded: with a window from 93000, a choice of 93000 is refused and
    // 93100 passes.
    if (begin < choice->time)
        return 1;
    return Inform("限制时间需大于挂单生效起始时间-扩展回落卖出！");
}

bool CDlgSellPolicyProfitDownKZ::SaveToSignal()
{
    STradeSignalItem* item = Item();
    // Having no item is not a failure of this panel, so saving may go on.
    if (item == nullptr)
        return true;
    const bool restored = CPolicyGroupManager::HasServerRestoredItem(*m_group);
    // A restored item is written at this panel's own index, another one at its current entry
    // count. Only slot 0 is handled here, so an order that already counts an entry is left alone.
    const int slot = restored ? m_index : item->CondCount(m_condition);
    if (slot != 0)
        return true;
    CSellConditionEntry entry = item->Entry(m_condition, 0);
    const int selected = IsSelected();
    // Unselecting a condition the server knows is a change the server must hear of.
    const bool knownToServer =
        entry.Get(cond_entry_field::kEnabled) == 1 && item->Get(signal_item_field::kSignalId) > 0;
    // knownToServer was taken from the stored kEnabled, which the next line overwrites; computing
    // it later would lose the former state.
    entry.Set(ext_fall_back_field::kSwitchedOff, DWORD{selected == 0 && knownToServer ? 1u : 0u});
    entry.Set(cond_entry_field::kEnabled, static_cast<DWORD>(selected));
    entry.Set(ext_fall_back_field::kRangeFlag, static_cast<BYTE>(GetEnableCheck() != 0 ? 1 : 0));
    WritePercents(entry);
    // A restored item keeps the number read at construction; others get the number for entry 0.
    const WORD number = restored ? m_number : SellPolicyId(m_condition, 0);
    entry.SetPolicyId(number);

    const std::optional<STimeChoice> choice = TimeChoice();
    if (!choice) {
        (void)Box("未能获取到时间组合框的指针-扩展回落卖出！", "错误", MB_ICONERROR);
        return false;
    }
    // The whole day passes with its time 0. The limit is the end stored in the group, while
    // CheckClauses asks the editor for it.
    if (choice->time > m_group->Get(policy_group_field::kTimeEnd)) {
        return Inform("时间不能大于挂单生效时间-扩展回落卖出！") != 0;
    }
    const DWORD begin = m_group->Get(policy_group_field::kTimeBegin);
    // An item not marked by the server has nothing in force to protect, so the choice is written
    // directly and a pending segment is cleared.
    if (!item->IsServerMarked()) {
        entry.Set(ext_fall_back_field::kSecondSegment, 0);
        entry.Set(ext_fall_back_field::kTimeKind, choice->mode);
        entry.Set(ext_fall_back_field::kTimeBegin, begin);
        entry.Set(ext_fall_back_field::kTimeEnd, choice->time);
    } else if (choice->mode == entry.Get(ext_fall_back_field::kTimeKind) &&
               choice->time == entry.Get(ext_fall_back_field::kTimeEnd)) {
        // Choosing the values in force again withdraws a pending change.
        entry.Set(ext_fall_back_field::kSecondSegment, 0);
    } else {
        // The values in force stay; the change waits beside them until it is submitted.
        entry.Set(ext_fall_back_field::kSecondSegment, 1);
        // The pending segment gets the number after the entry's own, so 7 is followed by 8.
        entry.SetSecondPolicyId(static_cast<WORD>(number + 1));
        entry.Set(ext_fall_back_field::kSecondTimeKind, choice->mode);
        entry.Set(ext_fall_back_field::kSecondBegin, begin);
        entry.Set(ext_fall_back_field::kSecondEnd, choice->time);
    }
    // An unselected new entry stays uncounted, and a restored item keeps the count it has.
    if (selected != 0 && !restored)
        (void)item->SetCondCount(m_condition, 1);
    return true;
}

void CDlgSellPolicyProfitDownKZ::ShowSummary()
{
    CDlgSellPolicyProfitDown::ShowSummary();
    const STradeSignalItem* item = Item();
    if (m_editor == nullptr || m_index != 0 || item == nullptr)
        return;
    const CConstSellConditionEntry entry = item->Entry(m_condition, 0);
    // Runs after the base so that this text replaces the state it set. An unselected entry, or one
    // numbered 0, keeps the base's text.
    if (entry.Enabled() && entry.PolicyId() != 0 &&
        m_group->Get(policy_group_field::kServerGroupStatus) != kServerStopped &&
        entry.Get(ext_fall_back_field::kSecondSegment) != 0)
        m_status->setText(QString::fromUtf8("未提交"));
}
