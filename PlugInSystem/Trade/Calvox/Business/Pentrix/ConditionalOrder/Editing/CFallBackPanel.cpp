/*
 * Carries the shared behaviour of the fall-back sell panels: a derived panel's Fields() table
 * decides which edits exist, where their percents are stored and which are bounded. Stored
 * percents pass through LoadEntry into the edits, typed changes run through OnValueChange to
 * CoupleEdit, and SaveToSignal appends the percents to the group's sell item. Prices are not
 * stored; they are worked out from a cost. The first two pairs of the table must be the range's
 * lower and upper bound, since RangeLow and RangeHigh take them by position. BuildInputs has to
 * run before anything calls Edit(), because it fills the map behind it.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CFallBackPanel.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/NumberEditRules.h"

#include <QCheckBox>
#include <QPushButton>

#include <optional>

namespace {
// A wide starting limit for percents. LoadEntry later gives the singles their table's loadLimit
// and passes the pair percents to BoundRiseByPriceLimit.
constexpr double kFallBackPercentLimit = 100000000.0;
constexpr int kButtonGap = 5;  // between the detail button and "删", and "删" and "增"
constexpr int kDetailTop = 3;
constexpr int kDetailMargin = 10;  // between the detail button and the panel's right edge
}  // namespace

CFallBackPanel::CFallBackPanel(ESellPolicyType type, const SConditionPanelIds& ids, SPolicyGroup* group,
                               CDlgSellPolicy* editor, int concise, int index)
    : CSellConditionPanel(type, ids, group, editor, concise, index)
{
}

void CFallBackPanel::Build()
{
    // The stored form is known before the controls are shown in it.
    if (const STradeSignalItem* item = Item(); item != nullptr && LoadIndex() >= 0 && LoadIndex() < kMaxPerType)
        m_lowerOnly = item->Entry(m_condition, LoadIndex()).Get(RecordField<BYTE>{LowerOnlyAt()});
    CSellConditionPanel::Build();
    OnClicked(kCalculatorId, [this] {
        if (m_editor != nullptr)
            m_editor->OpenFallbackCalculator(this);
    });
    // Panels without the two buttons stop here; their m_add and m_remove stay null, so code using
    // them must ask HasAddRemove() first.
    if (!HasAddRemove())
        return;
    OnClicked(kAddId, [this] {
        if (m_editor == nullptr)
            return;
        // An addition passes index 0, while the removal below passes this panel's own m_index.
        m_editor->AddRemoveCondition(true, static_cast<int>(m_type), 0);
        // The order matters: the restriction is applied to the conditions as they stand after the
        // addition.
        if (m_editor->RestrictsAllConditions())
            (void)m_editor->ApplyRestrictSubmission(true, true);
    });
    OnClicked(kRemoveId, [this] {
        if (m_editor != nullptr)
            m_editor->AddRemoveCondition(false, static_cast<int>(m_type), m_index);
    });
}

void CFallBackPanel::BuildInputs()
{
    QWidget* surface = Surface();
    // The id ties an edit to the dialog, to WatchLeaving and to m_edits, where Edit(), Value() and
    // IsEmpty() look it up. An id missing from the map makes at() throw.
    const auto make = [&](int id, int maxChars, std::optional<double> limit, bool minus) {
        auto* edit = new CPriceEdit(surface);
        edit->SetAllowMinus(minus);
        edit->SetMaxChars(maxChars);
        if (limit)
            edit->SetMaxValue(*limit);
        edit->setGeometry(DialogRect(0, 0, 40, 14));
        edit->SubclassDlgItem(id, this);
        m_edits[id] = edit;
        WatchLeaving(id);
        return edit;
    };
    for (const SPair& pair : Fields().pairs) {
        // A percent edit accepts a minus sign and a price edit does not; a negative percent gives
        // no price, as CoupleEdit then clears the partner.
        make(pair.priceId, 7, sell_panel::kPriceLimit, false);
        make(pair.percentId, 13, kFallBackPercentLimit, true);
    }
    // A single without buildLimit gets one character less and no maximum here; its limit arrives
    // when an entry is loaded.
    for (const SSingle& single : Fields().singles)
        make(single.id, single.buildLimit ? 13 : 12,
             single.buildLimit ? std::optional<double>(kFallBackPercentLimit) : std::nullopt, true);
    // The base class's price and percent pointers are set to the range's lower bound, which exists
    // in both stored forms.
    m_price = m_edits.at(RangeLow().priceId);
    m_percent = m_edits.at(RangeLow().percentId);
    m_calculator = new QPushButton(QString::fromUtf8("回落计算"), surface);
    m_calculator->setGeometry(DialogRect(0, 0, 41, 14));
    AddControl(kCalculatorId, m_calculator);
    if (HasAddRemove()) {
        m_add = new QPushButton(QString::fromUtf8("增"), surface);
        m_add->setGeometry(DialogRect(505, 30, 14, 14));
        m_remove = new QPushButton(QString::fromUtf8("删"), surface);
        m_remove->setGeometry(DialogRect(521, 30, 14, 14));
        AddControl(kAddId, m_add);
        AddControl(kRemoveId, m_remove);
    }
}

std::vector<QWidget*> CFallBackPanel::Inputs() const
{
    // The map is ordered by key, so the edits come out by ascending control id and not in the
    // order of the Fields() table.
    std::vector<QWidget*> inputs;
    for (const auto& [id, edit] : m_edits)
        inputs.push_back(edit);
    return inputs;
}

double CFallBackPanel::Value(int id) const
{
    return Edit(id).GetValue();
}

bool CFallBackPanel::IsEmpty(int id) const
{
    return Edit(id).text().isEmpty();
}

double CFallBackPanel::PriceFromPercent(double percent, double cost) const
{
    // The percent is in whole percent: 5 on a cost of 10.00 gives 10.00 * 1.05 = 10.50.
    return cost * (percent * 0.01 + 1.0);
}

SFallBackRangeIds CFallBackPanel::RangeIds() const
{
    return {RangeLow().priceId, RangeHigh().priceId, RangeLow().percentId, RangeHigh().percentId};
}

SFallBackForm CFallBackPanel::Form() const
{
    return {m_concise != 0, m_lowerOnly != 0, m_index == 0};
}

void CFallBackPanel::InitPanel(int concise, int editable, int index)
{
    CSellConditionPanel::InitPanel(concise, editable, index);
    if (m_editor == nullptr || Item() == nullptr)
        return;
    for (const SPair& pair : Fields().pairs)
        Edit(pair.priceId).setVisible(concise == 0);
    // This must follow the loop, which shows the prices of all pairs when not concise: the range's
    // upper bound stays hidden in the lower-bound-only form.
    Edit(RangeHigh().priceId).setVisible(m_lowerOnly == 0 && concise == 0);
    Edit(RangeHigh().percentId).setVisible(m_lowerOnly == 0);
    m_calculator->setEnabled(editable != 0 && m_editor->GetSellType(nullptr) == 0);
    PlaceButtons();
    FitSentence();
}

// Needs a non-null m_editor; InitPanel returns before this call when there is none. "删" goes below
// the detail button with the same right edge, and "增" to the left of "删".
void CFallBackPanel::PlaceButtons()
{
    // The detail button's place at the top right, also on the later panels, which hide it.
    QRect detail = m_detail->geometry();
    detail.moveTop(ScaleByDpi(kDetailTop, Dpi()));
    // QRect::right() is the last pixel inside the rectangle, so the extra 1 leaves exactly the
    // scaled margin free at the edge. The - 1 and + 1 terms below serve the same purpose for the
    // gaps.
    detail.moveRight(Surface()->width() - 1 - ScaleByDpi(kDetailMargin, Dpi()));
    m_detail->setGeometry(detail);
    if (!HasAddRemove())
        return;
    const int gap = ScaleByDpi(kButtonGap, Dpi());
    QRect remove = m_remove->geometry();
    remove.moveRight(detail.right());
    remove.moveTop(detail.bottom() + 1 + gap);
    m_remove->setGeometry(remove);
    QRect add = m_add->geometry();
    add.moveRight(remove.left() - 1 - gap);
    add.moveTop(remove.top());
    m_add->setGeometry(add);
    m_add->setVisible(m_index == 0);

    const int mode = m_editor->Mode();
    const bool may = IsPolicyGroupValid(m_group) && !CPolicyGroupManager::HasServerRestoredItem(*m_group) &&
                     (mode == sell_editor_mode::kAdd || mode == sell_editor_mode::kModify);
    // Adding needs room under both limits, where type 0 asks for the total over the types.
    // Removing needs a second condition of this type, so the last one cannot be taken away.
    const int ofType = m_editor->CountConditions(static_cast<int>(m_type));
    m_add->setEnabled(may && ofType < kMaxPerType && m_editor->CountConditions(0) < kMaxConditions);
    m_remove->setEnabled(may && ofType > 1);
}

bool CFallBackPanel::AcceptSelection()
{
    // m_selected already holds the new choice here, so unselecting passes at once and a refusal
    // has to take the choice back.
    if (m_selected == 0 || !NeedsRangeHigh() || m_editor->GetBaseRangeHigh() > 0.0)
        return true;
    (void)RefuseWithoutRangeHigh();
    return false;
}

int CFallBackPanel::RefuseWithoutRangeHigh()
{
    (void)Box("使用" + m_typeName + "条件，请先填写区间最高价", "提示", MB_ICONINFORMATION);
    // The flag is cleared before the box because setChecked can run connected handlers at once,
    // and they should find the condition unselected. The 0 returned lets CheckValues pass it on as
    // a failed check.
    m_selected = 0;
    m_check->setChecked(false);
    return 0;
}

bool CFallBackPanel::LoadEntry()
{
    const STradeSignalItem* item = Item();
    const int index = LoadIndex();
    if (item == nullptr || m_editor == nullptr || index < 0 || index >= kMaxPerType)
        return false;
    const CConstSellConditionEntry entry = item->Entry(m_condition, index);
    if (!LoadSelection(entry))
        return false;
    // Two costs are in use: prices are rebuilt on the cost stored with the item, while the limits
    // follow the current BuyCost().
    const double storedCost = static_cast<double>(item->Get(stock_sell_field::kBuyCostPrice)) * 0.0001;
    const double cost = BuyCost();
    // Silently: the notices would be handled only after the editor's show armed the panel.
    for (const SPair& pair : Fields().pairs) {
        // Percents are stored in hundredths of a percent. A stored 500 with a stored cost of
        // 100000 gives a cost of 10.00, a percent of 5.00 and a price of (0.05 + 1) * 10.00 =
        // 10.50.
        const std::int32_t stored = entry.Get(RecordField<std::int32_t>{pair.storedAt});
        Edit(pair.priceId).SetValue((stored * 0.0001 + 1.0) * storedCost, FALSE);
        Edit(pair.percentId).SetValue(stored * 0.01, FALSE);
        sell_panel::BoundRiseByPriceLimit(Edit(pair.percentId), cost);
    }
    for (const SSingle& single : Fields().singles) {
        Edit(single.id).SetValue(entry.Get(RecordField<std::int32_t>{single.storedAt}) * 0.01, FALSE);
        Edit(single.id).SetMaxValue(single.loadLimit);
    }
    return true;
}

void CFallBackPanel::Load()
{
    (void)LoadEntry();
}

void CFallBackPanel::WritePercents(CSellConditionEntry& entry)
{
    for (const SPair& pair : Fields().pairs)
        entry.Set(RecordField<std::int32_t>{pair.storedAt}, sell_panel::StoredPercent(Value(pair.percentId)));
    for (const SSingle& single : Fields().singles)
        entry.Set(RecordField<std::int32_t>{single.storedAt}, sell_panel::StoredPercent(Value(single.id)));
    entry.Set(RecordField<BYTE>{LowerOnlyAt()}, m_lowerOnly);
}

bool CFallBackPanel::SaveToSignal()
{
    STradeSignalItem* item = Item();
    // A group rebuilt from the server keeps the server's conditions; a full table takes no more.
    if (item == nullptr || CPolicyGroupManager::HasServerRestoredItem(*m_group))
        return true;
    // The count is also the next free slot. With three panels of which the second is unselected,
    // the first fills slot 0, the second writes slot 1 uncounted, and the third overwrites slot 1
    // and makes the count 2. The count must be reset before a new round of saving, or the entries
    // are appended again.
    const int n = item->CondCount(m_condition);
    if (n >= kMaxPerType)
        return true;
    CSellConditionEntry entry = item->Entry(m_condition, n);
    const int selected = IsSelected();
    entry.Set(cond_entry_field::kEnabled, static_cast<DWORD>(selected));
    entry.Set(RecordField<BYTE>{RestrictFlagAt()}, static_cast<BYTE>(GetEnableCheck() != 0 ? 1 : 0));
    WritePercents(entry);
    // The id follows the slot written and not m_index; the two differ once an earlier panel was
    // left unselected.
    entry.SetPolicyId(SellPolicyId(m_condition, n));
    // An unselected entry is written but not counted, so the next panel writes over it.
    if (selected != 0)
        (void)item->SetCondCount(m_condition, n + 1);
    return true;
}

// After a change of the cost the percents stay and the prices follow: 5 % turns 10.50 on a cost of
// 10.00 into 12.60 on 12.00. The silent SetValue keeps the coupling from answering. A price whose
// percent is not given is left as it is.
void CFallBackPanel::RecalcValues()
{
    const double cost = BuyCost();
    if (m_editor == nullptr || cost <= 0.0)
        return;
    const auto& pairs = Fields().pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double percent = Value(pairs[i].percentId);
        // The range's rises must lie above 0; a clause's rise may be 0 once typed.
        const bool given = i < 2 ? percent > 0.0 : !IsEmpty(pairs[i].percentId) && percent >= 0.0;
        if (given)
            Edit(pairs[i].priceId).SetValue(PriceFromPercent(percent, cost), FALSE);
    }
}

void CFallBackPanel::UpdateLimits()
{
    if (m_editor == nullptr)
        return;
    const double cost = BuyCost();
    for (const int id : Fields().bounded)
        sell_panel::BoundRiseByPriceLimit(Edit(id), cost);
}

void CFallBackPanel::OnValueChange(int id)
{
    m_editor->SetChanged(true);
    const double cost = BuyCost();
    for (const SPair& pair : Fields().pairs)
        if (id == pair.percentId || id == pair.priceId) {
            CoupleEdit(pair, id, cost);
            return;
        }
    // A single has no partner, so no echo is due; clearing the guard keeps an old id from
    // swallowing a later real change.
    EchoGuard() = 0;
}

bool CFallBackPanel::WritePartner(CPriceEdit& edit, double value)
{
    // The comparison is on the text as the edit would show it, so differences beyond its decimals
    // do not count as a change. Without this, a write that alters nothing visible would leave the
    // guard waiting.
    if (edit.text().toStdString() == FormatEditValue(value, edit.Decimals(), edit.MaxChars()))
        return false;
    edit.SetValue(value, TRUE);
    return true;
}

void CFallBackPanel::CoupleEdit(const SPair& pair, int id, double cost)
{
    CPriceEdit& price = Edit(pair.priceId);
    CPriceEdit& percent = Edit(pair.percentId);
    bool unchanged = false;
    (void)CouplePair(
        {id, pair.percentId, pair.priceId}, EchoGuard(),
        [&] {
            // With a cost of 10.00, typing 5 writes 10.50 to the price. A rise of 0 gives a price
            // only for an atCost pair; otherwise the price is emptied.
            const double value = percent.GetValue();
            if (value > 0.0 || (pair.atCost && value >= 0.0))
                unchanged = !WritePartner(price, PriceFromPercent(value, cost));
            else
                price.clear();
        },
        [&] {
            const double value = price.GetValue();
            // The positive cost protects the division below. On a cost of 10.00 a price of 10.50
            // gives 5 %, and 10.00 gives 0 % for an atCost pair but an empty percent for the
            // others.
            if (cost > 0.0 && (cost < value || (pair.atCost && cost <= value))) {
                unchanged = !WritePartner(percent, (value - cost) / cost * 100.0);
                sell_panel::BoundRiseByPriceLimit(percent, cost);
            } else {
                percent.clear();
            }
        });
    // A partner already showing its value is not written and sends no echo to wait for.
    if (unchanged)
        EchoGuard() = 0;
}

int CFallBackPanel::CheckMaxRise()
{
    if (Value(RangeLow().percentId) <= 0.0)
        return Refuse("-请输入一个大于0的区间最大涨幅(区间-低)");
    if (Value(RangeHigh().percentId) <= 0.0 && m_lowerOnly == 0)
        return Refuse("-请输入一个大于0的区间最大涨幅(区间-高)");
    return 1;
}

int CFallBackPanel::CheckRangeBounds()
{
    // Equality is treated differently: a bound equal to the cost is refused, while equal lower and
    // upper bounds pass. The upper bound is ignored in the lower-bound-only form.
    const double cost = BuyCost();
    const double low = Value(RangeLow().priceId);
    const double high = Value(RangeHigh().priceId);
    if (cost >= low)
        return Refuse("-请输入一个大于买入成本价的区间最高价(区间-低)");
    if (cost >= high && m_lowerOnly == 0)
        return Refuse("-请输入一个大于买入成本价的区间最高价(区间-高)");
    if (low > high && m_lowerOnly == 0)
        return Refuse("-区间最高价(区间-高)要大于等于区间最高价(区间-低)");
    return 1;
}

int CFallBackPanel::CheckValues()
{
    // AcceptSelection tested this at the moment of selection, but the range high may have been
    // emptied since, so it is tested again before the clauses.
    if (NeedsRangeHigh() && m_editor->GetBaseRangeHigh() <= 0.0)
        return RefuseWithoutRangeHigh();
    return CheckClauses();
}

void CFallBackPanel::OnLeave(int id, double value)
{
    // Each edit is judged alone; the lower bound is compared with the upper one in
    // CheckRangeBounds. A range edit that passes its test falls through to OnLeaveClause, which
    // must therefore cope with range ids too.
    if (id == RangeLow().percentId && value <= 0.0)
        (void)Refuse("-请输入一个大于0的区间最大涨幅(区间-低)");
    else if (id == RangeHigh().percentId && value <= 0.0)
        (void)Refuse("-请输入一个大于0的区间最大涨幅(区间-高)");
    else if (id == RangeLow().priceId && m_editor != nullptr && BuyCost() >= value)
        (void)Refuse("-请输入一个大于买入成本的区间最高价(区间-低)");
    else if (id == RangeHigh().priceId && m_editor != nullptr && BuyCost() >= value)
        (void)Refuse("-请输入一个大于买入成本的区间最高价(区间-高)");
    else
        OnLeaveClause(id, value);
}

std::int64_t CFallBackPanel::LatestCents() const
{
    return ScaledCentPrice(m_editor->GetLatestPrice());
}

bool CFallBackPanel::LatestAtMost(std::int64_t trigger) const
{
    const std::int64_t latest = LatestCents();
    // A trigger of 1000 is met by 1000 and below but not by 1001; a latest of 0 means no quote and
    // must not count as fallen.
    return latest > 0 && latest <= trigger;
}

bool CFallBackPanel::CanCheck()
{
    return m_editor != nullptr && HasCompleteInput() != 0;
}

int CFallBackPanel::CheckRange1()
{
    if (!CanCheck())
        return 0;
    // Whole cents keep floating-point noise from excluding a price that equals a bound. For bounds
    // 10.50 and 11.00 both ends pass and 11.01 fails, unless the form has a lower bound only.
    const std::int64_t high = ScaledCentPrice(m_editor->GetRangeHigh());
    if (ScaledCentPrice(Value(RangeLow().priceId)) > high)
        return 0;
    return m_lowerOnly != 0 || high <= ScaledCentPrice(Value(RangeHigh().priceId)) ? 1 : 0;
}
