/*
 * Keeps an account's prepared orders in a list and sends the checked ones as a batch. The records
 * live in a CPreEmbedBook; OpenBook subscribes to it, and a change calls RefreshList, which
 * rebuilds the filter box and the rows. m_shown ties each row to a record's identity, and edits go
 * through ChangeBook so that list and file agree. SubmitPreEmbedOrders sends one request per
 * checked row and notes its id in m_batch; OnBatchEvent settles the answers, and once the batch is
 * complete ShowSubmitSummary offers to remove the accepted orders. The press stays held until
 * then.
 */
#include "Business/Pentrix/SpecialOrders/CViewPreEmbed.h"

#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedOrders.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/FocusWalk.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/HeaderImages.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/CSafeLogLineCanWithoutSeparator.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Common/Utility/SaveFailure.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kListFontHeight = 12;
constexpr int kListGap = 5;
constexpr int kListSide = 2;
constexpr int kButtonMargin = 8;
constexpr std::size_t kConfirmCapacity = 8092;
// Widths at 96 dpi; cells align right, each title as its column's text reads best.
constexpr std::array<int, pre_embed::kColumnCount> kWidths = {100, 60, 90, 200, 90, 90, 90, 90, 90, 90};
// One entry per column, in column order; these formats apply to the titles only, while the cells
// get theirs in MakeControls.
constexpr std::array<int, pre_embed::kColumnCount> kTitleFormats = {
    kListFormatLeft,   kListFormatRight, kListFormatRight, kListFormatRight, kListFormatRight,
    kListFormatCentre, kListFormatLeft,  kListFormatRight, kListFormatRight, kListFormatRight};
constexpr COLORREF kBuyText = 0x0000FF;  // red
constexpr COLORREF kSellText = 0;

// The context must be a CViewPreEmbed pointer, as MakeControls passes it, because a void pointer
// can only be cast back to the type it came from.
std::string ExportCell(void* context, int row, int column)
{
    return static_cast<const CViewPreEmbed*>(context)->GetCellText(row, column);
}

}  // namespace

CViewPreEmbed::CViewPreEmbed()
    : m_filter(pre_embed::kShowAll), m_model(std::make_unique<CTableRowsModel>([this](int recordId, int column) {
          return RecordCell(static_cast<std::uint64_t>(recordId), column);
      }))
{
    // The one place where a record is edited by hand: it returns true only after OK, and on any
    // other result the caller's record is left as it was. OnAdd passes false for an empty form,
    // EditRow true to load the record first.
    m_editor = [this](SPreEmbedRecord& record, bool modify) {
        CDlgPreEmbed dialog(this);
        if (modify)
            dialog.LoadFromRecord(record);
        // The dialog lives on the stack, so the pointer is valid only while DoModal runs. It is
        // set just before and cleared right after, which lets the close message below reach a
        // dialog that is really open.
        m_openDialog = &dialog;
        const int result = dialog.DoModal();
        m_openDialog = nullptr;
        if (result != IDOK)
            return false;
        dialog.SaveToRecord(record);
        return true;
    };
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        return record != nullptr ? OnBatchEvent(*record) : LRESULT{0};
    });
    // The trading screen closes the open order dialog, which this window knows itself.
    OnMessage(::WM_CLOSEMODELDLG, [this](WPARAM, LPARAM) {
        if (m_openDialog != nullptr && m_openDialog->IsModalRunning())
            m_openDialog->EndDialog(IDCANCEL);
        return LRESULT{0};
    });
    // A filter code of the old account may not occur in the new one's book, so the filter goes
    // back to showing all before the other book is opened.
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        m_filter = pre_embed::kShowAll;
        OpenBook();
        return LRESULT{0};
    });
}

