#include "Common/Controls/CProcessDlg.h"

#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/Fonts.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace {

constexpr int kBaseDpi = 96;
// "宋体" 9 at 96 dpi: 12 pixels high, 6 pixels average width; dialog units are a quarter of
// the width and an eighth of the height.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;

int X(int units, int dpi)
{
    return (units * kBaseUnitX * dpi + 2 * kBaseDpi) / (4 * kBaseDpi);
}

int Y(int units, int dpi)
{
    return (units * kBaseUnitY * dpi + 4 * kBaseDpi) / (8 * kBaseDpi);
}

QRect Units(int x, int y, int w, int h, int dpi)
{
    const int left = X(x, dpi);
    const int top = Y(y, dpi);
    return QRect(left, top, X(x + w, dpi) - left, Y(y + h, dpi) - top);
}

}  // namespace

SProcessDlgLayout ProcessDlgLayout(int dpi)
{
    return {QSize(X(227, dpi), Y(46, dpi)), Units(7, 7, 213, 13, dpi), Units(7, 25, 213, 14, dpi)};
}

CProcessDlg::CProcessDlg(CWnd* parent) : CDialog(parent) {}

CProcessDlg::~CProcessDlg() = default;

bool CProcessDlg::OnInitDialog()
{
    QWidget* form = GetWidget();
    const int dpi = PluginDpi();
    const SProcessDlgLayout layout = ProcessDlgLayout(dpi);
    form->setWindowTitle(QStringLiteral("执行进度"));
    form->setFont(plat::SongFontPixels(kBaseUnitY * dpi / kBaseDpi));
    form->setFixedSize(layout.client);
    auto* text = new QLabel(form);
    text->setGeometry(layout.text);
    AddControl(kTextId, text);
    auto* bar = new QProgressBar(form);
    bar->setGeometry(layout.bar);
    bar->setTextVisible(false);
    AddControl(kProgressId, bar);
    return true;
}

QProgressBar* CProcessDlg::Bar() const
{
    return qobject_cast<QProgressBar*>(GetDlgItem(kProgressId));
}

void CProcessDlg::SetRange(short lower, short upper)
{
    if (QProgressBar* bar = Bar())
        bar->setRange(lower, upper);
}

void CProcessDlg::SetProgress(const char* text, int position)
{
    if (QProgressBar* bar = Bar())
        bar->setValue(position);
    SetDlgItemText(kTextId, text != nullptr ? text : "");
}
