#pragma once

// What the request part of a window reads of its owner's controls: the maximum-quantity
// request takes the shareholder combo's selection and the price field. The controls are
// widgets, which this library does not see; Common/Controls/CWidgetOwnerItems reads them
// from a widget window. UI thread.
#include <cstdint>
#include <string>

class IReqDataOwnerItems {
public:
    // The item data of the combo's selected entry; false without such a control or selection.
    [[nodiscard]] virtual bool GetComboSelectionData(int id, std::intptr_t& data) const = 0;
    // The control's text; empty without such a control.
    [[nodiscard]] virtual std::string GetItemText(int id) const = 0;

protected:
    ~IReqDataOwnerItems() = default;
};
