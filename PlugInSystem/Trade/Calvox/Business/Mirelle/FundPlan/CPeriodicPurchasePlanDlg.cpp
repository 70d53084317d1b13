/*
 * Collects one periodic purchase plan in a modal dialog and leaves it as a prepared request for
 * the caller; it does not send it. A six-character code asks for that fund, and the answer
 * rebuilds the list and m_fundIndex and fills the fund's fields. OK checks the input, builds the
 * request from the fund's row, runs the suitability steps and asks for confirmation; the dialog
 * ends with IDOK only when all of this succeeds. Those steps can outlast the window, so its handle
 * is checked before members are used again.
 */
#include "Business/Mirelle/FundPlan/CPeriodicPurchasePlanDlg.h"

#include "Business/Mirelle/FundList/FundListCellText.h"
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Business/Mirelle/Suitability/CSuitabilitySteps.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"
#include "Services/Settings/SListColCfg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int kCodeLength = 6;
constexpr int kLastDebitDay = 28;
constexpr int kPlanYears = 10;
constexpr int kListFontHeight = 12;     // at 96 dpi
constexpr int kPlaceholderWidth = 160;  // the red line's column at 96 dpi
constexpr QSize kClient96(520, 470);
constexpr int kConfirmColour = 0x0000FF;  // red
constexpr const char* kNoRowsText = "没有相应的查询信息！";

QDate LocalToday()
{
    const SYSTEMTIME now = plat::Clock().LocalTime();
    return QDate(now.wYear, now.wMonth, now.wDay);
}

std::string ChineseDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日")).toStdString();
}

// QChar::isLetterOrNumber would also accept Chinese characters and full-width digits; these ranges
// do not.
bool IsAsciiLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::string ChargeModeText(const std::string& shareclass)
{
    if (shareclass == "0")
        return "前端收费";
    if (shareclass == "1")
        return "后端收费";
    if (shareclass == "2")
        return "前后收费共用";
    // A share class outside the three known ones, the empty one included, is shown as it came.
    return shareclass;
}

}  // namespace

// The model asks CellText for its cells through a lambda that holds this dialog, so it must not be
// used once the dialog is gone.
CPeriodicPurchasePlanDlg::CPeriodicPurchasePlanDlg(const CTextTable* companies, CWnd* parent)
    : CDialog(parent), m_companies(companies),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return CellText(row, column); }))
{
    OnMessage(::WM_KYVERN_EVENT,
              [this](WPARAM w, LPARAM) { return OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w)); });
}

