/*
 * Builds the about box's label and OK button in code when the dialog is initialised.
 */
#include "Host/CAboutDialog.h"

#include "Platform/Widgets/Fonts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

CAboutDialog::CAboutDialog(CWnd* parent, std::string appName) : CDialog(parent), m_appName(std::move(appName)) {}

bool CAboutDialog::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("关于"));
    widget->setFont(plat::SongFont(9));
    // With widget as parent, the layout is installed on it, and Qt deletes the layout, label and
    // button together with it.
    auto* layout = new QVBoxLayout(widget);
    auto* title = new QLabel(QString::fromStdString(m_appName), widget);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    layout->addWidget(title);
    layout->addWidget(ok);
    AddControl(kTitleLabelId, title);
    AddControl(IDOK, ok);
    return true;
}
