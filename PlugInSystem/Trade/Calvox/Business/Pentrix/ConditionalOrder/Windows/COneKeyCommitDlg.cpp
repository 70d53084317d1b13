#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyGrid.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/Shared/PentrixIcons.h"
#include "Common/Controls/CFramePacer.h"
#include "Common/Controls/CProcessDlg.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/WidestDialog.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

namespace head = policy_group_field;

constexpr int kCheckBoxPixels = 12;
// Numbers above this (and -1) are groups of other programs, shown without a number.
constexpr std::int32_t kMaxShownGroupNo = 9999;
constexpr std::size_t kSortTextBytes = 300;
constexpr int kOneKeyTipWidth = 400;

QString OneKeyText(const std::string& text)
{
    return QString::fromStdString(text);
}

QRect CheckBoxRect(const QRect& cell)
{
    const int side = ScaleByDpi(kCheckBoxPixels, PluginDpi());
    return {cell.center().x() - side / 2, cell.center().y() - side / 2, side, side};
}

}  // namespace

COneKeyCommitDlg* COneKeyCommitDlg::s_open = nullptr;

COneKeyCommitDlg::GroupKey COneKeyCommitDlg::KeyOf(const SPolicyGroup& group)
{
    return {group.Get(head::kGroupId), group.Get(head::kTradeDate)};
}

COneKeyCommitDlg::COneKeyCommitDlg(int mode, CWnd* parent, SOneKeyParts parts)
    : CDialog(parent), m_mode(mode), m_parts(std::move(parts))
{
}

COneKeyCommitDlg::~COneKeyCommitDlg()
{
    if (s_open == this)
        s_open = nullptr;
}

COneKeyCommitDlg* COneKeyCommitDlg::Open()
{
    return s_open;
}

SOneKeyContext COneKeyCommitDlg::Context() const
{
    SOneKeyContext context{m_parts.lookups, m_parts.store, {}};
    if (m_parts.host != nullptr)
        context.filter = m_parts.host->ListFilter();
    return context;
}