CPeriodicPurchasePlanDlg::~CPeriodicPurchasePlanDlg()
{
    // Outstanding requests are cancelled first, while the members their answers would use still
    // exist.
    CancelOutstanding();
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

QDate CPeriodicPurchasePlanDlg::DefaultEndDate(const QDate& today)
{
    // 29 February 2024 becomes 28 February 2034, because 2034 has no 29th and QDate would be
    // invalid. Other days keep their number: 15 March 2024 gives 15 March 2034.
    const int day = today.month() == 2 && today.day() == 29 ? 28 : today.day();
    return QDate(today.year() + kPlanYears, today.month(), day);
}

bool CPeriodicPurchasePlanDlg::OnInitDialog()
{
    ITradeBusiWndManager* manager = PluginManager();
    // Without a manager or a configuration m_columns stays empty, and the list starts without
    // columns.
    if (manager != nullptr)
        if (const SListColCfg* config = manager->GetListColumnConfig(kColumnPath))
            m_columns = config->items;
    // The form is built before any request goes out, because the answer handlers write straight
    // into its widgets. Owner and manager are set ahead of the requests for the same reason of
    // order.
    BuildForm();
    SetOwner(this);
    SetManager(manager);
    // Neither table is listed in the form: the accounts serve FundAccountOf and the risk profile
    // serves the suitability steps. The fund list waits for a code or the reload command.
    RequestFundAccounts(nullptr);
    RequestRiskProfile();
    return true;
}

void CPeriodicPurchasePlanDlg::BuildForm()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QString::fromUtf8(kCaption));

    m_code = new QLineEdit(widget);
    m_name = new QLabel(widget);
    m_nav = new QLineEdit(widget);
    m_charge = new QLineEdit(widget);
    m_applyDate = new QLineEdit(widget);
    for (QLineEdit* shown : {m_nav, m_charge, m_applyDate})
        shown->setReadOnly(true);
    m_cycle = new QComboBox(widget);
    // The item's data, 0, is what RunApplication sends as "actionmode".
    m_cycle->addItem(QStringLiteral("每月"), 0);
    m_debitDay = new QComboBox(widget);
    // Days stop at 28, the last one that every month has, so a debit day exists in February too.
    for (int day = 1; day <= kLastDebitDay; ++day)
        m_debitDay->addItem(QString::number(day));
    m_amount = new QLineEdit(widget);
    // Whole yuan only, however the text comes.
    (void)new CNumberFieldGuard(m_amount, order_numbers::kAmountLength, 0);
    m_expiry = new QComboBox(widget);
    m_expiry->addItem(QStringLiteral("日期区间"));
    m_begin = new QDateEdit(widget);
    m_end = new QDateEdit(widget);
    for (QDateEdit* picker : {m_begin, m_end}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    const QDate today = LocalToday();
    m_begin->setDate(today);
    m_end->setDate(DefaultEndDate(today));
    m_company = new QComboBox(widget);
    m_company->addItem(QStringLiteral("所有基金公司"));
    // Names are copied once, here. Table row 1 becomes item 1, since item 0 stands for all
    // companies; a missing name still takes an item, which keeps the two numbers equal.
    if (m_companies != nullptr)
        for (int row = 1; row < m_companies->GetRowCount(); ++row) {
            const char* name = m_companies->GetValueAt(row, 1);
            m_company->addItem(QString::fromUtf8(name != nullptr ? name : ""));
        }
    m_company->setCurrentIndex(0);
    // Kept as the form has it: the choice does not narrow the list.
    m_company->setEnabled(false);

    m_list = new CMgListCtrlBase(widget);
    m_list->SetListFont(ScaleByDpi(kListFontHeight, dpi), "宋体", false);
    m_list->SetSortable(true);
    m_list->SetColumns(ColumnLayout::FromListColItems(m_columns));
    m_list->SetModel(m_model.get());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* ok = new QPushButton(QStringLiteral("申请"), widget);
    auto* cancel = new QPushButton(QStringLiteral("取消"), widget);
    ok->setDefault(true);

    const std::pair<int, QWidget*> controls[] = {{kCode, m_code},     {kName, m_name},
                                                 {kNav, m_nav},       {kCharge, m_charge},
                                                 {kCycle, m_cycle},   {kDebitDay, m_debitDay},
                                                 {kAmount, m_amount}, {kApplyDate, m_applyDate},
                                                 {kExpiry, m_expiry}, {kBegin, m_begin},
                                                 {kEnd, m_end},       {kCompany, m_company},
                                                 {kList, m_list},     {IDOK, ok},
                                                 {IDCANCEL, cancel}};
    // IDOK and IDCANCEL are the ids by which the base knows the two buttons; no click is connected
    // for them in this method.
    for (const auto& [id, control] : controls)
        AddControl(id, control);

    auto* grid = new QGridLayout;
    const auto label = [widget](const char* text) { return new QLabel(QString::fromUtf8(text), widget); };
    grid->addWidget(label("基金代码："), 0, 0);
    grid->addLayout(order_form::FieldRow({m_code, m_name}), 0, 1, 1, 3);
    grid->addWidget(label("基金净值："), 1, 0);
    grid->addWidget(m_nav, 1, 1);
    grid->addWidget(label("收费方式："), 1, 2);
    grid->addWidget(m_charge, 1, 3);
    grid->addWidget(label("扣款周期："), 2, 0);
    grid->addWidget(m_cycle, 2, 1);
    grid->addWidget(label("扣款日："), 2, 2);
    grid->addLayout(order_form::FieldRow({m_debitDay, label("号")}), 2, 3);
    grid->addWidget(label("每期投资金额："), 3, 0);
    grid->addLayout(order_form::FieldRow({m_amount, label("元")}), 3, 1);
    grid->addWidget(label("申请日期："), 3, 2);
    grid->addWidget(m_applyDate, 3, 3);
    grid->addWidget(label("期满条件："), 4, 0);
    grid->addWidget(m_expiry, 4, 1);
    grid->addWidget(label("基金公司："), 4, 2);
    grid->addWidget(m_company, 4, 3);
    grid->addWidget(label("开始日期："), 5, 0);
    grid->addWidget(m_begin, 5, 1);
    grid->addWidget(label("结束日期："), 5, 2);
    grid->addWidget(m_end, 5, 3);
    auto* layout = new QVBoxLayout(widget);
    const int margin = ScaleByDpi(8, dpi);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(grid);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The size is set before centring, since the centred position depends on it.
    widget->resize(ScaleByDpi(kClient96.width(), dpi), ScaleByDpi(kClient96.height(), dpi));
    CentreDialog(widget, widget->parentWidget());

    // Connected last, so filling the controls above does not run OnCodeChanged.
    QObject::connect(m_code, &QLineEdit::textChanged, widget, [this] { OnCodeChanged(); });
    // Qt emits activated for a user's choice only, so FillList can select a company without
    // running itself again.
    QObject::connect(m_company, &QComboBox::activated, widget, [this] {
        if (m_loaded)
            FillList();
    });
    QObject::connect(m_list, &CMgListCtrlBase::RowDoubleClicked, widget, [this](int item, int) {
        // m_listed turns a list item into a table row. It is empty while the notice row is shown,
        // so a double click there does nothing.
        if (item >= 0 && item < static_cast<int>(m_listed.size()) && m_listed[static_cast<std::size_t>(item)] > 0)
            TakeRow(m_listed[static_cast<std::size_t>(item)], true);
    });
    QObject::connect(m_list, &QWidget::customContextMenuRequested, widget,
                     [this](const QPoint& point) { ShowContextMenu(point); });
}

