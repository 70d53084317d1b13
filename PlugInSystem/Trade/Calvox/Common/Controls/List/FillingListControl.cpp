/*
 * Builds one list inside a window's widget, lays it out edge to edge and wires its events to the
 * caller's functions.
 */
#include "Common/Controls/List/FillingListControl.h"

#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QVBoxLayout>
#include <QWidget>

CMgListCtrlBase* MakeFillingListControl(CWidgetWnd& window, int id, const char* objectName, QAbstractItemModel* model,
                                        std::function<void(const QPoint&)> onContextMenu,
                                        std::function<void(int row)> onDoubleClick)
{
    QWidget* surface = window.GetWidget();
    auto* list = new CMgListCtrlBase(surface);
    list->setObjectName(objectName);
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    window.AddControl(id, list);
    list->SubclassDlgItem(id, &window);
    list->SetMultiSelect(false);
    list->SetModel(model);
    // Qt emits customContextMenuRequested only under this policy.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // With surface as the context object, Qt drops both connections when the widget is destroyed,
    // so the callbacks are not called after that.
    QObject::connect(list, &QWidget::customContextMenuRequested, surface, std::move(onContextMenu));
    // The column is dropped. onDoubleClick must hold a function, since calling an empty
    // std::function throws.
    QObject::connect(list, &CMgListCtrlBase::RowDoubleClicked, surface,
                     [onDoubleClick = std::move(onDoubleClick)](int row, int) { onDoubleClick(row); });
    return list;
}
