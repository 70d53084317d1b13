/*
 * Fills a small modal form from the account's login records and hands back a code and a record
 * index once both pass. OnInitDialog lists the records whose market has a name, and each combo
 * item carries its record index as data. Two signals then drive the form: a changed selection runs
 * ShowMarket, a changed text runs CheckCode. OnOK checks once more, stores the result in m_code
 * and m_recordIndex and ends the dialog. OnDestroy drops the control pointers that the other
 * methods test.
 */
#include "Business/Corvana/TestMenu/CInputDlg.h"

#include "Common/Controls/DialogWidgets.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

CInputDlg::CInputDlg(const SAccountInfo* account, std::function<std::string(char market)> marketName, CWnd* parent,
                     int dpi)
    : CDialog(parent), m_account(account), m_marketName(std::move(marketName)), m_dpi(dpi > 0 ? dpi : 96)
{
}

CInputDlg::~CInputDlg() = default;

// Answers an empty name for an index out of range, a record without a market code or a missing
// name callback; OnInitDialog relies on that to leave such records out. Only the first character
// of the market code counts.
std::string CInputDlg::MarketNameOf(int recordIndex) const
{
    if (m_account == nullptr || !m_marketName || recordIndex < 0 || recordIndex >= m_account->RecordCount())
        return {};
    const std::string market = m_account->LoginRecord(recordIndex).marketCode;
    return market.empty() ? std::string() : m_marketName(market[0]);
}

bool CInputDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("股票代码输入"));
    QFont font = DialogTemplateFont(m_dpi);
    font.setPointSize(9);
    widget->setFont(font);
    m_codeEdit = new QLineEdit(widget);
    auto* market = new QLineEdit(widget);
    // The market follows from the chosen shareholder account, so it can be read but not typed.
    market->setEnabled(false);
    m_accounts = new QComboBox(widget);
    AddControl(kCodeId, m_codeEdit);
    AddControl(kMarketId, market);
    AddControl(kAccountsId, m_accounts);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("股票代码："), widget), 0, 0);
    grid->addWidget(m_codeEdit, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("证券市场："), widget), 1, 0);
    grid->addWidget(market, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("股东代码："), widget), 2, 0);
    grid->addWidget(m_accounts, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(widget);
    column->addLayout(grid);
    column->addLayout(buttons);

    const int records = m_account != nullptr ? m_account->RecordCount() : 0;
    for (int i = 0; i < records; ++i) {
        const std::string name = MarketNameOf(i);
        if (name.empty())
            continue;
        // The item's data is the record index, not its place in the list, because skipped records
        // shift the two apart: if record 1 of 0 to 2 has no name, item 1 carries 2.
        m_accounts->addItem(QString::fromStdString(name + " " + m_account->LoginRecord(i).shareholderAccount), i);
    }
    // The selection is set before the signals are connected, so the first market has to be shown
    // by the direct call that follows.
    m_accounts->setCurrentIndex(m_accounts->count() > 0 ? 0 : -1);
    ShowMarket();
    QObject::connect(m_accounts, &QComboBox::currentIndexChanged, widget, [this] { ShowMarket(); });
    QObject::connect(m_codeEdit, &QLineEdit::textChanged, widget, [this] { CheckCode(); });
    m_codeEdit->setFocus();
    return true;
}

void CInputDlg::OnDestroy()
{
    // The null checks in ShowMarket, CheckCode and OnOK depend on these pointers being cleared.
    m_codeEdit = nullptr;
    m_accounts = nullptr;
    CDialog::OnDestroy();
}

void CInputDlg::ShowMarket()
{
    if (m_accounts == nullptr || m_accounts->currentIndex() < 0)
        return;
    SetDlgItemText(kMarketId, MarketNameOf(m_accounts->currentData().toInt()));
}

void CInputDlg::CheckCode()
{
    if (m_codeEdit == nullptr)
        return;
    const std::string text = m_codeEdit->text().toStdString();
    const std::size_t bad = text.find_first_not_of("0123456789");
    if (bad != std::string::npos) {
        (void)plat::MessageBox(GetSafeHwnd(), "请输入数字！", "提示", MB_OK | MB_ICONEXCLAMATION);
        // Keeps what stands before the first non-digit: "60a123" becomes "60". Setting the text
        // raises textChanged and runs CheckCode again, so digits still too many are cut by that
        // inner call.
        m_codeEdit->setText(QString::fromStdString(text.substr(0, bad)));
    } else if (text.size() > kCodeLength) {
        m_codeEdit->setText(QString::fromStdString(text.substr(0, kCodeLength)));
    }
}

void CInputDlg::OnOK()
{
    const std::string code = GetDlgItemText(kCodeId);
    // Only the length is tested here, since CheckCode has already kept the field to digits.
    if (code.size() != kCodeLength) {
        (void)plat::MessageBox(GetSafeHwnd(), "请输入正确的股票代码！", "提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_accounts != nullptr && m_accounts->currentIndex() >= 0)
        m_recordIndex = m_accounts->currentData().toInt();
    if (m_recordIndex < 0) {
        (void)plat::MessageBox(GetSafeHwnd(), "请选择股东！", "提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Stored only after both checks, so a refused OK leaves the code as it was.
    m_code = code;
    EndDialog(IDOK);
}
