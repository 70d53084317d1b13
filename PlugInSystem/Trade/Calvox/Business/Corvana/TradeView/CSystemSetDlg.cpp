/*
 * Builds the dialog around an edit and a pair of arrows that share one public value, lockMinutes.
 * The value is shown in the edit when the dialog opens; an arrow reads the typed text back, steps
 * it, stores it and shows it again, while OK parses the text strictly and closes only on a valid
 * value. An arrow stores its result at once, so lockMinutes can differ from the caller's value
 * even when the dialog is then cancelled.
 */
#include "Business/Corvana/TradeView/CSystemSetDlg.h"

#include "Common/Controls/COrderSpin.h"

#include "Common/Controls/DialogWidgets.h"
#include "Platform/Presenter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWidget>

#include <charconv>
#include <string>

namespace {

constexpr int kFontPoints = 10;

}  // namespace

bool CSystemSetDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("系统设置"));
    QFont font = DialogTemplateFont(m_dpi);
    font.setPointSize(kFontPoints);
    widget->setFont(font);

    m_edit = new QLineEdit(widget);
    // Only digits can be typed, so no sign or blank reaches the parser. An empty text and one too
    // large for unsigned still can, and ReadMinutes turns both away.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    // The arrows beside the edit, with no text field of their own to be cut: each press goes
    // through OnArrow, so the minutes change only there.
    m_spin = new COrderSpin(widget);
    m_spin->SetStepHandler([this](int direction) { OnArrow(direction); });
    AddControl(kMinutesEditId, m_edit);
    AddControl(kSpinId, m_spin);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    auto* group = new QGroupBox(widget);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QString::fromUtf8("闲置："), group));
    row->addWidget(m_edit);
    row->addWidget(m_spin);
    row->addWidget(new QLabel(QString::fromUtf8("分钟后锁定"), group));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(widget);
    column->addWidget(group);
    column->addLayout(buttons);

    ShowMinutes();
    m_edit->setFocus();
    return true;
}

void CSystemSetDlg::OnDestroy()
{
    // The widgets are no longer used from here on; with m_edit null, ShowMinutes does nothing.
    m_edit = nullptr;
    m_spin = nullptr;
    CDialog::OnDestroy();
}

void CSystemSetDlg::ShowMinutes()
{
    if (m_edit != nullptr)
        m_edit->setText(QString::number(lockMinutes));
}

bool CSystemSetDlg::ReadMinutes(unsigned& minutes)
{
    const std::string text = GetDlgItemText(kMinutesEditId);
    // The whole text must be a number: end has to reach the end of the text, and a value beyond
    // unsigned, such as 99999999999, comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        (void)plat::MessageBox(GetSafeHwnd(), "请输入一个正整数。", "系统设置", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CSystemSetDlg::OnArrow(int delta)
{
    unsigned minutes = lockMinutes;
    // What was typed counts; a text that is no number keeps the last good value.
    const std::string text = GetDlgItemText(kMinutesEditId);
    (void)std::from_chars(text.data(), text.data() + text.size(), minutes);
    // Zero is not stepped down, since an unsigned 0 less 1 would wrap to a huge number and be cut
    // to 1440 instead of raised to 1. Typed 1440 with the up arrow gives 1441 and is cut back to
    // 1440.
    if (delta > 0)
        ++minutes;
    else if (delta < 0 && minutes > 0)
        --minutes;
    if (minutes < kMinMinutes)
        minutes = kMinMinutes;
    if (minutes > kMaxMinutes)
        minutes = kMaxMinutes;
    lockMinutes = minutes;
    ShowMinutes();
}

void CSystemSetDlg::OnOK()
{
    unsigned minutes = 0;
    if (!ReadMinutes(minutes))
        return;
    if (minutes < kMinMinutes || minutes > kMaxMinutes) {
        (void)plat::MessageBox(m_errorOwner, "锁定时长只能设置为1 ~ 1440分钟之间的值！", "错误", MB_OK);
        return;
    }
    // Stored only after both checks, so a refused entry leaves the dialog open and the earlier
    // value in place.
    lockMinutes = minutes;
    EndDialog(IDOK);
}
