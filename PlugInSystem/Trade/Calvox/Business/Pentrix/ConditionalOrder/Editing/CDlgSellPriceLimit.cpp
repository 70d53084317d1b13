/*
 * Builds the controls that restrict submission by a price range and a time of day, fills them from
 * the signal item, and checks and writes them back. Build has to run before the other methods,
 * since they use its controls unchecked. A limit price and its percentage are two views of one
 * value, tied by the editor's previous close: OnValueChange answers a change in one by writing the
 * other, and a guard shared by the whole process stops the echo. SaveToSignal stores the
 * percentages and not the prices, so LoadSide and RecalcPrices derive the prices again. Flags on
 * the condition panels are switched through the editor.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPriceLimit.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelSurface.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DpiScale.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// The restrict-submission panels' one guard: the edit whose change the panel answered last.
int g_priceLimitEchoGuard = 0;

// First and last hour offered, both included.
constexpr int kFirstHour = 9;
constexpr int kLastHour = 15;
// This and the two gaps below are unscaled lengths; they pass through ScaleByDpi before use.
constexpr int kConciseRadioLeft = 115;
constexpr int kLineGap = 8;
constexpr int kRunGap = 3;
constexpr double kPercentLimit = 100000000.0;

// The parent widget owns the returned edit, so nobody deletes it by hand. Minus is allowed only
// for the percentages, where a fall below the previous close is a valid limit.
CPriceEdit* Edit(QWidget* parent, const QRect& place, int maxChars, double limit, bool minus)
{
    auto* edit = new CPriceEdit(parent);
    edit->SetAllowMinus(minus);
    edit->SetMaxChars(maxChars);
    edit->SetMaxValue(limit);
    edit->setGeometry(place);
    return edit;
}

// Sets both text roles so that one helper serves the label and the radio button alike.
void Red(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    palette.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    control->setPalette(palette);
}

// Qt makes radio buttons with the same parent exclude each other. Without a separate group for
// each pair, choosing a scope would uncheck the enable button. The owner widget deletes the group.
void Pair(QWidget* owner, QRadioButton* first, QRadioButton* second)
{
    auto* group = new QButtonGroup(owner);
    group->addButton(first);
    group->addButton(second);
}

}  // namespace

CDlgSellPriceLimit::CDlgSellPriceLimit(SPolicyGroup* group, CDlgSellPolicy* editor, int concise)
    : CSellPanelWnd(group, editor, concise, 0)
{
}

void CDlgSellPriceLimit::Build()
{
    QWidget* surface = Surface();
    surface->resize(DialogRect(0, 0, 539, 49).size());
    auto* caption = new QLabel(QString::fromUtf8("限制提交条件"), surface);
    caption->setGeometry(DialogRect(1, 4, 49, 8));
    m_enable = new QRadioButton(QString::fromUtf8("启用限制"), surface);
    m_enable->setGeometry(DialogRect(65, 2, 48, 10));
    m_disable = new QRadioButton(QString::fromUtf8("不启用限制"), surface);
    m_disable->setGeometry(DialogRect(117, 2, 56, 10));
    m_lowPrice = Edit(surface, DialogRect(69, 16, 40, 14), 7, 9999.99, false);
    m_highPrice = Edit(surface, DialogRect(121, 16, 40, 14), 7, 9999.99, false);
    m_lowPercent = Edit(surface, DialogRect(203, 16, 40, 14), 13, kPercentLimit, true);
    m_highPercent = Edit(surface, DialogRect(257, 16, 40, 14), 13, kPercentLimit, true);
    m_hour = new QComboBox(surface);
    m_hour->setGeometry(DialogRect(356, 15, 25, 14));
    m_minute = new QComboBox(surface);
    m_minute->setGeometry(DialogRect(390, 15, 25, 14));
    m_scopeAll = new QRadioButton(QString::fromUtf8("全部"), surface);
    m_scopeAll->setGeometry(DialogRect(69, 33, 32, 10));
    m_scopeSome = new QRadioButton(QString::fromUtf8("部分下单条件"), surface);
    m_scopeSome->setGeometry(DialogRect(111, 33, 64, 10));
    m_tip = new QLabel(QString::fromUtf8("(提示：一旦满足限制条件，则设定时间内不再提交)"), surface);
    m_tip->setGeometry(DialogRect(185, 3, 242, 10));
    Red(m_tip);
    Red(m_scopeAll);
    Pair(surface, m_enable, m_disable);
    Pair(surface, m_scopeAll, m_scopeSome);

    const std::pair<int, QWidget*> ids[] = {
        {kEnableId, m_enable},     {kDisableId, m_disable},     {kHourId, m_hour}, {kMinuteId, m_minute},
        {kScopeAllId, m_scopeAll}, {kScopeSomeId, m_scopeSome}, {kTipId, m_tip}};
    for (const auto& [id, control] : ids)
        AddControl(id, control);
    m_lowPrice->SubclassDlgItem(kLowPriceId, this);
    m_highPrice->SubclassDlgItem(kHighPriceId, this);
    m_lowPercent->SubclassDlgItem(kLowPercentId, this);
    m_highPercent->SubclassDlgItem(kHighPercentId, this);

    // The activated signal comes only from the user's choice, not from setCurrentIndex, which is
    // why Load calls OnHourChange itself.
    QObject::connect(m_hour, &QComboBox::activated, surface, [this] { OnHourChange(); });
    // Enabling always starts with the whole scope: the scope button is checked by program and the
    // flag is then set on the condition panels to match it.
    OnClicked(kEnableId, [this] {
        if (m_editor == nullptr)
            return;
        m_editor->UpdateControlsState();
        m_scopeAll->setChecked(true);
        (void)m_editor->ApplyRestrictSubmission(true, true);
    });
    OnClicked(kDisableId, [this] {
        if (m_editor == nullptr)
            return;
        (void)m_editor->ApplyRestrictSubmission(true, false);
        m_editor->UpdateControlsState();
    });
    // Choosing the whole scope sets the flag on the panels; choosing the partial one clears it,
    // leaving the conditions to be flagged singly. The init capture copies the value, because the
    // loop variable is gone when the click comes.
    for (const auto& [id, all] : {std::pair{kScopeAllId, true}, std::pair{kScopeSomeId, false}})
        OnClicked(id, [this, all = all] {
            if (m_editor == nullptr)
                return;
            (void)m_editor->ApplyRestrictSubmission(true, all);
            m_editor->SetChanged(true);
        });
}

// Zero stands for an unknown previous close; the coupling methods and RecalcPrices then compute no
// price or percentage from it.
double CDlgSellPriceLimit::PreClose() const
{
    return m_editor != nullptr ? m_editor->GetPreClose() : 0.0;
}

// The stored rate is in hundredths of a percent and the stored close in ten-thousandths. A rate of
// 1050 with a close of 100000 gives (0.105 + 1) * 10 = 11.05 as price and 10.5 as percentage. The
// caller must have made sure that the item exists.
void CDlgSellPriceLimit::LoadSide(std::int32_t percent, bool enabled, CPriceEdit* price, CPriceEdit* percentEdit)
{
    const STradeSignalItem* item = Item();
    const double preClose = static_cast<double>(item->Get(stock_sell_field::kPreClose)) / 10000.0;
    const double value = (percent / 10000.0 + 1.0) * preClose;
    if (value != 0.0)
        price->SetValue(value, FALSE);
    // The percentage stays blank only if the price is blank, the rate is 0 and the restriction is
    // off; a limit that was never set then does not look like an entered zero.
    if (!price->text().isEmpty() || percent != 0 || enabled)
        percentEdit->SetValue(percent / 100.0, FALSE);
}

// Without an editor or an item the controls stay as Build left them.
void CDlgSellPriceLimit::Load()
{
    const STradeSignalItem* item = Item();
    if (m_editor == nullptr || item == nullptr)
        return;
    const bool enabled = item->Get(stock_sell_field::kPriceRangeLimit) != 0;
    (enabled ? m_enable : m_disable)->setChecked(true);
    LoadSide(item->Get(stock_sell_field::kPriceRangeLowRate), enabled, m_lowPrice, m_lowPercent);
    LoadSide(item->Get(stock_sell_field::kPriceRangeHighRate), enabled, m_highPrice, m_highPercent);

    const DWORD time = item->Get(stock_sell_field::kPriceRangeTime);
    // Hours are added without a leading zero, in the same form as the search below: 93000 / 10000
    // gives 9. A stored hour outside the list falls back to the first one.
    for (int hour = kFirstHour; hour <= kLastHour; ++hour)
        m_hour->addItem(QString::number(hour));
    const int hourAt = m_hour->findText(QString::number(time / 10000));
    m_hour->setCurrentIndex(hourAt >= 0 ? hourAt : 0);
    // The minute list depends on the hour, so it has to be filled before the stored minute can be
    // looked up.
    OnHourChange();
    // Two digits are needed for the match: 90500 / 100 % 100 is 5 and is searched as 05. If it is
    // not found, the first minute set by OnHourChange stays.
    const int minuteAt = m_minute->findText(QString::asprintf("%02u", static_cast<unsigned>(time / 100 % 100)));
    if (minuteAt >= 0)
        m_minute->setCurrentIndex(minuteAt);
}

// Refills the minutes allowed for the chosen hour and selects the first; the minute chosen before
// is not kept.
void CDlgSellPriceLimit::OnHourChange()
{
    if (m_editor == nullptr)
        return;
    m_minute->clear();
    for (const std::string& minute : EffectiveMinutes(m_hour->currentText().toInt()))
        m_minute->addItem(QString::fromStdString(minute));
    m_minute->setCurrentIndex(0);
    m_editor->SetChanged(true);
}

// Can be called again whenever the form or the editable state changes. The mode is stored before
// the layout, because Sentence reads m_concise.
void CDlgSellPriceLimit::InitPanel(int concise, int editable, int)
{
    m_concise = concise;
    m_editable = editable;
    if (m_editor == nullptr || !IsPolicyGroupValid(m_group))
        return;
    // The concise form hides only the prices. They keep their values, and CheckInput still reads
    // them.
    m_lowPrice->setVisible(concise == 0);
    m_highPrice->setVisible(concise == 0);
    for (QWidget* control : std::initializer_list<QWidget*>{m_enable, m_disable, m_lowPrice, m_highPrice, m_lowPercent,
                                                            m_highPercent, m_hour, m_minute, m_scopeAll, m_scopeSome})
        control->setEnabled(editable != 0);
    m_tip->setVisible(m_enable->isChecked());
    // The concise form puts the radios on the first line where the sentences start.
    const QRect enable = DialogRect(65, 2, 48, 10);
    const QRect disable = DialogRect(117, 2, 56, 10);
    // Measured from the fixed template position and not from where the button is now, so repeated
    // calls do not add up. Outside the concise form the shift is 0 and the buttons return to their
    // places.
    const int shift = concise != 0 ? ScaleByDpi(kConciseRadioLeft, Dpi()) - enable.left() : 0;
    m_enable->setGeometry(enable.translated(shift, 0));
    m_disable->setGeometry(disable.translated(shift, 0));
    LayoutSentence();
}

// QRect::bottom() is the last row inside the rectangle, hence the + 1: top 4 and height 20 give
// 23, and the sentence starts the scaled gap below 24. Only the button's vertical place matters
// here, so the sideways shift has no effect.
SSentenceFrame CDlgSellPriceLimit::Frame() const
{
    const QRect enable = m_enable->geometry();
    return {ScaleByDpi(kConciseRadioLeft, Dpi()), enable.bottom() + 1 + ScaleByDpi(kLineGap, Dpi()), enable.height(),
            ScaleByDpi(kLineGap, Dpi()), ScaleByDpi(kRunGap, Dpi())};
}

// The order of the ids matters: low before high, prices before percentages, then the time and the
// two scope buttons.
std::vector<SSentencePart> CDlgSellPriceLimit::Sentence() const
{
    return RestrictSentence(m_concise != 0, {kLowPriceId, kHighPriceId, kLowPercentId, kHighPercentId, kHourId,
                                             kMinuteId, kScopeAllId, kScopeSomeId});
}

bool CDlgSellPriceLimit::RestrictsAll() const
{
    return m_enable->isChecked() && m_scopeAll->isChecked();
}

bool CDlgSellPriceLimit::RestrictionOn() const
{
    return m_enable->isChecked();
}

// Returns 1 to pass and 0 to refuse. With the restriction off the fields are not examined, so
// blanks pass.
int CDlgSellPriceLimit::CheckInput()
{
    if (m_editor == nullptr)
        return 0;
    if (!m_enable->isChecked())
        return 1;
    const auto refuse = [this](const char* text) {
        (void)Box(text, "错误", MB_ICONERROR);
        return 0;
    };
    if (m_lowPrice->text().isEmpty() || m_highPrice->text().isEmpty())
        return refuse("限制提交条件-限制价格不能为空！");
    const double low = m_lowPrice->GetValue();
    const double high = m_highPrice->GetValue();
    if (low <= 0.0 || high <= 0.0)
        return refuse("限制提交条件-限制价格要大于零！");
    // Equal limits pass. Only the prices are compared: with a positive previous close the
    // percentages rise and fall with them, so the message can speak of both.
    if (low > high)
        return refuse(
            "限制提交条件-当前行情价格（高）应大于等于当前行情价格（低），涨跌幅（高）应大于等于涨跌幅（低）！");
    return 1;
}

// With no item, or with one restored from the server, nothing is written and the result is true,
// so the saving of the other panels can go on. Both refusals come before the first Set, so a
// refused save leaves the item unchanged.
bool CDlgSellPriceLimit::SaveToSignal()
{
    STradeSignalItem* item = Item();
    if (item == nullptr || CPolicyGroupManager::HasServerRestoredItem(*m_group))
        return true;
    if (m_hour->currentIndex() < 0 || m_minute->currentIndex() < 0) {
        (void)Box("未能获取到时间组合框的指针-限制提交条件！", "错误", MB_ICONERROR);
        return false;
    }
    // The same packing that Load takes apart: 14 and 30 give 143000, which can be compared
    // directly with the group's end time.
    const auto time = static_cast<DWORD>(m_hour->currentText().toInt() * 10000 + m_minute->currentText().toInt() * 100);
    if (time > m_group->Get(policy_group_field::kTimeEnd)) {
        (void)Box("时间不能大于挂单生效时间-限制提交条件！", "提示", MB_ICONINFORMATION);
        return false;
    }
    item->Set(stock_sell_field::kPriceRangeLowRate, sell_panel::StoredPercent(m_lowPercent->GetValue()));
    item->Set(stock_sell_field::kPriceRangeHighRate, sell_panel::StoredPercent(m_highPercent->GetValue()));
    item->Set(stock_sell_field::kPriceRangeTime, time);
    // Stored as 1 for the whole scope and 2 for the partial one.
    item->Set(stock_sell_field::kPriceRangeScope, BYTE{m_scopeAll->isChecked() ? BYTE{1} : BYTE{2}});
    // The restriction goes to the server with the conditions it flags; the mark that a server
    // record carried it is cleared.
    item->Set(stock_sell_field::kPriceRangeLimit, BYTE{0});
    return true;
}

// A previous close of 10 and a price of 9.5 give -5. A blank or zero price clears the percentage,
// so no stale figure is left beside it.
void CDlgSellPriceLimit::CoupleToPercent(CPriceEdit* price, CPriceEdit* percent)
{
    const double preClose = PreClose();
    const double value = price->GetValue();
    // Without a previous close there is no change to show: the division would be by zero.
    if (value > 0.0 && preClose > 0.0)
        percent->SetValue((value - preClose) / preClose * 100.0, TRUE);
    else
        percent->clear();
}

// The way back: a close of 10 and -5 percent give 9.5. With an unknown close, or at -100 percent
// and below, the result is not positive and the price is cleared.
void CDlgSellPriceLimit::CoupleToPrice(CPriceEdit* percent, CPriceEdit* price)
{
    const double value = PreClose() * (1.0 + percent->GetValue() * 0.01);
    if (value > 0.0)
        price->SetValue(value, TRUE);
    else
        price->clear();
}

// Takes the change notices of the four edits. With the guard at kLowPriceId, a notice from
// kLowPercentId counts as the echo: it resets the guard and writes nothing. A further notice from
// the low price itself is no echo and is coupled again.
void CDlgSellPriceLimit::OnValueChange(int id)
{
    m_editor->SetChanged(true);
    const int guard = g_priceLimitEchoGuard;
    // A notice of one edit while the guard names another is the echo of the write the panel
    // made in answer to that other edit.
    const bool echo = guard != 0 && guard != id;
    switch (id) {
    case kLowPriceId:
    case kHighPriceId:
    case kLowPercentId:
    case kHighPercentId: break;
    // An id other than the four edits only marks the editor changed and drops the guard.
    default: g_priceLimitEchoGuard = 0; return;
    }
    if (echo) {
        g_priceLimitEchoGuard = 0;
        return;
    }
    if (id == kLowPriceId)
        CoupleToPercent(m_lowPrice, m_lowPercent);
    else if (id == kHighPriceId)
        CoupleToPercent(m_highPrice, m_highPercent);
    else if (id == kLowPercentId)
        CoupleToPrice(m_lowPercent, m_lowPrice);
    else
        CoupleToPrice(m_highPercent, m_highPrice);
    g_priceLimitEchoGuard = id;
}

// The percentages are kept and the prices move: 5 percent on a close of 20 gives 21. Without a
// previous close nothing is touched.
void CDlgSellPriceLimit::RecalcPrices()
{
    const double preClose = PreClose();
    if (preClose == 0.0)
        return;
    for (const auto& [percent, price] : {std::pair{m_lowPercent, m_lowPrice}, std::pair{m_highPercent, m_highPrice}}) {
        // A blank percentage means that no limit was entered; computing from it would put a price
        // where the investor left none.
        if (percent->text().isEmpty())
            continue;
        const double value = (percent->GetValue() * 0.01 + 1.0) * preClose;
        if (value > 0.0)
            price->SetValue(value, FALSE);
    }
}