void CPeriodicPurchasePlanDlg::OnCodeChanged()
{
    const QString text = m_code->text();
    // The text is cut at the first bad character and everything behind it goes too: "12a-56" stops
    // at index 3 and becomes "12a".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsAsciiLetterOrDigit(text[i])) {
            (void)plat::MessageBox(GetSafeHwnd(), "请输入数字或英文字母！", "提示", MB_OK | MB_ICONEXCLAMATION);
            // Setting the cut text runs this again with a clean code.
            m_code->setText(text.left(i));
            // The nested run has already dealt with the shortened text; going on would act on the
            // old one.
            return;
        }
    }
    // Exactly six characters ask for the fund. Fewer clear the name, net value and date of the
    // fund shown before; more than six do neither.
    if (text.size() == kCodeLength) {
        RequestOtcFundList(nullptr, text.toStdString().c_str());
    } else if (text.size() < kCodeLength) {
        m_name->clear();
        m_nav->clear();
        m_applyDate->clear();
    }
}

void CPeriodicPurchasePlanDlg::OnOtcFundListAnswer()
{
    // Lets the company handler refill the list; before the first answer there is nothing to fill
    // it from.
    m_loaded = true;
    FillList();
}

// Rebuilds the rows, m_listed and m_fundIndex from the fund table, then takes over the fund whose
// code stands in the edit. Both members hold row numbers of that table, so they must be renewed
// together whenever a new answer replaces it.
void CPeriodicPurchasePlanDlg::FillList()
{
    const CTextTable& funds = Table(EFundKind::OtcFundList);
    ForgetCellIndex();
    m_fundIndex.clear();
    m_listed.clear();
    std::vector<int> rows;
    bool closed = false;
    // The first closed fund ends the loop: with four funds and the third closed, rows 1 and 2 are
    // listed and row 4 is not looked at. A missing "timeropen" reads as empty and counts as open.
    for (int row = 1; row < funds.GetRowCount() && !closed; ++row) {
        // A fund closed to plans is not taken: OK then finds no such fund rather than applying
        // for a plan the investor was just told it does not allow.
        if (FundValue(row, "timeropen") == "0") {
            (void)plat::AfxMessageBox("该基金不允许定投！", MB_OK);
            closed = true;
        } else {
            m_fundIndex[FundValue(row, "ofcode")] = row;
            rows.push_back(row);
        }
    }
    std::vector<ListColumn> columns = ColumnLayout::FromListColItems(m_columns).All();
    // The notice is for a table without data rows. When a closed fund left the list empty, the
    // investor has already been told, and the other branch shows an empty list.
    if (rows.empty() && funds.GetRowCount() <= 1) {
        // Without configured columns there would be nothing to give the notice's width to, so one
        // is added.
        if (columns.empty())
            columns.push_back({});
        columns.front().width = kPlaceholderWidth;
        m_list->SetColumns(ColumnLayout(std::move(columns)));
        // Row -1 is no table row; CellText answers it with the notice in column 0.
        m_model->Reset({-1}, static_cast<int>(m_columns.size()));
        m_list->SetItemColor(0, kWhite, kRed);
    } else {
        m_list->SetColumns(ColumnLayout(std::move(columns)));
        // Filled only in this branch, so the export command stays disabled while the notice is
        // shown.
        m_listed = rows;
        m_model->Reset(rows, static_cast<int>(m_columns.size()));
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_list->SetItemColor(static_cast<int>(i), kWhite, kBlue);
    }
    // Reset brings the rows back in table order, so a sort column in force has to be applied
    // again.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    // No match is normal here, for instance after a reload with an empty edit; the fields then
    // stay as they are.
    const auto found = m_fundIndex.find(m_code->text().toStdString());
    if (found == m_fundIndex.end())
        return;
    TakeRow(found->second, false);
    m_cycle->setFocus();
    const std::string company = FundValue(found->second, "taname");
    // Company names are compared without regard to case. When none matches, the box keeps its
    // earlier choice.
    for (int item = 0; item < m_company->count(); ++item)
        if (plat::EqualsNoCase(m_company->itemText(item).toStdString(), company))
            m_company->setCurrentIndex(item);
}

