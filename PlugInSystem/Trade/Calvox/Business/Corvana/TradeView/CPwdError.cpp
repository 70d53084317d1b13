/*
 * Builds the box's widgets by hand from a template's dialog units, then registers them under their
 * control ids, the two buttons as IDOK and IDCANCEL.
 */
#include "Business/Corvana/TradeView/CPwdError.h"

#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DialogWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

bool CPwdError::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("提示"));
    // The font comes first because the base units are taken from it, and each size and position
    // below is mapped through those units.
    QFont font = DialogTemplateFont(m_dpi);
    font.setPointSize(9);
    widget->setFont(font);
    const SDialogBaseUnits base = DialogBaseUnits(font);
    widget->setFixedSize(MapDialogSize(QSize(187, 98), base));
    auto* icon = new QLabel(widget);
    const QRect iconRect = MapDialogRect(QRect(26, 31, 21, 21), base);
    icon->setGeometry(iconRect);
    // Horizontal and vertical units scale differently, so the mapped square may come out oblong;
    // the shorter side keeps the picture square and inside the label.
    icon->setPixmap(IconPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion),
                               std::min(iconRect.width(), iconRect.height())));
    auto* text = new QLabel(QString::fromUtf8("密码错误，请重新输入！"), widget);
    // The template measured the text in its own font; this one may draw it a little wider.
    text->setGeometry(MapDialogRect(QRect(65, 38, 89, 8), base).adjusted(0, 0, 40, 4));
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    ok->setGeometry(MapDialogRect(QRect(68, 77, 50, 14), base));
    ok->setDefault(true);
    // The hidden "Cancel" lets Esc close the box.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), widget);
    cancel->hide();
    AddControl(kIconId, icon);
    AddControl(kTextId, text);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    ok->setFocus();
    return true;
}