bool COneKeyCommitDlg::OnInitDialog()
{
    s_open = this;
    MakeControls();
    AttachWindow(*this, m_parts.manager, m_parts.calendar, m_parts.store);
    BuildList();
    if (KnownMode() && ModeEnum() == EOneKeyMode::StopAndDelete)
        FillCleanUpSet();
    m_progress = std::make_unique<CProcessDlg>(this);
    if (!m_progress->Create()) {
        (void)plat::MessageBox(GetSafeHwnd(), "进度条指针为空！", "消息", MB_ICONINFORMATION);
        m_progress.reset();
        return false;
    }
    m_progress->ShowWindow(SW_HIDE);
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

void COneKeyCommitDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    const SOneKeyModeTexts& texts = OneKeyModeTexts(KnownMode() ? ModeEnum() : EOneKeyMode::Submit);
    const bool own = KnownMode() && texts.title != nullptr;
    widget->setWindowTitle(QString::fromUtf8(own ? texts.title : "一键提交"));
    m_instruction = new QLabel(
        QString::fromUtf8(own ? texts.instruction
                              : "向服务器提交列表中所勾选的条件单，提交前请仔细检查所选条件单的描述，确保所有信息准确"
                                "无误，如有需要修改的条件单，请取消勾选后，在预备条件单中进行修改。"),
        widget);
    m_instruction->setWordWrap(true);
    AddControl(kInstruction, m_instruction);
    m_grid = new COneKeyGrid(*this, widget);
    AddControl(kFrame, m_grid);
    m_rowPaint = std::make_unique<CFramePacer>(m_grid, [this] {
        for (const GroupKey& key : std::exchange(m_heldRows, {}))
            if (const SPolicyGroup* group = ListedGroup(key); group != nullptr && m_grid->Grid() != nullptr)
                m_grid->Grid()->InvalidateRow(RowOf(*group));
    });
    m_confirm = new QPushButton(QString::fromUtf8(own ? texts.confirm : "确认提交"), widget);
    m_confirm->setDefault(true);
    auto* close = new QPushButton(QString::fromUtf8("关闭"), widget);
    AddControl(IDOK, m_confirm);
    AddControl(IDCANCEL, close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(m_instruction);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // 548 x 346 dialog units of the template's font, no wider than a dialog may be: the list
    // scrolls sideways.
    widget->resize(DialogWidthByDpi(822, dpi), ScaleByDpi(562, dpi));
    m_grid->Rebuild(0);
    if (CToolTipCtrl* tip = m_grid->Tooltip())
        tip->SetMaxTipWidth(ScaleByDpi(kOneKeyTipWidth, dpi));
}

void COneKeyCommitDlg::BuildList()
{
    m_list.clear();
    m_ticked.clear();
    m_headerMark = false;
    if (KnownMode() && m_parts.store != nullptr && m_parts.lookups != nullptr) {
        const SOneKeyContext context = Context();
        for (const SPolicyGroup* group : m_parts.store->Groups())
            if (OneKeyListed(ModeEnum(), *group, context))
                // The store holds its groups for the process's life and lets windows change them.
                m_list.push_back(const_cast<SPolicyGroup*>(group));
        if (ModeEnum() == EOneKeyMode::StopAndDelete) {
            for (const SPolicyGroup* group : m_list)
                if (IsSelectable(*group))
                    m_ticked[KeyOf(*group)] = true;
            m_headerMark = true;
        }
    }
    if (m_grid != nullptr)
        m_grid->SetRows(static_cast<int>(m_list.size()));
    if (m_sort.column >= 0)
        SortByColumn(m_sort.column, false);
    UpdateConfirmButton();
}

void COneKeyCommitDlg::ReloadHook()
{
    if (KnownMode() && ModeEnum() == EOneKeyMode::StopAndDelete && m_parts.store != nullptr && !m_running)
        CheckStopAndDeletePhase();
    Repaint();
}

void COneKeyCommitDlg::ClearList()
{
    m_list.clear();
    m_ticked.clear();
    m_headerMark = false;
    if (m_grid != nullptr)
        m_grid->SetRows(0);
}

bool COneKeyCommitDlg::IsSelectable(const SPolicyGroup& group) const
{
    return KnownMode() && OneKeySelectable(ModeEnum(), group, Context());
}

bool COneKeyCommitDlg::IsTicked(const SPolicyGroup& group) const
{
    const auto at = m_ticked.find(KeyOf(group));
    return at != m_ticked.end() && at->second;
}

std::string COneKeyCommitDlg::ResultText(const SPolicyGroup& group) const
{
    const auto at = m_results.find(KeyOf(group));
    return at != m_results.end() ? at->second : std::string();
}

std::string COneKeyCommitDlg::Description(const SPolicyGroup& group) const
{
    return OneKeyGroupDescription(group, m_parts.settings != nullptr && m_parts.settings->GetConciseMode() != 0);
}

std::size_t COneKeyCommitDlg::TickedCount() const
{
    return static_cast<std::size_t>(
        std::ranges::count_if(m_list, [this](const SPolicyGroup* group) { return IsTicked(*group); }));
}

void COneKeyCommitDlg::ClickCheckBox(int row)
{
    if (!KnownMode() || ModeEnum() == EOneKeyMode::StopAndDelete || m_running)
        return;
    if (row == 0) {
        m_headerMark = !m_headerMark;
        for (const SPolicyGroup* group : m_list)
            m_ticked[KeyOf(*group)] = m_headerMark && IsSelectable(*group);
    } else if (row <= static_cast<int>(m_list.size())) {
        const SPolicyGroup& group = *m_list[static_cast<std::size_t>(row - 1)];
        if (!IsPolicyGroupValid(&group))
            return;
        m_ticked[KeyOf(group)] = IsSelectable(group) && !IsTicked(group);
        m_headerMark =
            std::ranges::all_of(m_list, [this](const SPolicyGroup* g) { return !IsSelectable(*g) || IsTicked(*g); });
    }
    UpdateConfirmButton();
}

void COneKeyCommitDlg::UpdateConfirmButton()
{
    if (m_confirm == nullptr)
        return;
    bool enabled = false;
    if (KnownMode() && ModeEnum() == EOneKeyMode::Delete) {
        enabled = !m_list.empty();
    } else if (KnownMode()) {
        const SOneKeyContext context = Context();
        enabled = std::ranges::any_of(m_list, [&](const SPolicyGroup* group) {
            return IsTicked(*group) && ResultText(*group).empty() && OneKeyQualifies(ModeEnum(), *group, context);
        });
    }
    if (KnownMode() && ModeEnum() == EOneKeyMode::StopAndDelete && m_phase != EPhase::Idle)
        enabled = false;
    m_confirm->setEnabled(enabled && !m_running);
    Repaint();
}

void COneKeyCommitDlg::Repaint()
{
    if (m_grid != nullptr && m_grid->Grid() != nullptr)
        m_grid->Grid()->update();
}

int COneKeyCommitDlg::RowOf(const SPolicyGroup& group) const
{
    const auto at = std::ranges::find(m_list, &group);
    return at == m_list.end() ? 0 : static_cast<int>(at - m_list.begin()) + 1;
}

void COneKeyCommitDlg::RepaintRow(const SPolicyGroup& group)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr)
        return;
    const int row = RowOf(group);
    if (row == 0)
        grid->update();
    else if (m_rowPaint != nullptr && m_rowPaint->Holds())
        m_heldRows.insert(KeyOf(group));
    else
        grid->InvalidateRow(row);
}

