/*
 * Edits or adds one security of a buy condition group. Data comes in through SetInitialValues, is
 * put into the controls by LoadValues, and goes back into m_values in OnOK once its checks have
 * passed. A code is looked up in the static data or asked of the server, then a quote fills the
 * reference prices. Changes recompute the funds, the enabled controls and the OK button, which
 * needs both m_changed and m_okAllowed. Reverse repo groups use a reduced layout where one
 * quantity stands for the whole group.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDialogGround.h"
#include "Common/Controls/CHelpView.h"
#include "Common/Controls/CNoteLabel.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int kIconSide = 14;
constexpr int kEditMinimumWidth = 80;  // at 96 dpi: a price of eight digits and its point
// COLORREF keeps blue in its high byte, so 0x692728 is red 0x28, green 0x27, blue 0x69: a dark
// blue, used for both the balloon's ground and its border.
constexpr COLORREF kBalloonColour = 0x692728;
constexpr COLORREF kBalloonText = 0xFFFFFF;
constexpr int kBalloonWrapBytes = 40;
constexpr const char* kNotAllowedText =
    "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！";
constexpr const char* kWrongKindText = "当前条件单不支持该品种";
constexpr const char* kCageHintText = "如果调整后，下单委托价格超出价格笼子范围将被拒单";
constexpr const char* kIconHelpText =
    "因沪深A股只接收最新价2%和10个价格最小变动单位孰高值范围内的委托单，针对沪深A股的股票：当最新价<委托价格且偏离"
    "幅度过大时，我们将以最新价作为委托价格下单，避免您因委托价格偏离过大导致买入失败。 ENDING";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

std::string S(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// Text of nothing but blanks becomes empty: find_first_not_of then gives npos, and erasing npos
// characters from 0 removes everything. Only spaces and tabs count as blanks.
std::string TrimLeft(std::string text)
{
    text.erase(0, text.find_first_not_of(" \t"));
    return text;
}

std::string Trim(std::string text)
{
    text = TrimLeft(std::move(text));
    // For text that TrimLeft left empty, find_last_not_of gives npos; adding 1 wraps to 0, so
    // erase(0) is still valid and the result stays empty.
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// Zero and negative quantities become an empty box rather than "0", so a position that was never
// set looks unset.
std::string QuantityText(std::int64_t quantity)
{
    return quantity > 0 ? std::to_string(quantity) : std::string();
}

// Units are the integer price form of SEditPolicyValues; PriceTextToUnits makes them again in
// OnOK. As with quantities, zero means no price and shows as an empty box.
std::string PriceText(std::int64_t units, bool repo)
{
    return units > 0 ? buy_item::FormatPriceUnits(units, repo) : std::string();
}

}  // namespace

// The group is borrowed, not owned, and is read again while loading and in OnOK, so it must
// outlive the dialog. It may be null: m_kind then keeps its default and the group checks are
// skipped.
CEditPolicyDlg::CEditPolicyDlg(const SPolicyGroup* group, int itemIndex, int mode, CWnd* parent)
    : CDialog(parent), CReqData(this), m_group(group), m_itemIndex(itemIndex), m_mode(mode)
{
    if (group != nullptr)
        m_kind = static_cast<EGroupKind>(group->Get(policy_group_field::kGroupKind));
}

// Covers a dialog that goes away with its balloon still held. After OnDestroy the pointer is null,
// so the tip is not hidden a second time.
CEditPolicyDlg::~CEditPolicyDlg()
{
    if (m_balloon != nullptr)
        m_balloon->HideTip();
}

void CEditPolicyDlg::OnDestroy()
{
    if (m_balloon != nullptr)
        m_balloon->HideTip();
    m_balloon.reset();
    CDialog::OnDestroy();
}

// Call this before the dialog is initialised, because LoadValues reads m_values only once. Null
// leaves the defaults in place. The code is also kept in m_originalCode, since OnOK needs to tell
// a changed code from the one the edit began with.
void CEditPolicyDlg::SetInitialValues(const SEditPolicyValues* values)
{
    if (values == nullptr)
        return;
    m_values = *values;
    m_nameText = values->name;
    m_originalCode = values->code;
}

bool CEditPolicyDlg::OnInitDialog()
{
    // The manager and the event handler are in place before LoadValues, because loading an
    // existing code already starts a lookup that can send requests.
    SetManager(PentrixManager());
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return OnTradeEvent(w, l); });
    MakeControls();
    LoadValues();
    // Set before UpdateEnables, which returns at once while this flag is false. The lookup in
    // LoadValues may already have cleared it for a repo quantity that is too small;
    // ApplyRepoQuantityRule below judges that quantity again.
    m_okAllowed = true;
    UpdateEnables();
    ApplyRepoQuantityRule();
    // Needed although ApplyRepoQuantityRule also refreshes the button: for stocks that method
    // returns before it gets there.
    UpdateOkButton();
    FitDialogToContents(GetWidget());
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

// Creates the controls as children of m_ground, which paints the separators and the icon and
// receives the clicks. Ids are registered as each control is made, so that LoadValues and
// ApplyLayout can reach them by number. Handlers for edits are not connected here but at the end
// of LoadValues.
void CEditPolicyDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(Q("编辑条件单"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    m_ground = CDialogGround::FillDialog(widget);
    m_ground->SetPainter([this](QPainter& painter) { Paint(painter); });
    m_ground->SetPressHandler([this](const QPoint& point) { OnLeftButtonDown(point); });

    auto label = [this](int id, const char* text) {
        auto* made = new QLabel(Q(text), m_ground);
        AddControl(id, made);
        return made;
    };
    auto edit = [this](int id) {
        auto* made = new QLineEdit(m_ground);
        // A longer text beside it (a reference that cannot be given yet) widens the dialog, it
        // never squeezes the box below the room a price needs.
        made->setMinimumWidth(ScaleByDpi(kEditMinimumWidth, PluginDpi()));
        made->setMaximumWidth(ScaleByDpi(90, PluginDpi()));
        AddControl(id, made);
        return made;
    };
    auto check = [this](int id, const char* text) {
        auto* made = new QCheckBox(Q(text), m_ground);
        AddControl(id, made);
        return made;
    };

    auto* grid = new QGridLayout(m_ground);
    // The last cell of each grid row advances the counter with row++; the cells before it use row
    // unchanged. A new cell must therefore go before the one with the increment, or it lands on
    // the next row.
    int row = 0;
    grid->addWidget(label(1001, "证券代码："), row, 0);
    grid->addWidget(m_code = edit(kCode), row, 1);
    grid->addWidget(m_name = label(kName, ""), row++, 2, 1, 2);
    grid->addWidget(m_priceLabel = label(kPriceLabel, "委托价格："), row, 0);
    grid->addWidget(m_firstPrice = edit(kFirstPrice), row, 1);
    grid->addWidget(m_priceUnit = label(kPriceUnit, "元"), row++, 2);
    grid->addWidget(m_cageHint = label(kCageHint, ""), row++, 0, 1, 4);
    grid->addWidget(m_qtyLabel = label(kQtyLabel, "委托数量："), row, 0);
    grid->addWidget(m_firstQty = edit(kFirstQty), row, 1);
    grid->addWidget(m_qtyUnit = label(kQtyUnit, "股"), row++, 2);

    grid->addWidget(m_fallSection = label(kFallSection, "下跌补仓"), row++, 0);
    grid->addWidget(m_secondOn = check(kSecondOn, "2仓："), row++, 0);
    grid->addWidget(label(1638, "委托价格："), row, 0);
    grid->addWidget(m_secondPrice = edit(kSecondPrice), row, 1);
    grid->addWidget(m_secondUnit = label(1642, "元"), row++, 2);
    grid->addWidget(label(1640, "委托数量："), row, 0);
    grid->addWidget(m_secondQty = edit(kSecondQty), row, 1);
    grid->addWidget(label(1644, "股"), row++, 2);
    grid->addWidget(m_thirdOn = check(kThirdOn, "3仓："), row++, 0);
    grid->addWidget(label(1639, "委托价格："), row, 0);
    grid->addWidget(m_thirdPrice = edit(kThirdPrice), row, 1);
    grid->addWidget(m_thirdUnit = label(1643, "元"), row++, 2);
    grid->addWidget(label(1641, "委托数量："), row, 0);
    grid->addWidget(m_thirdQty = edit(kThirdQty), row, 1);
    grid->addWidget(label(1645, "股"), row++, 2);

    grid->addWidget(label(kRiseSection, "上涨加仓"), row++, 0);
    grid->addWidget(m_addOnOn = check(kAddOnOn, "加仓："), row++, 0);
    grid->addWidget(label(1657, "区间价格-低："), row, 0);
    grid->addWidget(m_addOnLow = edit(kAddOnLow), row, 1);
    grid->addWidget(label(1653, "元"), row++, 2);
    grid->addWidget(label(1660, "区间价格-高："), row, 0);
    grid->addWidget(m_addOnHigh = edit(kAddOnHigh), row, 1);
    grid->addWidget(label(1659, "元"), row++, 2);
    grid->addWidget(label(1658, "委托数量："), row, 0);
    grid->addWidget(m_addOnQty = edit(kAddOnQty), row, 1);
    grid->addWidget(label(1654, "股"), row++, 2);
    grid->addWidget(label(kTouchText, "委托价格：触碰价格"), row, 0);
    auto* triggerRow = new QHBoxLayout;
    m_addOnSign = new QComboBox(m_ground);
    AddControl(kAddOnSign, m_addOnSign);
    m_trigger = new CPriceEdit(m_ground);
    // The trigger holds only the size of the offset; its direction is chosen in the add or
    // subtract box beside it.
    m_trigger->SetAllowMinus(false);
    m_trigger->setMaximumWidth(ScaleByDpi(60, PluginDpi()));
    AddControl(kTrigger, m_trigger);
    m_spin = new COrderSpin(m_ground);
    AddControl(kTriggerSpin, m_spin);
    triggerRow->addWidget(m_addOnSign);
    triggerRow->addWidget(m_trigger);
    triggerRow->addWidget(m_spin);
    grid->addLayout(triggerRow, row++, 1, 1, 3);

    grid->addWidget(m_fundsLabel = label(kFundsLabel, "占用资金："), row, 0);
    grid->addWidget(m_funds = edit(kFunds), row, 1);
    // The funds are computed by RecomputeFunds and never typed, yet OnOK reads them back from this
    // box.
    m_funds->setReadOnly(true);
    grid->addWidget(label(kFundsUnit, "元"), row, 2);
    auto* fundsTexts = new QHBoxLayout;
    fundsTexts->addWidget(m_fundsLimit = label(kFundsLimit, "上限:"));
    fundsTexts->addWidget(m_fundsReference = label(kFundsReference, "参考:"));
    grid->addLayout(fundsTexts, row++, 3);
    // The two notes wrap onto two lines, a step apart.
    auto note = [this](int id, const char* text) {
        auto* made = new CNoteLabel(Q(text), m_ground);
        AddControl(id, made);
        return made;
    };
    QLabel* fundsNote = note(kFundsNote, "系统假设千分之一的买入附加费用（佣金等），具体以实际交易发生的费用为准");
    grid->addWidget(fundsNote, row++, 0, 1, 4);
    grid->addWidget(label(kPreCloseLabel, "昨 收 价："), row, 0);
    grid->addWidget(m_preCloseEdit = edit(kPreClose), row, 1);
    grid->addWidget(label(kPreCloseUnit, "元"), row, 2);
    grid->addWidget(m_preCloseReference = label(kPreCloseReference, "参考:"), row++, 3);
    grid->addWidget(m_preCloseNote = note(kPreCloseNote, ""), row++, 0, 1, 4);
    grid->addWidget(m_repoHint = label(kRepoHint, ""), row++, 0, 1, 4);

    m_ok = new QPushButton(Q("确定"), m_ground);
    auto* cancel = new QPushButton(Q("取消"), m_ground);
    AddControl(IDOK, m_ok);
    AddControl(IDCANCEL, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, row, 0, 1, 4);
    // The last column takes the spare width, so long reference texts grow there and the entry
    // boxes stay beside their labels.
    grid->setColumnStretch(3, 1);

    for (QLabel* red :
         {m_fundsReference, m_preCloseReference, m_fundsLimit, fundsNote, m_preCloseNote, m_cageHint, m_repoHint})
        SetRedText(red);

    m_spin->SetStepHandler([this](int direction) { StepTrigger(direction); });
}

// Fills the controls from m_values, picks the layout, and only then connects the change handlers.
// It expects MakeControls to have run and is meant for one run per dialog: it appends the two sign
// entries and connects handlers each time it is called.
void CEditPolicyDlg::LoadValues()
{
    // Reevaluate returns at once while this is set, so a half-filled form is not judged.
    m_loading = true;
    m_preCloseReference->clear();
    m_code->setText(Q(m_values.code));
    m_name->setText(Q(m_nameText));
    const bool repo = Repo();
    m_firstPrice->setText(Q(PriceText(m_values.firstPrice, repo)));
    std::int64_t firstQty = m_values.firstQty;
    // In a repo group one quantity covers all its securities, so the box starts from the group's
    // largest value and not from this item's own.
    if (repo && m_group != nullptr)
        firstQty = CPolicyGroupManager::GetMaxItemValue(*m_group);
    m_firstQty->setText(Q(QuantityText(firstQty)));
    m_secondOn->setChecked(m_values.secondOn);
    m_secondPrice->setText(Q(PriceText(m_values.secondPrice, repo)));
    m_secondQty->setText(Q(QuantityText(m_values.secondQty)));
    m_thirdOn->setChecked(m_values.thirdOn);
    m_thirdPrice->setText(Q(PriceText(m_values.thirdPrice, repo)));
    m_thirdQty->setText(Q(QuantityText(m_values.thirdQty)));
    m_addOnOn->setChecked(m_values.addOnOn);
    m_addOnLow->setText(Q(PriceText(m_values.addOnLow, false)));
    m_addOnHigh->setText(Q(PriceText(m_values.addOnHigh, false)));
    m_addOnQty->setText(Q(QuantityText(m_values.addOnQty)));
    // The order of the entries carries meaning: index 0 is add and index 1 is subtract, the same
    // numbers that addOnSign stores and Form reads back.
    m_addOnSign->addItem(Q("加"));
    m_addOnSign->addItem(Q("减"));
    m_addOnSign->setCurrentIndex(m_values.addOnSign == 1 ? 1 : 0);
    m_trigger->setText(m_values.addOnTrigger > 0 ? Q(PriceText(m_values.addOnTrigger, false)) : Q("0"));
    m_preCloseEdit->setText(Q(PriceText(m_values.preClose, false)));
    // Above 10000 the limit is shown in units of ten thousand: 25000 gives 2.50万, while exactly
    // 10000 still gives 10000.00元. Zero means there is no limit, and the label is hidden.
    if (m_values.funds > 0) {
        m_fundsLimit->setText(Q(m_values.funds > 10000 ? FormatText("上限：%.2f万", m_values.funds / 10000)
                                                       : FormatText("上限：%.2f元", m_values.funds)));
        m_fundsLimit->show();
    } else {
        m_fundsLimit->hide();
    }
    m_fundsReference->hide();
    GetWidget()->setWindowTitle(Q(m_mode == kEdit ? "编辑" : "添加"));
    // m_tradeDate is one decimal number, year, month, day: dividing by 10000 leaves the year,
    // dividing by 100 and taking the rest of 100 gives the month, and the last two digits are the
    // day.
    m_preCloseNote->setText(
        Q(FormatText("相对于%04d/%02d/%02d，用于检查是否除权，避免因除权等因素导致条件设置错误",
                     static_cast<int>(m_tradeDate / 10000), static_cast<int>(m_tradeDate / 100 % 100),
                     static_cast<int>(m_tradeDate % 100))));
    ApplyLayout();
    // The loaded positions' funds show at once, as every change of them shows them later.
    RecomputeFunds();
    m_loading = false;

    // Connected after the load, so that only what the investor changes counts as a change.
    OnNotice(kCode, EN_CHANGE, [this] { OnCodeChange(); });
    // These fields feed the funds and decide which further positions may be entered, so they need
    // the full Reevaluate. The first quantity also runs the repo rule, which can block OK and
    // changes the hint.
    for (int id :
         std::initializer_list<int>{kFirstPrice, kSecondPrice, kFirstQty, kSecondQty, kAddOnLow, kAddOnQty, kAddOnHigh})
        OnNotice(id, EN_CHANGE, [this, id] {
            Reevaluate();
            if (id == kFirstQty)
                ApplyRepoQuantityRule();
        });
    // No other control depends on the third position, so its changes update the funds and the
    // button but not the enabled states.
    for (int id : {kThirdPrice, kThirdQty})
        OnNotice(id, EN_CHANGE, [this] {
            m_changed = true;
            RecomputeFunds();
            UpdateOkButton();
        });
    // The previous close takes no part in the funds shown or in the enabled states; it is only
    // checked in OnOK.
    OnNotice(kPreClose, EN_CHANGE, [this] {
        m_changed = true;
        UpdateOkButton();
    });
    for (int id : {kSecondOn, kThirdOn, kAddOnOn})
        OnClicked(id, [this] { Reevaluate(); });
    OnNotice(kAddOnSign, CBN_SELCHANGE, [this] { Reevaluate(); });
    QObject::connect(m_trigger, &CPriceEdit::changeAccepted, m_ground, [this] { OnTriggerEdited(); });
    // With no change recorded the OK button stays disabled, so a dialog that was merely opened has
    // nothing to confirm.
    m_changed = false;
    // The code of an edited security is looked up again, for its reference price and quote.
    if (m_values.code.size() == 6)
        LookUp(m_values.code);
}

// Hides what the product does not use and, for repos, renames the shared price and quantity
// labels. It hides controls but does not bring them back, so it relies on freshly made ones and on
// a product that stays the same while the dialog is open.
void CEditPolicyDlg::ApplyLayout()
{
    const bool repo = Repo();
    // The rise-add section belongs to neither layout: a stored add-on keeps its values.
    for (int id : std::initializer_list<int>{kRiseSection, kAddOnOn, 1657, kAddOnLow, 1653, 1660, kAddOnHigh, 1659,
                                             1658, kAddOnQty, 1654, kTouchText, kAddOnSign, kTrigger, kTriggerSpin})
        ShowDlgItem(id, false);
    if (repo) {
        for (int id : std::initializer_list<int>{kSecondOn,
                                                 1638,
                                                 kSecondPrice,
                                                 1642,
                                                 1640,
                                                 kSecondQty,
                                                 1644,
                                                 kThirdOn,
                                                 1639,
                                                 kThirdPrice,
                                                 1643,
                                                 1641,
                                                 kThirdQty,
                                                 1645,
                                                 kFundsNote,
                                                 kPreCloseLabel,
                                                 kPreClose,
                                                 kPreCloseUnit,
                                                 kPreCloseReference,
                                                 kPreCloseNote,
                                                 kFallSection})
            ShowDlgItem(id, false);
        // For repos this label heads the whole-group settings instead of carrying the price cage
        // hint, which is why OnTriggerEdited leaves it alone in that layout.
        m_cageHint->show();
        m_repoHint->show();
        m_priceLabel->setText(Q("卖出价格："));
        m_priceUnit->setText(Q("%"));
        m_qtyLabel->setText(Q("条件单委托数量："));
        m_qtyUnit->setText(Q("张"));
        m_fundsLabel->setText(Q("条件单占用资金："));
        m_cageHint->setText(Q("以下为条件单内所有品种的整体设置"));
        // The quantity applies to every security of the group, so it is locked as soon as one of
        // them was restored from the server. With no group there is nothing to lock.
        m_firstQty->setEnabled(m_group == nullptr || !CPolicyGroupManager::HasServerRestoredItem(*m_group));
    } else {
        m_cageHint->hide();
        m_repoHint->hide();
    }
}

void CEditPolicyDlg::OnCodeChange()
{
    entry_routines::HandleCodeEditChange(
        m_code,
        [this] {
            // Fewer than six characters cannot name a security, so the figures of the previous one
            // are dropped while the code is still being typed.
            if (m_code->text().size() < 6)
                ClearSecurity();
        },
        [this](const std::string& code) { LookUp(code); });
    m_changed = true;
    UpdateOkButton();
}

void CEditPolicyDlg::ClearSecurity()
{
    m_name->clear();
    for (QLineEdit* edit : {m_firstPrice, m_secondPrice, m_secondQty, m_thirdPrice, m_thirdQty, m_preCloseEdit})
        edit->clear();
    // The repo quantity belongs to the group, not to the code, so it survives a change of
    // security.
    if (!Repo())
        m_firstQty->clear();
    m_preCloseReference->clear();
    m_fundsReference->setText(Q("参考：0"));
    SetUnitLabels(false);
    m_nameText.clear();
    // An empty market makes OnOK refuse until a lookup has identified a security again.
    m_values.market.clear();
    // The icon answers clicks only where it was drawn last.
    m_iconRect = QRect();
    m_ground->update();
}

void CEditPolicyDlg::SetUnitLabels(bool aShare)
{
    for (QLabel* unit : {m_priceUnit, m_secondUnit, m_thirdUnit})
        unit->setText(Q(aShare ? "元及以下" : "元"));
    // The information icon is drawn right after the first unit's text: the label keeps room for
    // it, so it lies on nothing else.
    const int iconRoom = aShare ? MulDivRound(kIconSide, PluginDpi(), 96) + 2 : 0;
    m_priceUnit->setMinimumWidth(m_priceUnit->fontMetrics().horizontalAdvance(m_priceUnit->text()) + iconRoom);
    m_ground->update();
}

// Tests whether the security may be bought at all and whether it matches the group's product,
// since stocks and repos use different layouts. On refusal it tells the investor and empties the
// code box, so callers only have to return. OnOK repeats both tests.
bool CEditPolicyDlg::AcceptSecurity(const std::string& code, const std::string& name)
{
    if (!buy_item::IsBuyCodeAllowed(m_lookups, code, m_kind, name)) {
        Refuse(kNotAllowedText, true);
        m_code->clear();
        return false;
    }
    if (IsReverseRepoCode(code) != Repo()) {
        Refuse(kWrongKindText, true);
        m_code->clear();
        return false;
    }
    return true;
}

// Identifies a security and starts its quote. A code in the static data is handled here at once;
// otherwise the server is asked and OnSecurityInfoAnswer continues with the same acceptance test.
// The price comes later, in OnQuoteAnswer. Without m_lookups nothing happens.
void CEditPolicyDlg::LookUp(const std::string& code)
{
    if (m_lookups == nullptr)
        return;
    // Another code's figures never stand for this one's.
    m_lastPrice = 0;
    m_preClose = 0;
    m_tablePreClose = 0;
    std::string name;
    std::uint32_t market = 0;
    if (!m_lookups->GetCodeInfo(code, name, market)) {
        // The static data lacks what listed since it was sent: the trading server names it.
        RequestSecurityInfo(code.c_str());
        return;
    }
    if (!AcceptSecurity(code, name))
        return;
    m_nameText = TrimLeft(name);
    m_name->setText(Q(m_nameText));
    // The stored market is a single digit: "1" for SHHQ and "0" for SZHQ. IconWanted and the
    // duplicate check in OnOK depend on this form, and a security of another market is refused.
    if (market == MarketWord("SHHQ")) {
        m_values.market = "1";
    } else if (market == MarketWord("SZHQ")) {
        m_values.market = "0";
    } else {
        Refuse(kNotAllowedText, true);
        m_code->clear();
        return;
    }
    if (!Repo())
        SetUnitLabels(IsAShareCode(market, code));
    m_tablePreClose = m_lookups->GetPreClosePrice(code, m_tradeDate);
    // Shows what the table alone can give for now; OnQuoteAnswer calls it again once the quote's
    // prices are known.
    SetPreCloseReference();
    std::string error;
    if (!RequestQuoteFor(market, code.c_str(), &error))
        Refuse(error);
    else
        ApplyRepoQuantityRule();
}

// Offers a previous close from the static table and the quote. It is given only when the trade
// date is the server's current date or the group's submit date; for other dates the label says
// that no reference can be given.
void CEditPolicyDlg::SetPreCloseReference()
{
    if (m_lookups == nullptr)
        return;
    if (m_tradeDate != m_lookups->CurrentDate() && m_tradeDate != m_lookups->GetSubmitTradeDate(m_kind)) {
        m_preCloseReference->setText(Q("参考：暂时无法给出"));
        return;
    }
    // A quote of a session before the trade date (the evening before it, a weekend) closed at
    // the trade date's previous close; one of the trade date's own session names it.
    const bool earlierSession = m_lookups->ServerNow().date < m_tradeDate;
    const float reference = buy_item::ReferencePreClose(m_tablePreClose, earlierSession ? m_lastPrice : m_preClose);
    m_preCloseReference->setText(Q(FormatText("参考：%.2f", static_cast<double>(reference))));
}

void CEditPolicyDlg::OnSecurityInfoAnswer()
{
    // An answer with fewer than two rows leaves the dialog as it was.
    if (m_securityTable.GetRowCount() < 2)
        return;
    std::string name;
    GetSecurityField(&name, "stkfullname");
    // The full name is preferred; the short one is used only when the full one is missing.
    if (name.empty())
        GetSecurityField(&name, "stkname");
    if (IsStarGrowthTier(&m_securityTable))
        name += "-U";
    name = Trim(name);
    std::string market, code;
    GetSecurityField(&market, "market");
    GetSecurityField(&code, "stkcode");
    // The test needs both fields, so an answer lacking one of them is not judged here; OnOK tests
    // the code again before anything is stored.
    if (!market.empty() && !code.empty() && !AcceptSecurity(code, name))
        return;
    m_nameText = name;
    m_name->setText(Q(name));
    // Only the first character is kept, to match the one-digit form LookUp stores. An empty field
    // stays empty, and OnOK then refuses it.
    m_values.market = market.substr(0, 1);
    RequestQuote();
}

// Takes the prices of a quote into the dialog. A record that cannot be read changes nothing. The
// number format comes from the security's price unit; without one, repos get three decimals and
// stocks two.
void CEditPolicyDlg::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!ReadQuoteRecord(quoteData, quote))
        return;
    std::string unit;
    GetSecurityField(&unit, "priceunit");
    std::string format = m_manager != nullptr ? m_manager->GetPriceFormat(std::atoi(unit.c_str())) : std::string();
    if (format.empty())
        format = Repo() ? "%.3f" : "%.2f";
    m_lastPrice = quote.lastPrice;
    m_preClose = quote.previousClose;
    // Must follow the two assignments above, because it chooses between the last price and the
    // previous close.
    SetPreCloseReference();
    const float proposed = buy_item::ProposedPrice(quote, Repo());
    // A price is proposed only for an empty box, so one that was loaded or typed is not
    // overwritten by a quote.
    if (m_firstPrice->text().isEmpty() && proposed > 0)
        m_firstPrice->setText(Q(FormatText(format.c_str(), static_cast<double>(proposed))));
    RecomputeFunds();
}

// Collects the controls as raw text, leaving parsing to the buy_item functions, so the funds, the
// enabled states and OnOK judge the same input. The first position has no check box and is always
// on.
buy_item::SBuyItemForm CEditPolicyDlg::Form() const
{
    buy_item::SBuyItemForm form;
    form.repo = Repo();
    form.first = {true, S(m_firstPrice), S(m_firstQty)};
    form.second = {m_secondOn->isChecked(), S(m_secondPrice), S(m_secondQty)};
    form.third = {m_thirdOn->isChecked(), S(m_thirdPrice), S(m_thirdQty)};
    form.addOnOn = m_addOnOn->isChecked();
    form.addOnLow = S(m_addOnLow);
    form.addOnHigh = S(m_addOnHigh);
    form.addOnQty = S(m_addOnQty);
    form.addOnSign = m_addOnSign->currentIndex() == 1 ? 1 : 0;
    form.addOnTrigger = S(m_trigger);
    form.preClose = S(m_preCloseEdit);
    return form;
}

void CEditPolicyDlg::Reevaluate()
{
    if (m_loading)
        return;
    m_changed = true;
    RecomputeFunds();
    UpdateEnables();
    UpdateOkButton();
}

// Shows the funds for the current form. When ComputeFunds gives no figure, the box keeps its last
// one. The reference quantity needs a limit, so it is worked out only for stocks with funds above
// zero.
void CEditPolicyDlg::RecomputeFunds()
{
    const buy_item::SBuyItemForm form = Form();
    if (const std::optional<double> funds = buy_item::ComputeFunds(form))
        m_funds->setText(Q(FormatText("%.2f", *funds)));
    if (!Repo() && m_values.funds > 0)
        m_fundsReference->setText(Q(
            FormatText("参考：%u", buy_item::ReferenceQuantity(m_values.funds, std::atof(form.first.price.c_str())))));
}

// Opens the positions in order: the second and the add-on need a valid first, the third needs a
// valid second that is switched on. Boxes that lose their ground are unchecked as well as
// disabled, so Form does not report them as on.
void CEditPolicyDlg::UpdateEnables()
{
    if (!m_okAllowed)
        return;
    const bool firstValid = buy_item::FirstPositionError(Form()).empty();
    if (!firstValid) {
        m_secondOn->setChecked(false);
        m_addOnOn->setChecked(false);
    }
    m_secondOn->setEnabled(firstValid);
    m_addOnOn->setEnabled(firstValid);
    const bool second = firstValid && m_secondOn->isChecked();
    m_secondPrice->setEnabled(second);
    m_secondQty->setEnabled(second);
    const bool thirdAllowed = second && buy_item::SecondPositionError(Form()).empty();
    if (!thirdAllowed)
        m_thirdOn->setChecked(false);
    m_thirdOn->setEnabled(thirdAllowed);
    // Read after the box may have been unchecked above, so an invalid first position closes the
    // third one too: it makes second false, then thirdAllowed false, then this.
    const bool third = m_thirdOn->isChecked();
    m_thirdPrice->setEnabled(third);
    m_thirdQty->setEnabled(third);
    const bool addOn = m_addOnOn->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_addOnLow, m_addOnHigh, m_addOnQty, m_addOnSign, m_trigger})
        control->setEnabled(addOn);
}

// Checks the group quantity against kMinRepoLots and sets the hint and m_okAllowed to match; the
// minimum itself is accepted. Stocks, and text that is empty, malformed or not above zero, return
// early and leave both as they were.
void CEditPolicyDlg::ApplyRepoQuantityRule()
{
    const std::string text = S(m_firstQty);
    if (!Repo() || !buy_item::IsValidDecimalText(text) || std::atof(text.c_str()) <= 0)
        return;
    if (std::atof(text.c_str()) >= static_cast<double>(buy_item::kMinRepoLots)) {
        m_repoHint->setText(Q("所有品种的张数将同时调整"));
        m_okAllowed = true;
    } else {
        m_repoHint->setText(
            Q(FormatText("条件单中有逆回购品种，数量必须≥%d张", static_cast<int>(buy_item::kMinRepoLots))));
        m_okAllowed = false;
    }
    UpdateOkButton();
}

void CEditPolicyDlg::UpdateOkButton()
{
    m_ok->setEnabled(m_changed && m_okAllowed);
}

void CEditPolicyDlg::StepTrigger(int direction)
{
    // One click moves the trigger by 0.01 and writes it with two decimals, which is why the next
    // line can recognise zero by comparing with "0.00".
    m_trigger->setText(Q(entry_routines::StepSpinValue(S(m_trigger), 0.01, direction, 2, "%.2f", std::nullopt)));
    m_cageHint->setText(Q(m_trigger->text() != "0.00" ? kCageHintText : ""));
}

void CEditPolicyDlg::OnTriggerEdited()
{
    if (!Repo()) {
        const std::string text = S(m_trigger);
        // The value is cut to whole hundredths before the test: 0.005 counts as 0 and shows no
        // hint, 0.02 counts as 2 and shows it.
        const bool moves = !text.empty() && static_cast<long long>(std::atof(text.c_str()) * 100) != 0;
        m_cageHint->setText(Q(moves ? kCageHintText : ""));
    }
    Reevaluate();
}

// The icon explains a rule for A shares, so it needs a stock layout, a known market and an A share
// code. The code is tried against both markets, and either match is enough.
bool CEditPolicyDlg::IconWanted() const
{
    if (Repo() || m_lookups == nullptr || (m_values.market != "0" && m_values.market != "1"))
        return false;
    const std::string code = S(m_code);
    return IsAShareCode(MarketWord("SHHQ"), code) || IsAShareCode(MarketWord("SZHQ"), code);
}

// Draws the separators and the icon, and records in m_iconRect where the icon went. Both paths
// that draw no icon reset the rectangle, so OnLeftButtonDown does not react to an icon that is no
// longer there.
void CEditPolicyDlg::Paint(QPainter& painter)
{
    const int dpi = PluginDpi();
    QPen dotted(ColorFromRef(0xA7A7A7), 1, Qt::DotLine);
    painter.setPen(dotted);
    const int gap = ScaleByDpi(10, dpi);
    auto lineAbove = [&](QWidget* control) {
        const int y = control->geometry().top() - gap / 2;
        painter.drawLine(0, y, m_ground->width(), y);
    };
    if (Repo()) {
        const int y = m_firstPrice->geometry().bottom() + gap / 2;
        painter.drawLine(0, y, m_ground->width(), y);
        m_iconRect = QRect();
        return;
    }
    lineAbove(m_fallSection);
    lineAbove(m_funds);
    if (!IconWanted()) {
        m_iconRect = QRect();
        return;
    }
    const int side = MulDivRound(kIconSide, dpi, 96);
    const QRect unit = m_priceUnit->geometry();
    // Measured from the end of the unit's text rather than the label's edge, so the icon falls
    // into the room SetUnitLabels reserved.
    const int right = unit.left() + m_priceUnit->fontMetrics().horizontalAdvance(m_priceUnit->text());
    m_iconRect = QRect(right + 1, unit.bottom() - 3 - side, side, side);
    const QIcon icon = m_ground->style()->standardIcon(QStyle::SP_MessageBoxInformation);
    painter.drawPixmap(m_iconRect, IconPixmap(icon, side));
}

void CEditPolicyDlg::OnLeftButtonDown(const QPoint& point)
{
    if (m_iconRect.isEmpty() || !m_iconRect.contains(point))
        return;
    // The balloon is made on the first click and reused for later ones; OnDestroy releases it.
    if (m_balloon == nullptr) {
        m_balloon = std::make_unique<CHelpView>(kBalloonWrapBytes);
        m_balloon->setWindowTitle(Q("CEditPolicyDlg"));
    }
    m_balloon->SetBkColor(kBalloonColour);
    m_balloon->SetBorderColor(kBalloonColour);
    m_balloon->SetTextColor(kBalloonText);
    const QPoint anchor = m_ground->mapToGlobal(point);
    m_balloon->SetAnchor(anchor.x(), anchor.y());
    m_balloon->SetText("提示：", kIconHelpText);
    m_balloon->ShowTip();
}

void CEditPolicyDlg::Refuse(const std::string& text, bool informationIcon)
{
    (void)plat::MessageBox(GetSafeHwnd(), text.c_str(), "提示", MB_OK | (informationIcon ? MB_ICONINFORMATION : 0u));
}

// Runs the checks in order and stops at the first that fails, with a message and the dialog still
// open. The form's values go into m_values only after the last check, so a refused entry does not
// replace the stored prices and quantities.
void CEditPolicyDlg::OnOK()
{
    const std::string code = S(m_code);
    if (code.size() != 6)
        return Refuse("请输入正确的证券代码！");
    if (m_values.market.empty())
        return Refuse("未能获取到证券市场信息，请确认证券代码是否输入正确！");
    // An edit that changes the code may not take another security's code either: two
    // securities of one code could no longer be told apart.
    const bool newCode = m_mode == kAdd || !plat::EqualsNoCase(code, m_originalCode);
    if (newCode && m_group != nullptr && GroupContainsStock(*m_group, m_values.market[0], code))
        return Refuse("证券已经存在于列表中，不允许添加！");
    if (!buy_item::IsBuyCodeAllowed(m_lookups, code, m_kind, m_nameText))
        return Refuse(kNotAllowedText);
    if (IsReverseRepoCode(code) != Repo())
        return Refuse(kWrongKindText);
    if (m_name->text().isEmpty())
        return Refuse("未能获取到证券名称，请确认证券代码是否输入正确！");

    const buy_item::SBuyItemForm form = Form();
    buy_item::SPositionCheck check;
    check.otherItems = m_values.itemCount;
    // m_values.funds still holds the limit at this point. It is overwritten with the funds shown
    // further down, so the check has to take its copy first.
    check.fundsLimit = m_values.funds;
    check.fundsShown = std::atof(S(m_funds).c_str());
    if (m_lookups != nullptr) {
        const DWORD submitDate = m_lookups->GetSubmitTradeDate(m_kind);
        // The previous close is compared only when the trade date, the submit date and the
        // server's current date are the same day and submitting is possible now. Otherwise the
        // table price is not fetched.
        check.comparePreClose =
            m_tradeDate == submitDate && submitDate == m_lookups->CurrentDate() && m_lookups->CanSubmitNow(m_kind);
        if (check.comparePreClose)
            check.tablePreClose = m_lookups->GetPreClosePrice(code, m_tradeDate);
    }
    if (const std::optional<buy_item::SRefusal> refusal = buy_item::CheckPositions(form, check))
        return Refuse(refusal->text, refusal->informationIcon);

    SEditPolicyValues& v = m_values;
    v.code = code;
    v.name = buy_item::CutToCodePage(m_name->text().toStdString(), 40);
    v.firstPrice = buy_item::PriceTextToUnits(form.first.price);
    v.firstQty = buy_item::QuantityFromText(form.first.quantity);
    v.preClose = buy_item::PriceTextToUnits(form.preClose);
    v.funds = check.fundsShown;
    v.secondOn = form.second.on;
    v.secondPrice = buy_item::PriceTextToUnits(form.second.price);
    v.secondQty = buy_item::QuantityFromText(form.second.quantity);
    v.thirdOn = form.third.on;
    v.thirdPrice = buy_item::PriceTextToUnits(form.third.price);
    v.thirdQty = buy_item::QuantityFromText(form.third.quantity);
    v.addOnOn = form.addOnOn;
    v.addOnLow = buy_item::PriceTextToUnits(form.addOnLow);
    v.addOnHigh = buy_item::PriceTextToUnits(form.addOnHigh);
    v.addOnQty = buy_item::QuantityFromText(form.addOnQty);
    // Form yields only 0 or 1 here, so the narrowing to a byte loses nothing.
    v.addOnSign = static_cast<BYTE>(form.addOnSign);
    v.addOnTrigger = buy_item::PriceTextToUnits(form.addOnTrigger);
    // Comes last, so that m_values is complete before the base class handles the confirmation.
    CDialog::OnOK();
}
