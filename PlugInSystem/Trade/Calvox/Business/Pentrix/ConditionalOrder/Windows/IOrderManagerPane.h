#pragma once

// One of the four lists the manager dialog shows (submitted and prepared groups of either
// direction). The lists come with their own windows; the dialog places them, shows the pair of
// the current tab and passes on what concerns them. UI thread.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <string>

class CWnd;

class IOrderManagerPane {
public:
    virtual ~IOrderManagerPane() = default;

    // The pane's window, a child of the manager dialog.
    [[nodiscard]] virtual CWnd* Window() = 0;
    // Empties the rows and forgets the server data the pane's own client holds.
    virtual void ClearList() = 0;
    // Fills the rows again from the group store with the manager's filters.
    virtual void Reload() = 0;
    [[nodiscard]] virtual int RowCount() const = 0;
    virtual void LocateGroup(DWORD tradeDate, std::int32_t groupId) = 0;
    // Enables the pane's one-key buttons by what the manager answers now about the rows of all
    // four lists.
    virtual void UpdateOneKeyButtons() = 0;
    // Submitted lists: deletes the submitted copy of a prepared group.
    virtual void DeleteOnline(DWORD, std::int32_t) {}
    // The prepared sell list: starts a new sell group for the code.
    virtual void OpenSellGroupForCode(const std::string&) {}
};

// The dialog's four pane slots, in the order they are made.
enum class EOrderManagerPane : int { SubmittedBuy = 0, SubmittedSell = 1, PreparedBuy = 2, PreparedSell = 3 };
inline constexpr int kOrderManagerPaneCount = 4;
