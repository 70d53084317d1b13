/*
 * Builds the settings form in code and edits a private copy of the values. After OnInitDialog has
 * filled the controls, they hold the current state, and ReadControls copies them back before each
 * spin step and on OK. OK closes the dialog only when the settings check finds nothing to refuse.
 * Because a spin step also updates the copy, Settings() may differ from the values passed in even
 * after a cancel, so it should be taken only after IDOK.
 */
#include "Business/Pentrix/SpecialOrders/CFlashOrderSetDlg.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <climits>

namespace {

// Ten digits reach past the int range; the number read is held at its top.
constexpr int kEditCharacters = 10;

// Empty text or text without leading digits gives 0, and anything above the int range gives
// INT_MAX: "9999999999" becomes 2147483647.
std::int32_t NumberOf(const QLineEdit* edit)
{
    const std::string text = edit->text().toStdString();
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // On overflow from_chars leaves value at 0, so the error code has to be tested beside the
    // value.
    if (error == std::errc::result_out_of_range || value > INT_MAX)
        return INT_MAX;
    return error == std::errc{} && value > 0 ? static_cast<std::int32_t>(value) : 0;
}

// The largest int has ten digits, so it fits the edit's length limit uncut.
void WriteNumber(QLineEdit* edit, std::int32_t value)
{
    edit->setText(QString::number(value));
}

HWND MainWindow()
{
    IMainApp* host = PentrixHost();
    return host != nullptr ? host->GetMainHwnd() : kNullHwnd;
}

}  // namespace

CFlashOrderSetDlg::CFlashOrderSetDlg(const FlashOrderSettings& settings, CWnd* parent)
    : CDialog(parent), m_settings(settings)
{
}

// Creates the controls, registers them under their ids and fills them before connecting the
// handlers, so no handler runs on a half-built form.
bool CFlashOrderSetDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("设置"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    m_fixed = new QRadioButton(QString::fromUtf8("固定数量下单："), widget);
    m_ratioMode = new QRadioButton(QString::fromUtf8("固定比例下单："), widget);
    m_quantity = new QLineEdit(widget);
    m_quantitySpin = new COrderSpin(widget);
    m_ratio = new QLineEdit(widget);
    m_ratioSpin = new COrderSpin(widget);
    for (QLineEdit* edit : {m_quantity, m_ratio})
        edit->setMaxLength(kEditCharacters);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);

    auto* grid = new QGridLayout;
    auto row = [&](int line, QRadioButton* mode, const char* caption, QLineEdit* edit, COrderSpin* spin,
                   const char* unit) {
        grid->addWidget(mode, line, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(caption), widget), line, 1);
        auto* field = new QHBoxLayout;
        // No gap, so that the spin sits directly against its edit.
        field->setSpacing(0);
        field->addWidget(edit);
        field->addWidget(spin);
        grid->addLayout(field, line, 2);
        grid->addWidget(new QLabel(QString::fromUtf8(unit), widget), line, 3);
    };
    row(0, m_fixed, "下单数量：", m_quantity, m_quantitySpin, "股");
    row(1, m_ratioMode, "下单比例：", m_ratio, m_ratioSpin, "%");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    AddControl(kFixed, m_fixed);
    AddControl(kRatioMode, m_ratioMode);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantitySpin, m_quantitySpin);
    AddControl(kRatio, m_ratio);
    AddControl(kRatioSpin, m_ratioSpin);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    (m_settings.mode == static_cast<std::int32_t>(EFlashQuantityMode::Ratio) ? m_ratioMode : m_fixed)->setChecked(true);
    // Both numbers are shown whichever mode is on, so switching modes loses neither.
    WriteNumber(m_quantity, m_settings.quantity);
    WriteNumber(m_ratio, m_settings.ratio);

    QWidget* context = widget;
    // Connected after the first fill, so the filter sees later changes only, whether typed, pasted
    // or written by a spin. Each lambda captures its own edit by value because the loop variable
    // changes.
    for (QLineEdit* edit : {m_quantity, m_ratio})
        QObject::connect(edit, &QLineEdit::textChanged, context,
                         [edit] { (void)entry_routines::StripNonDigitChar(edit); });
    // Reading first makes the step start from what is typed now: with 100 at opening and 300
    // typed, 300 is stepped. The result goes to the edit alone and reaches m_settings at the next
    // read.
    m_quantitySpin->SetStepHandler([this](int direction) {
        ReadControls();
        WriteNumber(m_quantity, StepFlashQuantity(m_settings.quantity, direction));
    });
    m_ratioSpin->SetStepHandler([this](int direction) {
        ReadControls();
        WriteNumber(m_ratio, StepFlashRatio(m_settings.ratio, direction));
    });
    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

// Takes both numbers whatever the mode, and stores Fixed whenever the ratio button is not checked.
void CFlashOrderSetDlg::ReadControls()
{
    m_settings.mode =
        static_cast<std::int32_t>(m_ratioMode->isChecked() ? EFlashQuantityMode::Ratio : EFlashQuantityMode::Fixed);
    m_settings.quantity = NumberOf(m_quantity);
    m_settings.ratio = NumberOf(m_ratio);
}

void CFlashOrderSetDlg::OnOK()
{
    ReadControls();
    // A null refusal means the values are accepted; otherwise the dialog stays open with the
    // entries as typed, ready to be corrected.
    if (const char* refusal = FlashSettingsRefusal(m_settings)) {
        (void)plat::MessageBox(MainWindow(), refusal, "错误", MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}