// Turns a missing value into an empty string, so callers cannot tell the two apart. Where that
// matters, as for the optional request fields, RunApplication asks the table itself.
std::string CPeriodicPurchasePlanDlg::FundValue(int tableRow, const char* column) const
{
    const char* value = Table(EFundKind::OtcFundList).GetValue(tableRow, column);
    return value != nullptr ? value : "";
}

std::string CPeriodicPurchasePlanDlg::FundAccountOf(int tableRow) const
{
    // The fund list seldom names the account; the investor's account at the fund's company
    // (410812, asked when the dialog opens) is the one the plan is kept under.
    std::string account = FundValue(tableRow, "taacc");
    // The second lookup can fail as well; the confirmation then shows an empty account.
    if (account.empty())
        account =
            LookUpInTable(Table(EFundKind::FundAccounts), "tacode", FundValue(tableRow, "tacode").c_str(), "taacc");
    return account;
}

void CPeriodicPurchasePlanDlg::TakeRow(int tableRow, bool setCode)
{
    if (tableRow < 0 || tableRow >= Table(EFundKind::OtcFundList).GetRowCount())
        return;
    // The code is set before the other fields: a changed text runs OnCodeChanged at once, and one
    // shorter than six characters would clear what is filled in below.
    if (setCode)
        m_code->setText(QString::fromStdString(FundValue(tableRow, "ofcode")));
    m_name->setText(QString::fromStdString(FundValue(tableRow, "ofname")));
    m_nav->setText(QString::fromStdString(FundValue(tableRow, "nav")));
    m_charge->setText(QString::fromStdString(ChargeModeText(FundValue(tableRow, "shareclass"))));
    // This is today's date, not a value of the fund, and it is for display only: the request does
    // not carry it.
    m_applyDate->setText(QString::fromStdString(ChineseDate(LocalToday())));
}

