#include "Business/Corvana/Dialogs/CDlgExit.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Interfaces/ExitChoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The template in dialog units.
constexpr QSize kTemplateSize(225, 109);
constexpr QRect kIconUnits(47, 26, 20, 20);
constexpr QRect kPromptUnits(76, 31, 92, 8);
constexpr QRect kUpdateCheckUnits(76, 49, 107, 10);
constexpr QRect kExitUnits(30, 68, 50, 17);
constexpr QRect kRestartUnits(88, 68, 50, 17);
constexpr QRect kMinimiseUnits(146, 68, 50, 17);
// The system's large icon size at 96 dpi.
constexpr int kIconPixels96 = 32;

HWND g_openExitDialog = kNullHwnd;

// A text control never cuts its text: it is widened (to the right, within the client) to what
// the text needs, since the installed face may set Chinese wider than the template assumed.
void FitText(QWidget* control, const QRect& rect, int clientWidth)
{
    const int needed = std::max(rect.width(), control->sizeHint().width());
    control->setGeometry(rect.x(), rect.y(), std::min(needed, clientWidth - rect.x()), rect.height());
}

}  // namespace

CDlgExit::CDlgExit(CWnd* parent, int dpi, HWND centreOver)
    : CDialog(parent), m_dpi(dpi > 0 ? dpi : 96), m_centreOver(centreOver)
{
}

CDlgExit::~CDlgExit() = default;

HWND CDlgExit::OpenDialog()
{
    return g_openExitDialog;
}

bool CDlgExit::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("退出确认"));
    const QFont font = DialogTemplateFont(m_dpi);
    widget->setFont(font);
    const SDialogBaseUnits base = DialogBaseUnits(font);
    const QSize client = MapDialogSize(kTemplateSize, base);
    widget->setFixedSize(client);

    const int iconPixels = ScaleByDpi(kIconPixels96, m_dpi);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = widget->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    auto* iconLabel = new QLabel(widget);
    iconLabel->setPixmap(IconPixmap(icon, iconPixels));
    // An icon control takes the icon's size at its place.
    iconLabel->setGeometry(QRect(MapDialogRect(kIconUnits, base).topLeft(), QSize(iconPixels, iconPixels)));

    auto* prompt = new QLabel(QString::fromUtf8("谢谢使用，请您选择："), widget);
    FitText(prompt, MapDialogRect(kPromptUnits, base), client.width());

    auto* update = new QCheckBox(QString::fromUtf8("安装最新升级的版本"), widget);
    FitText(update, MapDialogRect(kUpdateCheckUnits, base), client.width());
    update->setChecked(m_installUpdate != FALSE);
    update->setVisible(m_showUpdate != FALSE);
    AddControl(kUpdateCheckId, update);

    struct SButton {
        int id;
        const char* text;
        QRect units;
    };
    for (const SButton& b : {SButton{kExitId, "退出系统", kExitUnits}, SButton{kRestartId, "重新登录", kRestartUnits},
                             SButton{kMinimiseId, "最小化", kMinimiseUnits}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), widget);
        button->setAutoDefault(true);
        button->setDefault(b.id == kExitId);
        button->setGeometry(MapDialogRect(b.units, base));
        AddControl(b.id, button);
    }

    CentreDialog(widget, WidgetOf(CWnd::FromHandle(m_centreOver)));
    GetDlgItem(kExitId)->setFocus();

    g_openExitDialog = GetSafeHwnd();
    return true;
}

BOOL CDlgExit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kExitId: Choose(ExitChoiceExit); return TRUE;
        case kRestartId: Choose(ExitChoiceRestart); return TRUE;
        case kMinimiseId: Choose(ExitChoiceMinimise); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgExit::OnOK()
{
    // Enter acts as the default button.
    Choose(ExitChoiceExit);
}

void CDlgExit::OnCancel()
{
    // Esc, the close box and a close request from outside all mean: stay.
    m_choice = ExitChoiceStay;
    EndDialog(IDOK);
}

void CDlgExit::OnDestroy()
{
    if (g_openExitDialog == GetSafeHwnd())
        g_openExitDialog = kNullHwnd;
    CDialog::OnDestroy();
}

void CDlgExit::Choose(int choice)
{
    m_installUpdate = IsDlgButtonChecked(kUpdateCheckId) == BST_CHECKED ? TRUE : FALSE;
    m_choice = choice;
    EndDialog(IDOK);
}
