// The editor's form: its three sections, their controls under the ids the callers and the
// panels know, and the connections of the investor's inputs.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CFallBackPanel.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPolicySection.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CScreenFitArea.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Utility/PluginGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The white note after the conditions' button in their title strip.
constexpr int kConditionLimitNoteId = 1569;
constexpr int kMaxQuantity = 1'000'000;
// The longest delay the server takes before it places an order again: four hours.
constexpr int kMaxDelaySeconds = 14'400;
// Set as the maximum of the three ratio fields; CheckQuoteModes uses the same upper limit and
// still refuses 0.
constexpr double kMaxRatioPercent = 100.0;

QLabel* Text(const char* text, QWidget* parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

// A sentence that ends a row: it wraps within what the row leaves it, so that the editor keeps to
// the width of a small screen at 120 dpi.
QLabel* Sentence(const char* text, QWidget* parent)
{
    QLabel* label = Text(text, parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// Starts without text. The callers use it for the name, the reference values and the notes, whose
// words are set separately.
QLabel* RedText(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(red);
    return label;
}

// The width is measured in zeros of the edit's own font, so it follows the font instead of a fixed
// pixel size. Minus signs are switched off for every price, offset and ratio made here.
CPriceEdit* PriceEdit(QWidget* parent, int widthChars = 10)
{
    auto* edit = new CPriceEdit(parent);
    edit->SetAllowMinus(false);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(widthChars, QChar('0'))));
    return edit;
}

// Wide enough for nine digits. The field itself accepts any text; the handlers in ConnectInputs
// take the other characters out again.
QLineEdit* DigitsEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString("000000000")));
    return edit;
}

// A row of controls and texts in the Part's order, in a widget that can be hidden whole.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> parts)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : parts) {
        // The parts were created as children of the section. Moving them under the row makes them
        // appear and disappear with it.
        part->setParent(row);
        // A sentence that wraps takes the row's room before the stretch at its end.
        const auto* label = qobject_cast<QLabel*>(part);
        // Only a wrapping label gets a stretch factor; the other parts keep their natural width,
        // and the trailing stretch holds a row without such a label to the left.
        layout->addWidget(part, label != nullptr && label->wordWrap() ? 1 : 0);
    }
    layout->addStretch();
    return row;
}

// The dotted line between the stop-loss and the take-profit rows.
class CDottedLine final : public QWidget {
public:
    // The fixed height of 7 px with the line drawn at the top leaves a gap of 6 px above the
    // take-profit rows.
    explicit CDottedLine(QWidget* parent) : QWidget(parent) { setFixedHeight(7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(112, 112, 112), 1, Qt::DotLine));
        painter.drawLine(0, 0, width(), 0);
    }
};

}  // namespace