void COneKeyCommitDlg::SetResult(const SPolicyGroup& group, std::string text)
{
    m_results[KeyOf(group)] = std::move(text);
    RepaintRow(group);
}

void COneKeyCommitDlg::Tip(const std::string& text)
{
    ShowTipMessage(GetSafeHwnd(), text);
}

bool COneKeyCommitDlg::CellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    if (row == 0) {
        static constexpr const char* kTitles[] = {"", "状态", "组号", "条件单描述", "备注"};
        if (col >= 0 && col < 5)
            *text = QString::fromUtf8(kTitles[col]);
        *format = Qt::AlignHCenter;
        return true;
    }
    if (row > static_cast<int>(m_list.size()))
        return false;
    const SPolicyGroup& group = *m_list[static_cast<std::size_t>(row - 1)];
    switch (col) {
    case kStatusColumn: {
        COLORREF shown = kStatusBlack;
        if (group.Get(head::kDirection) == 1) {
            *text = OneKeyText(GetSellGroupStatusText(&group, shown, true, m_parts.calendar));
            bool marked = false;
            bool unmarked = false;
            (void)CPolicyGroupManager::GetItemOrigins(group, marked, unmarked);
            if (FindUnsubmittedChange(&group) || (marked && unmarked))
                shown = kStatusRed;
        } else {
            *text = OneKeyText(GetBuyGroupStatusText(shown, &group, m_parts.calendar));
        }
        *colour = shown;
        *format = Qt::AlignHCenter;
        return true;
    }
    case kDescriptionColumn: *text = OneKeyText(Description(group)); return true;
    case kRemarkColumn: *text = OneKeyText(ResultText(group)); return true;
    default: return false;
    }
}

