/*
 * Builds the list on lookups that the pane itself owns, and hands the pane out only once the list
 * has a window.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparedBuyPane.h"

namespace {

SPreparedListParts WithLookups(SPreparedListParts parts, const IBuyItemLookups& lookups)
{
    parts.lookups = &lookups;
    return parts;
}

}  // namespace

// m_lookups is declared before m_list, so it is built first and the list can be given its address.
CPreparedBuyPane::CPreparedBuyPane(const CRichesDataManagerEx& data, const CTradeCalendar& calendar,
                                   SPreparedListParts parts)
    : m_lookups(data, calendar), m_list(WithLookups(parts, m_lookups))
{
}

CPreparedBuyPane::~CPreparedBuyPane()
{
    // The window goes first, while the lookups the list points to still exist.
    if (m_list.GetSafeHwnd() != kNullHwnd)
        m_list.DestroyWindow();
}

std::unique_ptr<CPreparedBuyPane> CPreparedBuyPane::Make(CWnd* managerDialog, const CRichesDataManagerEx& data,
                                                         const CTradeCalendar& calendar, SPreparedListParts parts)
{
    std::unique_ptr<CPreparedBuyPane> pane(new CPreparedBuyPane(data, calendar, parts));
    if (!pane->m_list.Create(managerDialog))
        return nullptr;
    return pane;
}