CViewPreEmbed::~CViewPreEmbed()
{
    // The subscription calls a lambda holding this, so it must end before the window is gone.
    if (m_book)
        m_book->Unsubscribe(m_bookToken);
    // The model belongs to this object, so the list has to let go of it before the members are
    // destroyed.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

void* CViewPreEmbed::QueryInterface(int id)
{
    // The result is a void pointer that the caller casts back, so each id must yield exactly the
    // base it stands for; returning this unconverted could give a wrong address where there are
    // several bases.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL CViewPreEmbed::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

BOOL CViewPreEmbed::CreateUnder(CWnd* parent)
{
    m_manager = PentrixManager();
    if (!CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    // The controls need the widget made above, and OpenBook fills the filter box and the list, so
    // this order has to stay.
    MakeControls();
    OpenBook();
    return TRUE;
}

void CViewPreEmbed::MakeControls()
{
    QWidget* view = GetWidget();
    // The plug-in's shared font for the window's texts, buttons and filter.
    if (PentrixObject() != nullptr)
        view->setFont(PentrixObject()->GetFont(EPentrixFont::Normal));
    // The list fills the window from 2 pixels inside its sides and 5 below the buttons down to
    // the bottom; the buttons keep a margin of their own.
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(kListSide, kButtonMargin, kListSide, 0);
    outer->setSpacing(kListGap);
    auto* buttons = new QHBoxLayout;
    // The outer layout already insets its content by 2 pixels, so 8 - 2 = 6 more puts the buttons
    // 8 pixels from the window's sides.
    buttons->setContentsMargins(kButtonMargin - kListSide, 0, kButtonMargin - kListSide, 0);
    outer->addLayout(buttons);
    const std::pair<int, const char*> buttonTexts[] = {
        {kAdd, "增 加"},        {kCopy, "复 制"},        {kModify, "修 改"},   {kDelete, "删 除"},
        {kSelectAll, "全选中"}, {kSelectNone, "全不选"}, {kSubmit, "批量提交"}};
    // Entry i belongs to button i of the table above; a button added, removed or moved in one
    // table needs the same change in the other.
    const std::function<void()> actions[] = {[this] { OnAdd(); },
                                             [this] { OnCopy(); },
                                             [this] { OnModify(); },
                                             [this] { OnDelete(); },
                                             [this] { CheckAll(true); },
                                             [this] { CheckAll(false); },
                                             [this] { SubmitPreEmbedOrders(); }};
    for (std::size_t i = 0; i < std::size(buttonTexts); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttonTexts[i].second), view);
        buttons->addWidget(button);
        AddControl(buttonTexts[i].first, button);
        QObject::connect(button, &QPushButton::clicked, view, actions[i]);
    }
    // GetDlgItem finds the submit button only after the loop has registered it with AddControl.
    m_orderHold.SetControls({GetDlgItem(kSubmit)});
    m_filterBox = new QComboBox(view);
    // As tall as the buttons, so the list's top follows them.
    m_filterBox->setFixedHeight(GetDlgItem(kAdd)->sizeHint().height());
    buttons->addWidget(m_filterBox);
    buttons->addStretch(1);
    AddControl(kFilter, m_filterBox);
    // Choosing a code remembers it in m_filter and rebuilds the rows; RefreshList blocks this
    // signal while it refills the box.
    QObject::connect(m_filterBox, &QComboBox::currentTextChanged, view, [this](const QString& text) {
        m_filter = text.toStdString();
        ShowRows(m_filter);
    });

    m_list = new CMgListCtrlBase(view);
    outer->addWidget(m_list, 1);
    AddControl(kList, m_list);
    const int dpi = PluginDpi();
    m_list->SetListFont(ScaleByDpi(kListFontHeight, dpi), "宋体", false);
    std::vector<SListColItem> columns;
    // The first column holds the check box and reads from the left like any list's first column.
    for (int c = 0; c < pre_embed::kColumnCount; ++c)
        columns.push_back({pre_embed::ColumnTitle(c), kWidths[static_cast<std::size_t>(c)],
                           c == 0 ? kListFormatLeft : kListFormatRight, 0, "", ""});
    m_list->SetColumns(ColumnLayout::FromListColItems(columns));
    for (int c = 0; c < pre_embed::kColumnCount; ++c)
        m_list->Header()->SetColumnRecord(c, pre_embed::ColumnTitle(c), kTitleFormats[static_cast<std::size_t>(c)]);
    // The check boxes sit in column 0 and are the selection that copying, modifying, deleting and
    // submitting work on.
    m_list->SetCheckMode(true, 0);
    m_list->SetModel(m_model.get());
    QObject::connect(m_list, &CMgListCtrlBase::RowDoubleClicked, view, [this](int row, int) {
        if (row >= 0)
            OnModifyRow(row);
    });
    m_list->Header()->SetImageList(HeaderSortImages());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, view, [this](const QPoint& point) {
        // The holdings lists' menu: this window answers its export and refresh only, and
        // offers the other two greyed.
        QMenu menu(m_list);
        QAction* exportAction = nullptr;
        for (const auto& [command, text] :
             std::initializer_list<std::pair<int, const char*>>{{CViewList::kCommandPinWatched, "置顶关注股票"},
                                                                {CViewList::kCommandExport, "输出"},
                                                                {CViewList::kCommandColumnSums, "汇总(H)"},
                                                                {CViewList::kCommandRefresh, "刷新"}}) {
            QAction* action = menu.addAction(QString::fromUtf8(text));
            action->setEnabled(command == CViewList::kCommandExport || command == CViewList::kCommandRefresh);
            if (command == CViewList::kCommandExport)
                exportAction = action;
        }
        // The export takes the whole book and not just the filtered rows, plus one row for the
        // titles: three records make four rows. A dismissed menu returns a null action, which
        // differs from exportAction.
        if (menu.exec(m_list->viewport()->mapToGlobal(point)) == exportAction && m_manager != nullptr && m_book)
            (void)m_manager->ExportData("预埋单", static_cast<int>(m_book->Entries().size()) + 1,
                                        pre_embed::kColumnCount, ExportCell, this);
    });
}

