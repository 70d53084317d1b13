/*
 * Asks how the program should be left and reports the answer through Choice() rather than through
 * the result of DoModal. OnInitDialog places the controls from template units and wires each
 * button to Choose, which stores the check box's state and the choice before it ends the dialog;
 * Enter takes the same path. Cancelling bypasses Choose and records the choice to stay. A
 * file-level handle names the open dialog from the end of its set-up until it is destroyed.
 */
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
constexpr QSize kExitTemplateSize(225, 109);
constexpr QRect kIconUnits(47, 26, 20, 20);
constexpr QRect kPromptUnits(76, 31, 92, 8);
constexpr QRect kUpdateCheckUnits(76, 49, 107, 10);
constexpr QRect kExitUnits(30, 68, 50, 17);
constexpr QRect kRestartUnits(88, 68, 50, 17);
constexpr QRect kMinimiseUnits(146, 68, 50, 17);
// The system's large icon size at 96 dpi.
constexpr int kExitIconPixels96 = 32;

// Set at the end of OnInitDialog and cleared in OnDestroy; it is a plain variable without a lock,
// so it may be used on the UI thread only.
HWND g_openExitDialog = kNullHwnd;

// A text control never cuts its text: it is widened (to the right, within the client) to what
// the text needs, since the installed face may set Chinese wider than the template assumed.
void FitText(QWidget* control, const QRect& rect, int clientWidth)
{
    // With x at 100, a template width of 150 and a client 300 wide, text that needs 180 gets 180,
    // and no control gets more than the 200 left to the client's edge.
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
    const QSize client = MapDialogSize(kExitTemplateSize, base);
    widget->setFixedSize(client);

    const int iconPixels = ScaleByDpi(kExitIconPixels96, m_dpi);
    QIcon icon = QApplication::windowIcon();
    // A program without a window icon of its own shows the style's question icon instead.
    if (icon.isNull())
        icon = widget->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    auto* iconLabel = new QLabel(widget);
    iconLabel->setPixmap(IconPixmap(icon, iconPixels));
    // An icon control takes the icon's size at its place.
    iconLabel->setGeometry(QRect(MapDialogRect(kIconUnits, base).topLeft(), QSize(iconPixels, iconPixels)));

    auto* prompt = new QLabel(QString::fromUtf8("谢谢使用，请您选择："), widget);
    FitText(prompt, MapDialogRect(kPromptUnits, base), client.width());

    m_update = new QCheckBox(QString::fromUtf8("安装最新升级的版本"), widget);
    FitText(m_update, MapDialogRect(kUpdateCheckUnits, base), client.width());
    m_update->setChecked(m_installUpdate != FALSE);
    // A hidden box keeps its tick and Choose still reads it, so InstallUpdate() can be true when
    // no update was offered; read it together with ShowUpdate().
    m_update->setVisible(m_showUpdate != FALSE);
    AddControl(kUpdateCheckId, m_update);

    struct SButton {
        int id;
        const char* text;
        QRect units;
        int choice;
    };
    QPushButton* exit = nullptr;
    for (const SButton& b : {SButton{kExitId, "退出系统", kExitUnits, ExitChoiceExit},
                             SButton{kRestartId, "重新登录", kRestartUnits, ExitChoiceRestart},
                             SButton{kMinimiseId, "最小化", kMinimiseUnits, ExitChoiceMinimise}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), widget);
        button->setAutoDefault(true);
        button->setDefault(b.id == kExitId);
        button->setGeometry(MapDialogRect(b.units, base));
        AddControl(b.id, button);
        // The choice is copied into the handler, because b is gone by the time a click arrives.
        OnClicked(b.id, [this, choice = b.choice] { Choose(choice); });
        if (b.id == kExitId)
            exit = button;
    }

    CentreDialog(widget, WidgetOf(CWnd::FromHandle(m_centreOver)));
    exit->setFocus();

    g_openExitDialog = GetSafeHwnd();
    return true;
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
    // The dialog ends with IDOK here too, so only Choice() tells staying from leaving. The check
    // box is not read, and InstallUpdate() keeps the value it had before the dialog opened.
    EndDialog(IDOK);
}

void CDlgExit::OnDestroy()
{
    // Only the dialog that is registered clears the handle; another one being destroyed leaves it
    // alone.
    if (g_openExitDialog == GetSafeHwnd())
        g_openExitDialog = kNullHwnd;
    m_update = nullptr;
    CDialog::OnDestroy();
}

void CDlgExit::Choose(int choice)
{
    // The state is copied into a member now because the check box does not outlive the window,
    // while the caller asks after DoModal.
    m_installUpdate = m_update != nullptr && m_update->isChecked() ? TRUE : FALSE;
    m_choice = choice;
    EndDialog(IDOK);
}