// Creates the sections first, because the key and quote builders read them from m_c->sections. It
// has to run before ConnectInputs, which dereferences the controls made here.
void CDlgSellPolicy::BuildForm()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    // The three steps scroll on a screen too small for them (120 dpi on 1024x768); the button
    // row below them stays in view.
    auto* outer = new QVBoxLayout(widget);
    auto* steps = new CScreenFitArea(widget);
    outer->addWidget(steps, 1);
    auto* layout = new QVBoxLayout(steps->Content());
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < m_c->sections.size(); ++i) {
        m_c->sections[i] = new CSellPolicySection(dpi, steps->Content());
        // Only the third section, the one with the conditions, takes spare height; the other two
        // stay at the height of their rows.
        layout->addWidget(m_c->sections[i], i == 2 ? 1 : 0);
    }
    BuildKeySection();
    BuildQuoteSection();

    // The conditions section: the add/remove button in its title strip, then the slot the
    // panels are placed in, 10 px below the strip.
    CSellPolicySection* conditions = m_c->sections[2];
    m_c->conditions = new QPushButton(QString::fromUtf8("增删条件"), conditions);
    // The number in the note comes from the fall-back panel's own limit, so the text follows that
    // constant when it changes.
    auto* limitNote =
        new QLabel(QString::fromUtf8("*总条件数不可超过%1个。").arg(CFallBackPanel::kMaxConditions), conditions);
    limitNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    conditions->SetTitleTrail(m_c->conditions, limitNote);
    AddControl(kConditionLimitNoteId, limitNote);
    auto* conditionsLayout = new QVBoxLayout(conditions);
    conditionsLayout->setContentsMargins(1, ScaleByDpi(10, dpi), 1, 1);
    m_conditionSlot = new QWidget(conditions);
    // Keeps the section from collapsing while no panel is in the slot. The height is given for the
    // base resolution and scaled with the dpi.
    m_conditionSlot->setMinimumHeight(ScaleByDpi(120, dpi));
    conditionsLayout->addWidget(m_conditionSlot);
    AddControl(kConditionsId, m_c->conditions);

    auto* bottom = new QWidget(widget);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_c->resubmitText = RedText(bottom);
    m_c->submit = new QPushButton(QString::fromUtf8("确认提交"), bottom);
    m_c->save = new QPushButton(QString::fromUtf8("保存"), bottom);
    // Two buttons without text, placed between Save and Close and registered under their ids.
    // ConnectInputs gives them no click handler.
    m_c->hidden = {new QPushButton(bottom), new QPushButton(bottom)};
    m_c->close = new QPushButton(QString::fromUtf8("关闭"), bottom);
    buttons->addWidget(m_c->resubmitText);
    // This stretch takes the spare width, so the red resubmit text stays on the left and the
    // buttons stand together on the right.
    buttons->addStretch(1);
    buttons->addWidget(m_c->submit);
    buttons->addWidget(m_c->save);
    buttons->addWidget(m_c->hidden[0]);
    buttons->addWidget(m_c->hidden[1]);
    buttons->addWidget(m_c->close);
    buttons->addStretch(0);
    outer->addWidget(bottom);
    AddControl(kResubmitTextId, m_c->resubmitText);
    AddControl(kSubmitId, m_c->submit);
    AddControl(kSaveId, m_c->save);
    AddControl(kHiddenButtonIds[0], m_c->hidden[0]);
    AddControl(kHiddenButtonIds[1], m_c->hidden[1]);
    AddControl(kCloseId, m_c->close);
}