BOOL CViewPreEmbed::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetWidget() != nullptr &&
        QApplication::focusWidget() != GetDlgItem(IDOK))
        (void)FocusNextTabStop(GetWidget());
    return TRUE;
}

void CViewPreEmbed::Close()
{
    // The answers are addressed to this window, so the requests still out are cancelled first.
    // CancelRequest takes the address of an id, hence the local copy.
    if (m_manager != nullptr)
        for (std::uint32_t id : m_batch.PendingIds()) {
            unsigned slot = id;
            m_manager->CancelRequest(&slot);
        }
    m_batch.Begin();
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    // The window frees itself, so it must have been made with new and must not be touched by the
    // caller after Close.
    delete this;
}

void CViewPreEmbed::OpenBook()
{
    // The token belongs to the old book, so the subscription is ended before m_book is replaced.
    if (m_book)
        m_book->Unsubscribe(m_bookToken);
    m_book.reset();
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account != nullptr)
        m_book = CPreEmbedBook::ForAccount(PentrixObject() != nullptr ? PentrixObject()->ProgramFolder()
                                                                      : plat::ProgramFolder(),
                                           account->AccountText());
    // Without an account or a book the list is still refreshed, so that no rows of the previous
    // account remain.
    if (!m_book) {
        RefreshList();
        return;
    }
    // Another window of the account changed the book: show what it holds now.
    m_bookToken = m_book->Subscribe([this] { RefreshList(); });
    RefreshList();
    // The save of the whole records read from a cut file keeps that file aside; what the book
    // tells then says where, or that the file stays as it was when the save failed.
    const bool told = SaveBook(*m_book);
    // One box is enough: the read failure is told here only when the save has not already shown a
    // message.
    if (!told && m_book->ReadFailed())
        ShowBox("预埋单文件读取失败，修改预埋单之前不会写入该文件。", "错误", MB_ICONERROR);
}

void CViewPreEmbed::RefreshList()
{
    // Like the filter text, which stays, the combo keeps its choice; the list shows every record.
    const QSignalBlocker blocker(m_filterBox);
    // Clearing the box would otherwise signal an empty text and overwrite m_filter, which is
    // needed below to find the choice again.
    m_filterBox->clear();
    m_filterBox->addItem(QString::fromUtf8(pre_embed::kShowAll));
    if (m_book)
        for (const std::string& code : pre_embed::FilterCodes(*m_book))
            m_filterBox->addItem(QString::fromStdString(code));
    // findText gives -1 for a code that has left the book; max turns that into 0, the entry that
    // shows all.
    m_filterBox->setCurrentIndex(std::max(0, m_filterBox->findText(QString::fromStdString(m_filter))));
    ShowRows(pre_embed::kShowAll);
}

