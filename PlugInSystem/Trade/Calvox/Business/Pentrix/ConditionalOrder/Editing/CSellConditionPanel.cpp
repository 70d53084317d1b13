/*
 * Carries one sell condition's panel from building its controls through loading a stored entry and
 * keeping price and percent in step to checking and saving. Build has to run first, because the
 * other methods use the controls without null tests. The check box decides whether the inputs are
 * enabled and the values checked; m_selected mirrors it and is read from the box again before a
 * check or a save. A change in one edit rewrites its partner through CouplePair, whose guard stops
 * that write from coming back. Derived panels supply the price formula, the checks and the
 * template places.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionPanel.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelSurface.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DpiScale.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr double kConditionPercentLimit = 100000000.0;
constexpr int kConditionDetailMargin = 10;  // between the detail button and the panel's right edge
const QColor kStatusRed(255, 0, 0);
const QColor kStatusGrey(125, 125, 125);

// Changes only the text role of a copy of the control's palette, so its other colours stay as they
// were.
void SetTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}
}  // namespace

CSellConditionPanel::CSellConditionPanel(ESellPolicyType type, const SConditionPanelIds& ids, SPolicyGroup* group,
                                         CDlgSellPolicy* editor, int concise, int index)
    : CSellPanelWnd(group, editor, concise, index), m_type(type), m_condition(ToSellCondition(type)), m_ids(ids),
      m_typeName(GetSellPolicyTypeName(static_cast<int>(type)))
{
}

// Cannot be called from this class's constructor, because Template() is pure virtual here. The
// fixed controls are registered under their ids before the click handlers are attached by id.
void CSellConditionPanel::Build()
{
    QWidget* surface = Surface();
    const STemplate t = Template();
    surface->resize(DialogRect(0, 0, t.width, 92).size());
    m_check = new QCheckBox(QString::fromStdString(m_typeName), surface);
    m_check->setGeometry(DialogRect(6, 1, t.checkWidth, 10));
    m_detail = new QPushButton(QString::fromUtf8("条件详解"), surface);
    m_detail->setGeometry(DialogRect(t.detailX, 1, 41, 14));
    m_status = new QLabel(surface);
    m_status->setGeometry(DialogRect(6, t.statusY, 74, 8));
    m_restrictCheck = new QCheckBox(surface);
    m_restrictCheck->setGeometry(DialogRect(6, 31, 16, 10));
    m_restrictLabel = new QLabel(QString::fromUtf8("限制提交"), surface);
    m_restrictLabel->setGeometry(DialogRect(19, 32, 44, 10));
    SetTextColour(m_restrictLabel, kStatusRed);
    AddControl(m_ids.check, m_check);
    AddControl(m_ids.detail, m_detail);
    AddControl(m_ids.status, m_status);
    AddControl(kRestrictCheckId, m_restrictCheck);
    AddControl(kRestrictLabelId, m_restrictLabel);
    BuildInputs();
    HideRestrict();

    OnClicked(m_ids.check, [this] { OnCheckClicked(); });
    OnClicked(kRestrictCheckId, [this] {
        m_restrict = m_restrictCheck->isChecked() ? 1 : 0;
        if (m_editor != nullptr)
            (void)m_editor->ApplyRestrictSubmission(false, true);
    });
    OnClicked(m_ids.detail, [this] {
        if (m_editor != nullptr)
            m_editor->ShowConditionDetail(static_cast<int>(m_type));
    });
}

SSentenceFrame CSellConditionPanel::Frame() const
{
    return ConditionSentenceFrame(m_check->geometry(), Dpi());
}

std::vector<QWidget*> CSellConditionPanel::Inputs() const
{
    return {m_price, m_percent};
}

void CSellConditionPanel::HideRestrict()
{
    m_restrictCheck->hide();
    m_restrictLabel->hide();
}

// Inputs need both a ticked box and an editable group. The check box itself is left out, since
// InitPanel enables it by editability alone; otherwise an unselected condition could never be
// ticked.
void CSellConditionPanel::EnableInputs()
{
    const bool enable = m_selected != 0 && m_editable != 0;
    for (QWidget* input : Inputs())
        input->setEnabled(enable);
    m_restrictCheck->setEnabled(enable);
}

void CSellConditionPanel::InitPanel(int concise, int editable, int index)
{
    m_concise = concise;
    m_editable = editable;
    m_index = index;
    // Read before EnableInputs, which decides by m_selected.
    m_selected = m_check->isChecked() ? 1 : 0;
    m_price->setVisible(concise == 0);
    EnableInputs();
    HideRestrict();
    m_detail->setVisible(index == 0);
    if (index == 0) {
        QRect place = m_detail->geometry();
        // QRect's right edge is its last pixel, hence the 1: in a surface 500 wide with a scaled
        // margin of 10, the button ends at pixel 489 and leaves 490 to 499 free.
        place.moveRight(Surface()->width() - 1 - ScaleByDpi(kConditionDetailMargin, Dpi()));
        m_detail->setGeometry(place);
    }
    m_check->setEnabled(editable != 0);
    SetTextColour(m_status, m_editor != nullptr && m_editor->IsGroupOutdated() ? kStatusGrey : kStatusRed);
    ShowSummary();
    FitSentence();
}

void CSellConditionPanel::FitSentence()
{
    LayoutSentence();
    // The panel asks for the width its sentence and the detail button need, so the host can
    // widen instead of letting the button cover the sentence.
    int right = 0;
    for (const SSentenceRun& run : SentencePlaces().runs)
        right = std::max(right, run.rect.right() + 1);
    for (const SSentenceEdit& edit : SentencePlaces().edits)
        right = std::max(right, edit.rect.right() + 1);
    const int margin = ScaleByDpi(kConditionDetailMargin, Dpi());
    // If the sentence ends at 400, with a margin of 10 and a button 60 wide, the panel asks for
    // 400 + 10 + 60 + 10 = 480. With nothing laid out the minimum is 0, which lifts the demand.
    Surface()->setMinimumWidth(right > 0 ? right + margin + m_detail->width() + margin : 0);
}

int CSellConditionPanel::IsSelected()
{
    m_selected = m_check->isChecked() ? 1 : 0;
    return m_selected;
}

void CSellConditionPanel::SetEnableCheck(int flag)
{
    m_restrict = flag;
    HideRestrict();
    m_restrictCheck->setChecked(flag != 0);
}

int CSellConditionPanel::GetEnableCheck()
{
    m_restrict = m_restrictCheck->isChecked() ? 1 : 0;
    return m_restrict;
}

// AcceptSelection is asked only when there is an editor, and a refusal returns before the inputs
// are touched or the editor is marked changed. While the editor restricts all conditions, the
// clicked panel takes the restrict flag too, before the editor applies the restriction again.
void CSellConditionPanel::OnCheckClicked()
{
    m_selected = m_check->isChecked() ? 1 : 0;
    if (m_editor != nullptr && !AcceptSelection())
        return;
    EnableInputs();
    if (m_editor == nullptr)
        return;
    m_editor->SetChanged(true);
    HideRestrict();
    if (m_editor->RestrictsAllConditions())
        SetEnableCheck(1);
    (void)m_editor->ApplyRestrictSubmission(false, true);
}

double CSellConditionPanel::BuyCost() const
{
    return m_editor != nullptr ? m_editor->GetBuyCost() : 0.0;
}

// Returns 0, the refusing result of CheckInput, so a check can show its message and fail in one
// statement.
int CSellConditionPanel::Refuse(const std::string& text)
{
    (void)Box(m_typeName + text, "提示", MB_ICONINFORMATION);
    return 0;
}

// The percent is stored in hundredths and the cost in ten-thousandths: 550 means 5.50 and 123400
// means 12.34. The price is worked out from the cost stored with the item, not from the editor's
// current one. Without an item, or for a panel index other than 0, it returns false without arming
// the panel.
bool CSellConditionPanel::LoadPercentEntry(RecordField<std::int32_t> percentField)
{
    const STradeSignalItem* item = Item();
    if (item == nullptr || m_index != 0)
        return false;
    const CConstSellConditionEntry entry = item->Entry(m_condition, 0);
    if (!LoadSelection(entry))
        return false;
    const double percent = entry.Get(percentField) / 100.0;
    const double storedCost = static_cast<double>(item->Get(stock_sell_field::kBuyCostPrice)) / 10000.0;
    m_price->SetValue(PriceFromPercent(percent, storedCost), FALSE);
    m_percent->SetValue(percent, FALSE);
    return true;
}

bool CSellConditionPanel::LoadSelection(const CConstSellConditionEntry& entry)
{
    const DWORD enabled = entry.Get(cond_entry_field::kEnabled);
    if (enabled == 0) {
        Arm();
        return false;
    }
    m_selected = static_cast<int>(enabled);
    // The flag's offset comes from the derived panel, and SaveToSignal writes it through the same
    // RestrictFlagAt, so load and save stay in agreement.
    m_restrict = entry.Get(RecordField<BYTE>{RestrictFlagAt()});
    m_check->setChecked(m_selected != 0);
    m_restrictCheck->setChecked(m_restrict != 0);
    return true;
}

void CSellConditionPanel::BuildInputs()
{
    auto* price = new CPriceEdit(Surface());
    price->SetAllowMinus(false);
    price->SetMaxChars(7);
    price->SetMaxValue(sell_panel::kPriceLimit);
    price->setGeometry(DialogRect(152, 0, 40, 14));
    price->SubclassDlgItem(m_ids.price, this);
    auto* percent = new CPriceEdit(Surface());
    percent->SetMaxChars(13);
    percent->SetMaxValue(kConditionPercentLimit);
    percent->setGeometry(DialogRect(319, 0, 40, 14));
    percent->SubclassDlgItem(m_ids.percent, this);
    m_price = price;
    m_percent = percent;
    // WatchLeaving looks the edits up by id, so it has to follow the SubclassDlgItem calls that
    // bind them.
    WatchLeaving(m_ids.price);
    WatchLeaving(m_ids.percent);
}

void CSellConditionPanel::PriceFromPositivePercent(double cost)
{
    const double percent = m_percent->GetValue();
    if (percent > 0.0)
        m_price->SetValue(PriceFromPercent(percent, cost), TRUE);
    else
        m_price->clear();
}

void CSellConditionPanel::WatchLeaving(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
    QObject::connect(edit, &QLineEdit::editingFinished, Surface(), [this, edit, id] {
        if (!edit->text().isEmpty())
            OnLeave(id, edit->text().toDouble());
    });
}

void CSellConditionPanel::WriteEntry(CSellConditionEntry& entry)
{
    entry.Set(stop_loss_field::kLine, sell_panel::StoredPercent(m_percent->GetValue()));
}

std::size_t CSellConditionPanel::RestrictFlagAt() const
{
    return stop_loss_field::kRangeFlag.offset;
}

// Needs an editor, which is used without a test. A notice from neither edit of the pair clears the
// guard, so it cannot swallow a later change.
void CSellConditionPanel::Couple(int id, int& guard, const std::function<void()>& fromPercent,
                                 const std::function<void()>& fromPrice)
{
    m_editor->SetChanged(true);
    if (!CouplePair({id, m_ids.percent, m_ids.price}, guard, fromPercent, fromPrice))
        guard = 0;
}

// The guard holds the id of the edit whose change caused the last write. Starting from 0, a typed
// percent writes the price and leaves the percent's id in the guard; the price's notice then finds
// its partner there, resets the guard to 0 and writes nothing. The guard is set after the write,
// so the echo must arrive after this call has returned.
bool CSellConditionPanel::CouplePair(const SCoupledChange& change, int& guard, const std::function<void()>& fromPercent,
                                     const std::function<void()>& fromPrice)
{
    if (change.id != change.percentId && change.id != change.priceId)
        return false;
    const int partner = change.id == change.percentId ? change.priceId : change.percentId;
    if (guard == partner) {
        guard = 0;
        return true;
    }
    const auto* partnerEdit = qobject_cast<const QLineEdit*>(GetDlgItem(partner));
    const bool wasEmpty = partnerEdit != nullptr && partnerEdit->text().isEmpty();
    (change.id == change.percentId ? fromPercent : fromPrice)();
    // Emptying an empty partner sends no notice: a guard waiting for its echo would swallow the
    // investor's next change of that partner.
    guard = wasEmpty && partnerEdit->text().isEmpty() ? 0 : change.id;
    return true;
}

// An unselected condition passes whatever its edits hold, and so does a panel without an editor.
int CSellConditionPanel::CheckInput()
{
    if (IsSelected() == 0 || m_editor == nullptr)
        return 1;
    return CheckValues();
}

bool CSellConditionPanel::SaveToSignal()
{
    STradeSignalItem* item = Item();
    // A group rebuilt from the server keeps the server's conditions, and a table that already
    // holds its entry keeps it: both are left alone, which is no refusal.
    if (item == nullptr || CPolicyGroupManager::HasServerRestoredItem(*m_group) || item->CondCount(m_condition) >= 1)
        return true;
    CSellConditionEntry entry = item->Entry(m_condition, 0);
    const int selected = IsSelected();
    entry.Set(cond_entry_field::kEnabled, static_cast<DWORD>(selected));
    entry.Set(RecordField<BYTE>{RestrictFlagAt()}, static_cast<BYTE>(GetEnableCheck() != 0 ? 1 : 0));
    WriteEntry(entry);
    entry.SetPolicyId(SellPolicyId(m_condition, 0));
    // An unselected condition still has its fields written, with the enabled field at 0, but its
    // table count is not raised.
    if (selected != 0)
        (void)item->SetCondCount(m_condition, 1);
    return true;
}

void CSellConditionPanel::ShowSummary()
{
    const STradeSignalItem* item = Item();
    if (m_editor == nullptr || m_index < 0 || m_index >= kCondEntriesPerTable || item == nullptr)
        return;
    const CConstSellConditionEntry entry = item->Entry(m_condition, m_index);
    const std::span<const BYTE> bytes = entry.Bytes();
    const std::size_t at = SellConditionTable(m_condition).statusAt;
    // subspan past the end of the bytes is undefined, so an entry too short for the status block
    // gives an empty status instead.
    const std::span<const BYTE> status =
        bytes.size() >= at + kPolicyStatusSize ? bytes.subspan(at, kPolicyStatusSize) : std::span<const BYTE>{};
    m_status->setText(QString::fromStdString(m_editor->GetConditionStatusText(entry.Enabled(), status)));
}

// Keeps the percent and moves the price to the editor's current cost, silently, so no coupling
// starts. If the percent or the cost is not above 0, the shown price stays.
void CSellConditionPanel::RecalcValues()
{
    const double cost = BuyCost();
    const double percent = m_percent->GetValue();
    if (m_editor != nullptr && percent > 0.0 && cost > 0.0)
        m_price->SetValue(PriceFromPercent(percent, cost), FALSE);
}
