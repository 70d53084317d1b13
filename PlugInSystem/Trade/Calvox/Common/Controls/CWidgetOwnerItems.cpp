#include "Common/Controls/CWidgetOwnerItems.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QComboBox>

bool CWidgetOwnerItems::GetComboSelectionData(int id, std::intptr_t& data) const
{
    const auto* combo = m_window != nullptr ? qobject_cast<const QComboBox*>(m_window->GetDlgItem(id)) : nullptr;
    if (combo == nullptr || combo->currentIndex() < 0)
        return false;
    // An entry added without data reads as 0, as an item's data does until it is set.
    data = static_cast<std::intptr_t>(combo->itemData(combo->currentIndex()).toLongLong());
    return true;
}

std::string CWidgetOwnerItems::GetItemText(int id) const
{
    return m_window != nullptr ? m_window->GetDlgItemText(id) : std::string();
}