void CViewPreEmbed::ShowRows(const std::string& filter)
{
    // m_shown[i] is the record of row i, and EntryOfRow, ShownCell and RowOfRecord rely on that.
    // It must therefore change together with the model's reset below.
    m_shown = m_book ? pre_embed::FilterRows(*m_book, filter) : std::vector<std::uint64_t>{};
    // A row's key is its record's identity, so check marks stay on their records when another
    // window of the account adds or removes records before them.
    std::vector<int> ids(m_shown.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<int>(m_shown[i]);
    m_model->Reset(ids, pre_embed::kColumnCount);
    // Colours are set by row after the reset: red text for a buy, black for a sell or for a record
    // no longer found.
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const CPreEmbedBook::Entry* entry = m_book->Find(m_shown[i]);
        m_list->SetItemColor(static_cast<int>(i), kWhite,
                             entry != nullptr && entry->record.buyflag > 0 ? kBuyText : kSellText);
    }
    // The reset brings the rows in book order, so a sort the investor had chosen is applied again
    // at the end.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
}

bool CViewPreEmbed::SaveBook(CPreEmbedBook& book)
{
    plat::SWriteFailure failure;
    return TellSaveResult(book, book.Save(&failure), failure);
}

void CViewPreEmbed::ChangeBook(CPreEmbedBook& book, const std::function<void()>& change)
{
    // A change that did not reach the file is taken back: the list shows what the file holds.
    plat::SWriteFailure failure;
    (void)TellSaveResult(book, book.ChangeAndSave(change, &failure), failure);
}

bool CViewPreEmbed::TellSaveResult(CPreEmbedBook& book, CPreEmbedBook::SaveResult result,
                                   const plat::SWriteFailure& failure)
{
    // The book's notice is taken even when the save worked, since it can have something to tell by
    // itself. After a failure the file's lines come first and the notice follows. The return value
    // says whether a box was shown, which OpenBook uses.
    std::string text = book.TakeNotice();
    if (result == CPreEmbedBook::SaveResult::Failed)
        text = "预埋单文件保存失败！\r\n" + FailedFileLines(failure) + (text.empty() ? "" : "\r\n\r\n" + text);
    if (text.empty())
        return false;
    ShowBox(text, "错误", MB_ICONERROR);
    return true;
}

std::string CViewPreEmbed::ShownCell(int row, int column) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_shown.size())
        return {};
    return RecordCell(m_shown[static_cast<std::size_t>(row)], column);
}

std::string CViewPreEmbed::RecordCell(std::uint64_t id, int column) const
{
    // Looked up by identity on each call, so a record removed in the meantime gives an empty cell
    // and no dangling entry is read.
    const CPreEmbedBook::Entry* entry = m_book ? m_book->Find(id) : nullptr;
    return entry != nullptr ? pre_embed::CellText(entry->record, column, PriceFormat(entry->record)) : std::string();
}

// Cells for the export, counted over the whole book and not over the shown rows. Row 0 is the
// titles and row n is entry n - 1, so with three entries row 3 reads the last one and row 4 is
// empty.
std::string CViewPreEmbed::GetCellText(int row, int column) const
{
    if (m_manager == nullptr || !m_book || row < 0 || column < 0 || column >= pre_embed::kColumnCount)
        return {};
    if (row == 0)
        return pre_embed::ColumnTitle(column);
    const auto& entries = m_book->Entries();
    if (static_cast<std::size_t>(row) > entries.size())
        return {};
    const SPreEmbedRecord& record = entries[static_cast<std::size_t>(row - 1)].record;
    return pre_embed::CellText(record, column, PriceFormat(record));
}