// Serves both the list and the export. A negative row is the notice, row 0 gives the configured
// titles, and rows from 1 up read the fund table by the column's key.
std::string CPeriodicPurchasePlanDlg::CellText(int tableRow, int column) const
{
    if (tableRow < 0)
        return column == 0 ? kNoRowsText : std::string();
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const SListColItem& item = m_columns[static_cast<std::size_t>(column)];
    if (tableRow == 0)
        return item.title;
    return FundValue(tableRow, item.key.c_str());
}

// Export rows count from the title row: with three funds listed, Export announces four rows, row 0
// being the titles and row 3 reading m_listed[2].
std::string CPeriodicPurchasePlanDlg::ExportCell(int row, int column) const
{
    if (row == 0)
        return CellText(0, column);
    if (row < 1 || row > static_cast<int>(m_listed.size()))
        return {};
    return CellText(m_listed[static_cast<std::size_t>(row - 1)], column);
}

void CPeriodicPurchasePlanDlg::Export()
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr)
        return;
    (void)manager->ExportData(
        "申购查询", static_cast<int>(m_listed.size()) + 1, static_cast<int>(m_columns.size()),
        [](void* context, int row, int column) {
            // The callback captures nothing, so the dialog comes back through the context pointer
            // that Export passes as its last argument.
            return static_cast<const CPeriodicPurchasePlanDlg*>(context)->ExportCell(row, column);
        },
        this);
}

void CPeriodicPurchasePlanDlg::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    menu.addAction(QStringLiteral("置顶关注股票"));
    menu.addSeparator();
    QAction* output = menu.addAction(QStringLiteral("输出"));
    output->setData(kExportCommand);
    output->setEnabled(!m_listed.empty());
    menu.addAction(QStringLiteral("刷新"))->setData(kReloadCommand);
    // A dismissed menu returns null and does nothing. A chosen entry goes through OnCommand, so
    // menu and command messages share one path.
    if (const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(point)))
        (void)OnCommand(static_cast<WPARAM>(chosen->data().toInt()), 0);
}

BOOL CPeriodicPurchasePlanDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    if (command == kExportCommand) {
        Export();
        return TRUE;
    }
    if (command == kReloadCommand) {
        // Renews the accounts and risk profile that OK relies on along with the fund list, whose
        // answer rebuilds the rows through FillList.
        RequestFundAccounts(nullptr);
        RequestRiskProfile();
        RequestOtcFundList(nullptr, "");
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CPeriodicPurchasePlanDlg::OnOK()
{
    // One application at a time: a second OK while the steps wait is dropped.
    if (m_applying)
        return;
    m_applying = true;
    // Kept in a local because the dialog may be destroyed while RunApplication waits, and then no
    // member may be read.
    const HWND hwnd = GetSafeHwnd();
    const bool confirmed = RunApplication();
    // If the handle no longer maps to this object the dialog is gone, so even m_applying must not
    // be touched.
    if (CWnd::FromHandle(hwnd) != this)
        return;
    m_applying = false;
    // The base call ends the dialog with IDOK, which the caller takes as leave to send. Otherwise
    // the dialog stays open and the investor can correct the input and try again.
    if (confirmed)
        CDialog::OnOK();
}

// Returns true only after the investor has confirmed. Input errors show a notice and return false;
// a missing account returns false without one.
bool CPeriodicPurchasePlanDlg::RunApplication()
{
    const HWND hwnd = GetSafeHwnd();
    const auto tip = [hwnd](const char* text) {
        (void)plat::MessageBox(hwnd, text, "提示", MB_OK | MB_ICONINFORMATION);
        return false;
    };
    const std::string code = m_code->text().toStdString();
    // OnCodeChanged leaves only ASCII in the edit, so the byte count equals the character count.
    if (code.size() < static_cast<std::size_t>(kCodeLength))
        return tip("请填写完整的基金代码！");
    // The index covers only the last fund list, so a code whose answer has not come yet is refused
    // as invalid too.
    const auto fund = m_fundIndex.find(code);
    if (fund == m_fundIndex.end())
        return tip("输入的基金代码无效！");
    const std::string amountText = m_amount->text().toStdString();
    if (amountText.empty())
        return tip("请输入每期投资金额！");
    // Read once with its range and sent as printed here: what the confirmation shows.
    const std::optional<order_numbers::SOrderNumber> amountNumber =
        order_numbers::ParseNumber(amountText, order_numbers::kAmountDecimals, order_numbers::kLargestAmount);
    // Zero parses as a number but is no amount, hence the second test.
    if (!amountNumber || amountNumber->units <= 0)
        return tip("输入的每期投资金额无效！");
    ITradeBusiWndManager* manager = PluginManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    // FundAccount(0) is read below, so at least one record is needed.
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    const int row = fund->second;
    const std::string amount = amountNumber->Text(order_numbers::kAmountDecimals);
    const std::string debitDay = m_debitDay->currentText().toStdString();
    // Text and request are both built before the steps that wait, from the same input, so the
    // investor confirms the plan that the request holds.
    const std::string text =
        "操作类别：新版定时定额申请\r\n基金代码：" + code + "\r\n基金名称：" + m_name->text().toStdString() +
        "\r\n基金账号：" + FundAccountOf(row) + "\r\n扣款周期：每月\r\n扣款日：" + debitDay + "号\r\n每期投资金额：" +
        amount + "元\r\n期满条件：日期区间\r\n开始日期：" + ChineseDate(m_begin->date()) + "\r\n结束日期：" +
        ChineseDate(m_end->date()) + "\r\n\r\n投资者连续三次扣款违约，本协议自动取消";

    const CTextTable& funds = Table(EFundKind::OtcFundList);
    // Replaces the request of an earlier attempt. It exists before the steps and the confirmation
    // have run, so its presence alone does not mean consent; the caller also needs IDOK.
    m_request = std::make_unique<CRequestTable>("410847");
    m_request->BeginRow();
    m_request->AddField("agentid", "0");
    m_request->AddField("fundid", std::to_string(account->FundAccount(0)));
    m_request->AddField("ofcode", code);
    m_request->AddField("trdid", "240059");
    m_request->AddField("orderamt", amount);
    m_request->AddField("begindate", m_begin->date().toString(QStringLiteral("yyyyMMdd")).toStdString());
    m_request->AddField("enddate", m_end->date().toString(QStringLiteral("yyyyMMdd")).toStdString());
    m_request->AddField("sendday", debitDay);
    m_request->AddField("actionmode", std::to_string(m_cycle->currentData().toUInt()));
    // The fund's share class and company go only when the fund list names them.
    for (const char* optional : {"shareclass", "tacode"})
        if (const char* value = funds.GetValue(row, optional))
            m_request->AddField(optional, value);
    m_request->AddField("chargetype", "0");
    m_request->AddField("risksignsno", "");
    m_request->EndRow();

    mirelle::CSuitabilitySteps steps(*this, this, mirelle::PluginSigningSettings(), ReadMirelleDeployment());
    // The steps are given the fund's row and the risk profile. The window is tested after them, so
    // that no confirmation appears for a dialog that has gone meanwhile.
    if (!steps.RunPurchaseSteps({code.c_str(), funds, row, Table(EFundKind::RiskProfile)},
                                mirelle::PluginOpenRiskTipBook(), "获取基金首次风险揭示标识失败！") ||
        CWnd::FromHandle(hwnd) != this)
        return false;
    // Only a result of 1 counts as consent; any other value leaves the plan unconfirmed.
    return manager->ShowConfirmDialog(text.c_str(), "确认", kConfirmColour, "确认") == 1;
}