bool COneKeyCommitDlg::DrawCell(QPainter& painter, int row, int col, const QRect& cell)
{
    if (col == kCheckColumn) {
        const bool header = row == 0;
        const SPolicyGroup* group =
            header || row > static_cast<int>(m_list.size()) ? nullptr : m_list[static_cast<std::size_t>(row - 1)];
        if (!header && (group == nullptr || !IsSelectable(*group)))
            return true;
        QStyleOptionButton box;
        box.rect = CheckBoxRect(cell);
        box.state = (header ? m_headerMark : IsTicked(*group)) ? QStyle::State_On : QStyle::State_Off;
        if (!KnownMode() || ModeEnum() != EOneKeyMode::StopAndDelete)
            box.state |= QStyle::State_Enabled;
        box.features = QStyleOptionButton::Flat;
        m_grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, m_grid);
        return true;
    }
    if (row == 0 || row > static_cast<int>(m_list.size()))
        return false;
    const SPolicyGroup& group = *m_list[static_cast<std::size_t>(row - 1)];
    if (col == kNumberColumn) {
        const std::int32_t no = group.Get(head::kGroupNo);
        const SPolicyGroup* held = &group;
        const bool warned = PolicyGroupHasWarning(&held);
        const QString text = no < 0 || no > kMaxShownGroupNo
                                 ? QString::fromUtf8("无组号")
                                 : QString::fromUtf8(warned ? "! %1" : "%1").arg(static_cast<unsigned>(no));
        const int dpi = PluginDpi();
        const int side = ScaleByDpi(16, dpi);
        const int right = ScaleByDpi(4, dpi);
        // The period's picture: buy groups from the first set, sell groups from the second.
        const WORD period = group.Get(head::kSignalType);
        const auto& set = group.Get(head::kDirection) == 1 ? kSecondIconSet : kFirstIconSet;
        if (const IPentrixServices* object = PentrixObject(); object != nullptr && period < set.size())
            if (HICON picture = object->GetIcon(set[period]); picture != nullptr)
                picture->paint(&painter, QRect(cell.right() - right - side + 1, cell.top() + (cell.height() - side) / 2,
                                               side, side));
        painter.setPen(warned ? QColor(255, 0, 0) : QColor(0, 0, 0));
        painter.drawText(cell.adjusted(0, 0, -(side + right + ScaleByDpi(2, dpi)), 0),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return true;
    }
    if (col == kDescriptionColumn) {
        const QStringList lines = OneKeyText(Description(group)).split(QStringLiteral("\r\n"));
        const int lineHeight = painter.fontMetrics().height() + 4;
        painter.setPen(QColor(0, 0, 0));
        painter.save();
        painter.setClipRect(cell);
        int top = cell.top();
        for (const QString& line : lines) {
            painter.drawText(QRect(cell.left() + 2, top, cell.width() - 2, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            top += lineHeight;
        }
        painter.restore();
        return true;
    }
    return false;
}

void COneKeyCommitDlg::CellClick(int row, int col, const QPoint& at)
{
    if (row == 0 && col != kCheckColumn) {
        SortByColumn(col, true);
        return;
    }
    if (col != kCheckColumn || m_grid == nullptr || m_grid->Grid() == nullptr)
        return;
    if (!CheckBoxRect(m_grid->Grid()->GetCellRect(row, col)).contains(at))
        return;
    ClickCheckBox(row);
}

void COneKeyCommitDlg::SortByColumn(int column, bool toggle)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || column == kCheckColumn)
        return;
    std::vector<const SPolicyGroup*> rows(m_list.begin(), m_list.end());
    std::vector<bool> selected(rows.size(), false);
    // The grid counts its focus row as selected whether or not its mark is set; the group
    // remembered is the focus row's, or else the last marked one.
    std::optional<GroupKey> remembered;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (grid->IsRowSelected(static_cast<int>(i) + 1)) {
            selected[i] = true;
            remembered = KeyOf(*rows[i]);
        }
    if (const int focus = grid->GetFocusRow(); focus >= 1 && focus <= static_cast<int>(rows.size()))
        remembered = KeyOf(*rows[static_cast<std::size_t>(focus - 1)]);
    const auto noCase = [](const std::string& a, const std::string& b) {
        return plat::LessNoCase(a, b) ? -1 : plat::LessNoCase(b, a) ? 1 : 0;
    };
    const auto key = [this](const SPolicyGroup& group, int col) -> std::string {
        COLORREF ignored = 0;
        switch (col) {
        case kStatusColumn: return GetBuyGroupStatusText(ignored, &group, m_parts.calendar);
        case kDescriptionColumn: return Description(group).substr(0, kSortTextBytes);
        case kRemarkColumn: return ResultText(group).substr(0, kSortTextBytes);
        default: return {};
        }
    };
    const GroupRowCompare compare = [&](const SPolicyGroup* a, const SPolicyGroup* b, int col, bool ascending) {
        const int order = col == kNumberColumn ? 0 : noCase(key(*a, col), key(*b, col));
        // Numbers compare unsigned: a group without a number (negative) sorts after every numbered one.
        const auto no = [](const SPolicyGroup* g) { return static_cast<std::uint32_t>(g->Get(head::kGroupNo)); };
        return InDirection(order != 0 ? order : no(a) < no(b) ? -1 : no(b) < no(a) ? 1 : 0, ascending);
    };
    if (!SortGroupGrid(rows, selected, m_sort, column, kRemarkColumn + 1, toggle, compare))
        return;
    std::ranges::transform(rows, m_list.begin(), [](const SPolicyGroup* g) { return const_cast<SPolicyGroup*>(g); });
    m_grid->SetSort(m_sort.column, m_sort.ascending);
    // The focus follows the remembered group, so that the row left behind is not counted
    // as selected on the next sort.
    grid->ClearSelection(false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (remembered && KeyOf(*rows[i]) == *remembered)
            (void)grid->SetFocusRow(static_cast<int>(i) + 1, false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (selected[i])
            grid->SetRowSelected(static_cast<int>(i) + 1, true);
    grid->update();
}

void COneKeyCommitDlg::CellHover(int row, int col)
{
    CToolTipCtrl* tip = m_grid != nullptr ? m_grid->Tooltip() : nullptr;
    if (tip == nullptr || row <= 0 || row > static_cast<int>(m_list.size()))
        return;
    const SPolicyGroup& group = *m_list[static_cast<std::size_t>(row - 1)];
    std::string text;
    const SPolicyGroup* held = &group;
    if (col == kNumberColumn && PolicyGroupHasWarning(&held))
        text = "暂不提供\"限制提交条件\"功能，如需提交，请重新保存后再提交。";
    else if (col == kDescriptionColumn)
        text = Description(group);
    else if (col == kRemarkColumn)
        text = ResultText(group);
    tip->UpdateTipText(m_grid->Grid(), OneKeyText(text));
}

void COneKeyCommitDlg::RemoveFromList(const SPolicyGroup& group)
{
    const GroupKey key = KeyOf(group);
    std::erase_if(m_list, [&key](const SPolicyGroup* g) { return !IsPolicyGroupValid(g) || KeyOf(*g) == key; });
    m_ticked.erase(key);
    if (m_parts.store != nullptr)
        m_parts.store->MarkGroupDeleted(key.first, key.second);
    if (m_grid != nullptr)
        m_grid->SetRows(static_cast<int>(m_list.size()));
    if (m_parts.host != nullptr)
        m_parts.host->ReloadPolicyLists();
}

void COneKeyCommitDlg::OnCancel()
{
    if (m_running)
        return;
    if (m_parts.host != nullptr)
        m_parts.host->ReloadPolicyLists();
    EndDialog(KnownMode() && ModeEnum() == EOneKeyMode::StopAndDelete && !m_list.empty() ? IDCANCEL : IDOK);
}

void COneKeyCommitDlg::OnDestroy()
{
    m_gone = true;
    m_rowPaint.reset();
    if (m_progress != nullptr)
        m_progress->DestroyWindow();
    m_progress.reset();
    ResetData();
    if (s_open == this)
        s_open = nullptr;
    CDialog::OnDestroy();
}