std::string CViewPreEmbed::PriceFormat(const SPreEmbedRecord& record) const
{
    // The format follows the record's own price unit; three decimals stand in while there is no
    // manager.
    return m_manager != nullptr ? m_manager->GetPriceFormat(record.priceunit) : std::string("%.3f");
}

void CViewPreEmbed::CheckAll(bool checked)
{
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetRowCheck(row, checked);
    m_list->viewport()->update();
}

std::vector<int> CViewPreEmbed::CheckedRows() const
{
    // In the order the list shows them, which a sort may change.
    std::vector<int> rows;
    // shown is a position on the screen and RowAt gives the row behind it. The rows are returned,
    // because the check marks and m_shown go by row and not by position.
    for (int shown = 0; shown < m_list->GetItemCount(); ++shown)
        if (const int row = m_list->RowAt(shown); m_list->GetRowCheck(row) != 0)
            rows.push_back(row);
    return rows;
}

const CPreEmbedBook::Entry* CViewPreEmbed::EntryOfRow(int row) const
{
    if (!m_book || row < 0 || static_cast<std::size_t>(row) >= m_shown.size())
        return nullptr;
    return m_book->Find(m_shown[static_cast<std::size_t>(row)]);
}

int CViewPreEmbed::RowOfRecord(std::uint64_t id) const
{
    // Gives -1 for a record that the current filter hides or that has left the book; callers test
    // for it.
    const auto it = std::find(m_shown.begin(), m_shown.end(), id);
    return it == m_shown.end() ? -1 : static_cast<int>(it - m_shown.begin());
}

void CViewPreEmbed::ShowBox(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}

void CViewPreEmbed::OnAdd()
{
    SPreEmbedRecord record;
    // Cancelling the dialog leaves the book alone, but the check marks are cleared either way.
    if (m_book && m_editor && m_editor(record, false))
        ChangeBook(*m_book, [&] { m_book->Append(record); });
    CheckAll(false);
}

void CViewPreEmbed::OnCopy()
{
    // Only the first checked row that still has a record is copied, however many are checked; the
    // box below appears when there is none.
    for (int row : CheckedRows())
        if (const CPreEmbedBook::Entry* entry = EntryOfRow(row)) {
            // The record is copied out first, because entry points into the very book that Append
            // is about to change.
            const SPreEmbedRecord copy = entry->record;
            ChangeBook(*m_book, [&] { m_book->Append(copy); });
            return CheckAll(false);
        }
    ShowBox("请勾选要复制的预埋单!", "提示", MB_ICONINFORMATION);
    CheckAll(false);
}

void CViewPreEmbed::OnModify()
{
    // As with copying, the first checked row with a record is the one edited, and the rest only
    // lose their check marks.
    for (int row : CheckedRows())
        if (EntryOfRow(row) != nullptr)
            return EditRow(row, false);
    ShowBox("请勾选要修改的预埋单!", "提示", MB_ICONINFORMATION);
    CheckAll(false);
}

void CViewPreEmbed::OnModifyRow(int row)
{
    if (EntryOfRow(row) == nullptr)
        return;
    // A double click checks its row and keeps the marks after editing, unlike the button, which
    // clears them.
    m_list->SetRowCheck(row, true);
    EditRow(row, true);
}

void CViewPreEmbed::EditRow(int row, bool keepChecks)
{
    // The caller has to make sure that the row has a record; the entry is used here without a
    // test.
    const CPreEmbedBook::Entry* entry = EntryOfRow(row);
    // Identity and record are copied before the dialog opens: messages are still handled while it
    // runs, so another window may change the book and leave entry dangling. Find then checks that
    // the record still exists before it is replaced.
    const std::uint64_t id = entry->id;
    SPreEmbedRecord record = entry->record;
    if (m_editor && m_editor(record, true) && m_book->Find(id) != nullptr)
        ChangeBook(*m_book, [&] { (void)m_book->Replace(id, record); });
    if (!keepChecks)
        CheckAll(false);
}