// Creates the controls, arranges them in the grid, and only then registers their ids. The combos
// stay empty here and the dates get no value; filling them is left to other methods of the editor.
void CDlgSellPolicy::BuildKeySection()
{
    CSellPolicySection* section = m_c->sections[0];
    SControls& c = *m_c;
    c.code = DigitsEdit(section);
    c.name = RedText(section);
    c.shareholder = new QComboBox(section);
    c.quantity = DigitsEdit(section);
    c.quantityReference = RedText(section);
    c.buyCost = PriceEdit(section);
    c.costReference = RedText(section);
    c.sellType = new QComboBox(section);
    c.buyBar = new QComboBox(section);
    c.buyDate = new QDateEdit(section);
    c.plannedDate = new QDateEdit(section);
    for (QDateEdit* date : {c.buyDate, c.plannedDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat("yyyy-MM-dd");
    }
    c.rangeHigh = PriceEdit(section);
    c.rangeText = RedText(section);
    c.preClose = PriceEdit(section);
    c.preCloseText = RedText(section);
    c.beginHour = new QComboBox(section);
    c.beginMinute = new QComboBox(section);
    c.endHour = new QComboBox(section);
    c.endMinute = new QComboBox(section);
    c.concise = new QCheckBox(QString::fromUtf8("简洁模式"), section);
    c.confirm = new QPushButton(QString::fromUtf8("确定"), section);

    // Each grid row holds two pairs of label and input in columns 0 to 3. The confirm button
    // stands in column 4 beside the first two rows.
    auto* grid = new QGridLayout(section);
    grid->addWidget(Text("证券代码：", section), 0, 0);
    grid->addWidget(Row(section, {c.code, c.name}), 0, 1);
    grid->addWidget(Text("股东代码：", section), 0, 2);
    grid->addWidget(c.shareholder, 0, 3);
    grid->addWidget(Text("卖出数量：", section), 1, 0);
    grid->addWidget(Row(section, {c.quantity, c.quantityReference}), 1, 1);
    grid->addWidget(Text("买入成本：", section), 1, 2);
    grid->addWidget(Row(section, {c.buyCost, Text("元", section), c.costReference}), 1, 3);
    grid->addWidget(Text("K线周期：", section), 2, 0);
    grid->addWidget(Row(section, {c.sellType, c.buyBar}), 2, 1);
    grid->addWidget(Text("买入日期：", section), 2, 2);
    grid->addWidget(c.buyDate, 2, 3);
    grid->addWidget(Text("区间最高价：", section), 3, 0);
    grid->addWidget(Row(section, {c.rangeHigh, Text("元", section)}), 3, 1);
    // The range text spans columns 2 and 3, since its sentence is longer than a single input is
    // wide.
    grid->addWidget(c.rangeText, 3, 2, 1, 2);
    grid->addWidget(Text("计划交易日：", section), 4, 0);
    grid->addWidget(c.plannedDate, 4, 1);
    grid->addWidget(Text("前收盘价：", section), 4, 2);
    grid->addWidget(Row(section, {c.preClose, Text("元", section)}), 4, 3);
    grid->addWidget(c.preCloseText, 5, 0, 1, 4);
    // The range's and the previous close's sentences wrap within the columns they span.
    for (QLabel* sentence : {c.rangeText, c.preCloseText})
        sentence->setWordWrap(true);
    grid->addWidget(Text("有效时间：", section), 6, 0);
    grid->addWidget(Row(section, {c.beginHour, Text("时", section), c.beginMinute, Text("分  至", section), c.endHour,
                                  Text("时", section), c.endMinute, Text("分", section)}),
                    6, 1, 1, 2);
    grid->addWidget(c.concise, 6, 3);
    grid->addWidget(c.confirm, 0, 4, 2, 1);
    // Extra width goes to the second input column, so the labels and the left inputs keep their
    // place when the window grows.
    grid->setColumnStretch(3, 1);

    // The three price edits are missing from this table because they get their ids through
    // SubclassDlgItem below.
    const std::pair<int, QWidget*> ids[] = {
        {kCodeId, c.code},
        {kNameId, c.name},
        {kShareholderId, c.shareholder},
        {kQuantityId, c.quantity},
        {kQuantityReferenceId, c.quantityReference},
        {kCostReferenceId, c.costReference},
        {kSellTypeId, c.sellType},
        {kBuyBarId, c.buyBar},
        {kBuyDateId, c.buyDate},
        {kPlannedDateId, c.plannedDate},
        {kRangeTextId, c.rangeText},
        {kPreCloseTextId, c.preCloseText},
        {kBeginHourId, c.beginHour},
        {kBeginMinuteId, c.beginMinute},
        {kEndHourId, c.endHour},
        {kEndMinuteId, c.endMinute},
        {kConciseId, c.concise},
        {kConfirmId, c.confirm},
    };
    for (const auto& [id, control] : ids)
        AddControl(id, control);
    // The id given here is how ConnectInputs recognises the edit: its price-change handler
    // compares the message's id with kBuyCostId.
    c.buyCost->SubclassDlgItem(kBuyCostId, this);
    c.rangeHigh->SubclassDlgItem(kRangeHighId, this);
    c.preClose->SubclassDlgItem(kPreCloseId, this);
}

// Builds the rows of all quote modes side by side and hides none of them. Each group of controls
// that belongs to a mode is kept as a row of its own in m_c, so that it can be shown or hidden as
// a whole.
void CDlgSellPolicy::BuildQuoteSection()
{
    using namespace quote_control;
    CSellPolicySection* section = m_c->sections[1];
    SControls& c = *m_c;
    c.stopMode = new QComboBox(section);
    c.stopSign = new QComboBox(section);
    c.stopOffset = PriceEdit(section, 8);
    c.stopSpin = new COrderSpin(section);
    c.stopSzRepost = new QCheckBox(section);
    c.stopShRepost = new QCheckBox(section);
    c.stopDelay = DigitsEdit(section);
    c.stopRatio = PriceEdit(section, 8);
    c.takeMode = new QComboBox(section);
    c.takeSign = new QComboBox(section);
    c.takeOffset = PriceEdit(section, 8);
    c.takeSpin = new COrderSpin(section);
    c.takeRepost = new QCheckBox(section);
    c.takeDelay = DigitsEdit(section);
    c.takeRatio = PriceEdit(section, 8);
    c.takeLimitDown = new QCheckBox(section);
    c.takeShRepost = new QCheckBox(section);
    c.takeShDelay = DigitsEdit(section);
    c.takeShRatio = PriceEdit(section, 8);
    c.takeSzRepost = new QCheckBox(section);
    c.takeCageNote = RedText(section);
    // The wording is fixed here once; what changes later about the note is a matter for
    // RefreshCageNote.
    c.takeCageNote->setText(QString::fromUtf8("如果调整后，下单委托价格超出价格笼子范围将被拒单。"));
    c.protect = new QPushButton(QString::fromUtf8("设置保护限价"), section);
    c.stopLimitNote = Text("委托价格：触碰价格及以下", section);
    c.stopLimitDownNote = Text("委托价格：今日跌停价", section);

    c.stopSzRow =
        Row(section, {c.stopSzRepost,
                      Sentence("撤单重挂：未成交部分立即重挂“对方最优价格”（如已跌停则重挂“跌停价委托”）", section)});
    c.stopShRow =
        Row(section,
            {c.stopShRepost, Text("撤单重挂：下单", section), c.stopDelay, Text("秒后，成交≤", section), c.stopRatio,
             Sentence("%时，未成交部分撤单重挂“五档即成转限价”（如已跌停则重挂“跌停价委托”）", section)});
    // The cage note is first made a part of this row, but adding it to the section's layout
    // further down moves it out again. Hiding this row therefore does not hide the note.
    c.takeLimitRow =
        Row(section, {Text("委托价格：触碰价格", section), c.takeSign, c.takeOffset, c.takeSpin, Text("元", section),
                      c.takeLimitDown, Sentence("委托价格低于跌停价时，以跌停价下单", section), c.takeCageNote});
    // Starts empty and is kept in m_c, unlike the fixed sentences of the other rows, so its text
    // can be set after the form is built.
    c.takeLimitRepostTail = Sentence("", section);
    c.takeLimitRepostRow = Row(section, {c.takeRepost, Text("撤单重挂：下单", section), c.takeDelay,
                                         Text("秒后，成交≤", section), c.takeRatio, c.takeLimitRepostTail});
    c.takeShRow =
        Row(section, {c.takeShRepost, Text("撤单重挂：下单", section), c.takeShDelay, Text("秒后，成交≤", section),
                      c.takeShRatio, Sentence("%时，未成交部分撤单重挂“五档即成转限价”", section)});
    c.takeSzRow = Row(section, {c.takeSzRepost, Sentence("撤单重挂：未成交部分立即重挂“对方最优价格”", section)});

    auto* layout = new QVBoxLayout(section);
    // Both price notes and the sign, offset and spin share the line with the mode combo, so the
    // choice of a mode decides which of them should be visible, not where they stand.
    layout->addWidget(Row(section, {Text("止损报价方式：", section), c.stopMode, c.stopLimitNote, c.stopLimitDownNote,
                                    c.stopSign, c.stopOffset, c.stopSpin, c.protect}));
    layout->addWidget(c.stopSzRow);
    layout->addWidget(c.stopShRow);
    layout->addWidget(new CDottedLine(section));
    layout->addWidget(Row(section, {Text("止盈报价方式：", section), c.takeMode, c.takeLimitRow}));
    // The cage note stands on its own line, so the section keeps to the width of a small screen.
    layout->addWidget(c.takeCageNote);
    layout->addWidget(c.takeLimitRepostRow);
    layout->addWidget(c.takeShRow);
    layout->addWidget(c.takeSzRow);

    // The offsets and ratios are left out of this table: as price edits they are attached with
    // their ids below.
    const std::pair<int, QWidget*> ids[] = {
        {kStopLossMode, c.stopMode},           {kStopLossSign, c.stopSign},
        {kStopLossSpin, c.stopSpin},           {kStopLossSzRepost, c.stopSzRepost},
        {kStopLossShRepost, c.stopShRepost},   {kStopLossDelay, c.stopDelay},
        {kTakeProfitMode, c.takeMode},         {kTakeProfitSign, c.takeSign},
        {kTakeProfitSpin, c.takeSpin},         {kTakeProfitRepost, c.takeRepost},
        {kTakeProfitDelay, c.takeDelay},       {kTakeProfitLimitDown, c.takeLimitDown},
        {kTakeProfitShRepost, c.takeShRepost}, {kTakeProfitShDelay, c.takeShDelay},
        {kTakeProfitSzRepost, c.takeSzRepost}, {kProtectId, c.protect},
    };
    for (const auto& [id, control] : ids)
        AddControl(id, control);
    // The items are added after this point, so the width has to follow the contents instead of
    // being measured now.
    for (QComboBox* combo : {c.stopMode, c.takeMode})
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c.stopOffset->SubclassDlgItem(kStopLossOffset, this);
    c.stopRatio->SubclassDlgItem(kStopLossRatio, this);
    c.takeOffset->SubclassDlgItem(kTakeProfitOffset, this);
    c.takeRatio->SubclassDlgItem(kTakeProfitRatio, this);
    c.takeShRatio->SubclassDlgItem(kTakeProfitShRatio, this);
    // Keeps the entry within the range that CheckQuoteModes accepts at its upper end; the lower
    // end, above 0, is left to that check.
    for (CPriceEdit* ratio : {c.stopRatio, c.takeRatio, c.takeShRatio})
        ratio->SetMaxValue(kMaxRatioPercent);
}

// The dialog's widget is the context of the connections, so they end with it and no handler runs
// on a destroyed form. Text and date signals also fire when code changes the value, whereas
// activated and clicked come from the investor only.
void CDlgSellPolicy::ConnectInputs()
{
    QWidget* widget = GetWidget();
    SControls& c = *m_c;
    // Shared by the inputs that need nothing beyond the modified flag. It takes no arguments, so
    // it fits signals with different parameters.
    const auto modified = [this] { SetChanged(true); };

    QObject::connect(c.code, &QLineEdit::textChanged, widget, [this] { OnCodeChange(); });
    QObject::connect(c.quantity, &QLineEdit::textChanged, widget, [this, modified] {
        // When characters had to be stripped this call ends, and the quantity is not judged on the
        // text that was just replaced.
        if (entry_routines::StripNonDigitChar(m_c->quantity))
            return;
        // Setting the limit raises textChanged again, and that nested call marks the change:
        // 2,500,000 becomes 1,000,000, which then takes the other branch. Calling modified here
        // too would only repeat it.
        if (m_c->quantity->text().toLongLong() > kMaxQuantity)
            m_c->quantity->setText(QString::number(kMaxQuantity));
        else
            modified();
    });
    for (QLineEdit* delay : {c.stopDelay, c.takeDelay, c.takeShDelay}) {
        // The pointer is captured by value because the loop variable is gone when the signal
        // fires. An entry of 20000 is replaced by 14400, and the signal raised by that marks the
        // change.
        QObject::connect(delay, &QLineEdit::textChanged, widget, [delay, modified] {
            if (entry_routines::StripNonDigitChar(delay))
                return;
            if (delay->text().toLongLong() > kMaxDelaySeconds)
                delay->setText(QString::number(kMaxDelaySeconds));
            else
                modified();
        });
    }
    // These combos affect no other control. The hour combos are connected separately, since a new
    // hour also concerns the minute list beside it.
    for (QComboBox* minute : {c.beginMinute, c.endMinute, c.takeSign, c.stopSign})
        QObject::connect(minute, &QComboBox::activated, widget, modified);
    for (QCheckBox* box :
         {c.takeRepost, c.stopShRepost, c.stopSzRepost, c.takeShRepost, c.takeSzRepost, c.takeLimitDown})
        QObject::connect(box, &QCheckBox::clicked, widget, modified);
    // The range texts depend on both dates, so they are refreshed with every change, including the
    // corrections made by CheckBuyDate and CheckTradeDate.
    for (QDateEdit* date : {c.buyDate, c.plannedDate})
        QObject::connect(date, &QDateEdit::dateChanged, widget, [this] {
            SetChanged(true);
            RefreshRangeTexts();
        });
    QObject::connect(c.beginHour, &QComboBox::activated, widget,
                     [this] { OnHourChange(m_c->beginHour, m_c->beginMinute); });
    QObject::connect(c.endHour, &QComboBox::activated, widget, [this] { OnHourChange(m_c->endHour, m_c->endMinute); });
    QObject::connect(c.sellType, &QComboBox::activated, widget, [this] {
        OnSellTypeChange();
        // The holding-period sentence names the sell type's bar.
        LayoutConditionArea();
    });
    // Another bar moves the buy time within the day, so the range texts are refreshed along with
    // the modified flag.
    QObject::connect(c.buyBar, &QComboBox::activated, widget, [this] {
        RefreshRangeTexts();
        SetChanged(true);
    });
    // A new mode goes through its rules instead of only setting the flag, because the inputs that
    // apply differ from mode to mode.
    QObject::connect(c.stopMode, &QComboBox::activated, widget, [this] { RunStopLossRules(); });
    QObject::connect(c.takeMode, &QComboBox::activated, widget, [this] { RunTakeProfitRules(); });
    // The last argument asks for the cage note to be refreshed when the sign changes. Only the
    // take-profit offset does so; stepping the stop-loss offset leaves the note alone at this
    // point.
    c.takeSpin->SetStepHandler([this](int direction) { StepPercent(m_c->takeOffset, direction, true); });
    c.stopSpin->SetStepHandler([this](int direction) { StepPercent(m_c->stopOffset, direction, false); });

    OnClicked(kConfirmId, [this] { OnConfirm(); });
    OnClicked(kProtectId, [this] { OnProtect(); });
    OnClicked(kConciseId, [this] { OnConcise(); });
    OnClicked(kCloseId, [this] { OnCloseRequest(); });
    // The result is dropped because the checks show their own refusals and the editor stays open
    // in either case.
    OnClicked(kSaveId, [this] { (void)SavePolicy(); });
    OnClicked(kSubmitId, [this] { OnSubmit(); });
    OnClicked(kConditionsId, [this] { OnChooseConditions(); });
    // All price edits of the dialog report through this one message, with their control id in the
    // first parameter, so the handler sorts them by id instead of having one connection each.
    OnMessage(::WM_PRICEEDIT_CHANGE, [this](WPARAM id, LPARAM) {
        // Values put into the edits while the editor is still loading must not count as changes by
        // the investor, nor reach the panels.
        if (!m_shown)
            return LRESULT{0};
        SetChanged(true);
        // The panels' limits depend on the buy cost, so they are recalculated as soon as it
        // changes. The area is tested because the editor can be without one.
        if (static_cast<int>(id) == kBuyCostId && m_area != nullptr)
            m_area->UpdatePanelLimits();
        if (static_cast<int>(id) == quote_control::kTakeProfitOffset ||
            static_cast<int>(id) == quote_control::kStopLossOffset)
            RefreshCageNote();
        return LRESULT{0};
    });
}

// Moves the offset by 0.01 in the given direction and writes it back with two decimals. It serves
// both offset spins.
void CDlgSellPolicy::StepPercent(CNumberEdit* edit, int direction, bool repaintAcrossZero)
{
    // Read before the text is replaced, since the sign test below needs the old value. A step from
    // 0.00 to 0.01 changes the answer to "above zero" and refreshes the note; one from 0.01 to
    // 0.02 does not.
    const double before = edit->GetValue();
    edit->setText(QString::fromStdString(
        entry_routines::StepSpinValue(edit->text().toStdString(), 0.01, direction, 2, "%.2f", std::nullopt)));
    if (repaintAcrossZero && (before > 0.0) != (edit->GetValue() > 0.0))
        RefreshCageNote();
}
