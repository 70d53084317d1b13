#pragma once

// The list control of a window that is nothing but its list (the holdings lists beside the order
// forms): it fills the window, is registered under its id, selects one row, shows the window's
// model and hands the window its pop-up menu requests and double clicks. UI thread.
#include <functional>

class CMgListCtrlBase;
class CWidgetWnd;
class QAbstractItemModel;
class QPoint;

// The list, owned by the window's widget.
CMgListCtrlBase* MakeFillingListControl(CWidgetWnd& window, int id, const char* objectName, QAbstractItemModel* model,
                                        std::function<void(const QPoint&)> onContextMenu,
                                        std::function<void(int row)> onDoubleClick);