void CViewPreEmbed::OnDelete()
{
    const std::vector<int> rows = CheckedRows();
    std::vector<int> shown(rows.size());
    // The question speaks of the positions the investor sees, so rows are turned into positions
    // here, the reverse of RowAt in CheckedRows. After a sort, row 0 may well stand third, at
    // position 2.
    std::transform(rows.begin(), rows.end(), shown.begin(), [this](int row) { return m_list->ViewRowOf(row); });
    const std::optional<std::string> question = pre_embed::DeleteQuestion(shown, m_list->GetItemCount());
    if (!question)
        return ShowBox("请勾选要删除的预埋单!", "埋单提示", MB_ICONINFORMATION);
    if (plat::MessageBox(GetSafeHwnd(), *question, "预埋单提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return CheckAll(false);
    std::set<std::uint64_t> ids;
    for (int row : rows)
        if (const CPreEmbedBook::Entry* entry = EntryOfRow(row))
            ids.insert(entry->id);
    // Identities are handed over instead of rows, since removing one record would shift the rows
    // after it.
    RemoveRecords(ids);
}

void CViewPreEmbed::RemoveRecords(const std::set<std::uint64_t>& ids)
{
    if (m_book)
        ChangeBook(*m_book, [&] { m_book->Remove(ids); });
    CheckAll(false);
}

void CViewPreEmbed::SubmitPreEmbedOrders()
{
    // Held from the press until the summary of the orders it sent: a second press while their
    // answers come would send the rows still checked once more.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press || m_manager == nullptr || !m_book)
        return;
    // Declared after press, so it runs before press is destroyed on every return below. If at
    // least one request is out, the hold passes to the batch and lasts until ShowSubmitSummary
    // releases it; otherwise the press ends with this method.
    const auto heldWhileOut = qScopeGuard([this, &press] {
        if (!m_batch.PendingIds().empty())
            press.SentMany();
    });
    std::vector<pre_embed::SCheckedRow> checked;
    std::string confirm;
    CSafeLogLineCanWithoutSeparator line(false);
    for (int row : CheckedRows()) {
        const CPreEmbedBook::Entry* entry = EntryOfRow(row);
        if (entry == nullptr)
            continue;
        // Row and identity are kept together: PlanBatch works from them, and m_batch later reports
        // by identity.
        checked.push_back({row, entry->id});
        const SPreEmbedRecord& r = entry->record;
        line.Reset(0);
        const std::string code = pre_embed::Text(r.stkcode) + " " + pre_embed::Text(r.stkname);
        line.AddColumn("证券代码", 18, true, code.c_str());
        line.AddColumn("操作", 6, true, r.buyflag != 0 ? "买入" : "卖出");
        line.AddColumn("报价方式", 28, true, pre_embed::OrderTypeName(pre_embed::Text(r.ordertype)).c_str());
        line.AddColumn("交易价格", 10, true, pre_embed::CellText(r, 5, PriceFormat(r)).c_str());
        line.AddColumn("交易数量", 10, true, std::to_string(r.qty).c_str());
        line.AddColumn("股东代码", 18, true, pre_embed::Text(r.secuid).c_str());
        // The title line is built from the columns just added, so it can be taken only after the
        // first row is filled, and it is written once.
        if (checked.size() == 1)
            confirm += std::string(line.GetTitleLine().GetBuffer()) + "\r\n\r\n";
        confirm += std::string(line.GetValueLine().GetBuffer()) + "\r\n";
    }
    if (checked.empty())
        return ShowBox("请勾选您要提交的交易单！", "提示", MB_ICONINFORMATION);
    confirm.resize(std::min(confirm.size(), kConfirmCapacity - 1));
    if (m_manager->ShowConfirmDialog(confirm.c_str(), "预埋单提示", 255, "确认") != 1)
        return;
    m_batch.Begin();
    // Kept apart from m_book, so that the summary can still remove orders from the book they were
    // sent from after an account switch.
    m_batchBook = m_book;
    SAccountInfo* account = m_manager->GetCurrentAccount();
    if (account == nullptr)
        return;
    // Planned and sent one row at a time, so a row without a shareholder gets its message and the
    // next row still goes out.
    for (const pre_embed::SCheckedRow& row : checked) {
        const pre_embed::SBatchPlan plan =
            pre_embed::PlanBatch(*m_book, {row}, *account, [this](const SPreEmbedRecord& r) {
                return pre_embed::CellText(r, 5, PriceFormat(r));
            });
        if (!plan.rowsWithoutShareholder.empty()) {
            ShowBox("未找到对应的股东项！", "错误", MB_ICONINFORMATION);
            continue;
        }
        // An unsupported market ends the whole run, unlike a missing shareholder. Orders sent
        // before this row stay out, and their answers are still awaited.
        if (plan.stoppedAtUnsupportedMarket)
            return ShowBox("该功能不支持当前市场!", "提示", MB_ICONINFORMATION);
        if (plan.orders.empty())
            continue;
        const pre_embed::SPlannedOrder& order = plan.orders.front();
        CRequestTable table(order.function);
        order_rules::AddOrderRow(table, order.fields);
        std::vector<BYTE> buffer = MakeTextRequestBuffer(table.BuildRequestText());
        // The header is written into the finished buffer, with the login record of the shareholder
        // account the plan chose for this order.
        m_manager->FillRequestHeader(reinterpret_cast<char*>(buffer.data()),
                                     account->LoginRecordBytes(order.accountRecord).data());
        unsigned id = 0;
        // Only a request that was sent and received an id joins the batch; one without an id could
        // not be matched to an answer and would keep the batch from completing.
        if (m_manager->SendRequestDefault(&id, RequestKindTextTable, buffer.data(),
                                          static_cast<unsigned>(buffer.size()), GetSafeHwnd()) != FALSE &&
            id != 0)
            m_batch.Add(id, order.row, order.recordId);
    }
}

LRESULT CViewPreEmbed::OnBatchEvent(const TradeEventRecord& record)
{
    if (record.window != GetSafeHwnd() || m_manager == nullptr)
        return 0;
    const SOrderItem* item = nullptr;
    if (record.event == KyvernEventTimeout) {
        // A timeout settles its order like a refusal: the item found is unchecked below and counts
        // towards completion.
        item = m_batch.TimeOut(record.requestId);
    } else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindErrorText) {
        const std::string text = ErrorReasonGbk(record);
        // A refusal whose id is not in the batch yields no item, and its text is shown at once
        // instead of waiting for the summary.
        item = m_batch.Refuse(record.requestId, text);
        if (item == nullptr)
            ShowBox(plat::GbkToUtf8(pre_embed::CutErrorText(text)), "错误", MB_ICONINFORMATION);
    } else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindTextTable) {
        // An accepted order keeps its check mark for now; its record is removed after the summary.
        // The return skips the unchecking below, which is meant for refused and timed-out orders.
        if (m_batch.Accept(record.requestId) != nullptr && m_batch.Complete())
            ShowSubmitSummary();
        return 0;
    } else {
        return 0;
    }
    if (item == nullptr)
        return 0;
    // Identities count only within their own book, so after an account switch no row is looked up
    // and none is unchecked by mistake.
    const int row = m_batchBook == m_book ? RowOfRecord(item->recordId) : -1;
    if (row >= 0)
        m_list->SetRowCheck(row, false);
    m_list->viewport()->update();
    // Checked after each settled order, so the summary appears once, with the last answer,
    // whatever its kind.
    if (m_batch.Complete())
        ShowSubmitSummary();
    return 0;
}

void CViewPreEmbed::ShowSubmitSummary()
{
    // Once the investor has read it, the next batch may go.
    const auto letGo = qScopeGuard([this] { m_orderHold.Release(); });
    // Anything but OK leaves the accepted orders in the book, with their check marks untouched.
    if (plat::MessageBox(GetSafeHwnd(), m_batch.SummaryText(), "提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    if (m_batchBook == m_book)
        return RemoveRecords(m_batch.AcceptedRecords());
    // The account was switched while the answers came: the accepted orders leave the book they
    // were sent from, whose identities mean nothing in the book shown now.
    if (m_batchBook)
        ChangeBook(*m_batchBook, [this] { m_batchBook->Remove(m_batch.AcceptedRecords()); });
    CheckAll(false);
}
