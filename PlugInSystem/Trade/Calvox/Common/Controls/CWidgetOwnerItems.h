#pragma once

// The request part's view of a widget window's controls (see IReqDataOwnerItems): the
// shareholder combo's selected item data and a field's text, by control id. The window owns
// both this and its request part. UI thread.
#include "Common/ReqData/IReqDataOwnerItems.h"

class CWidgetWnd;

class CWidgetOwnerItems final : public IReqDataOwnerItems {
public:
    explicit CWidgetOwnerItems(const CWidgetWnd* window) : m_window(window) {}

    [[nodiscard]] bool GetComboSelectionData(int id, std::intptr_t& data) const override;
    [[nodiscard]] std::string GetItemText(int id) const override;

private:
    const CWidgetWnd* m_window;
};
