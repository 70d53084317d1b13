#pragma once

// The editors both sell lists open: the sell editor for a stock group and the buy-group dialog
// for a reverse-repo group, each through the list's seams when they hold one; and the save-as
// both lists offer. UI thread.
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Platform/Win32Types.h"

#include <functional>

class CWnd;
class SPolicyGroup;

struct SSellListSeams {
    // The stock-type choice: 0 stocks, 1 reverse repos, -1 cancelled. Empty: stocks.
    std::function<int(CWnd* parent)> chooseStockType;
    // Runs the sell editor modally over the copy; its result (IDOK when it stored or submitted).
    // Empty: the editor itself without a data source.
    std::function<int(SPolicyGroup& copy, int mode, int step, CWnd* parent, BYTE saveAs)> runSellEditor;
    // Runs the buy-group dialog over a reverse-repo copy; IDOK when it ended so.
    std::function<int(SPolicyGroup& copy, int mode, CWnd* parent, bool allPeriods)> runRepoEditor;
};

// The editor's result (IDOK when it stored or submitted).
int RunSellGroupEditor(const SSellListSeams& seams, SPolicyGroup& copy, int mode, int step, CWnd* parent, BYTE saveAs);
// The buy-group dialog over a reverse-repo copy, set up as a list's (its lookups, settings and
// saving into the parts' store); its result.
int RunRepoGroupEditor(const SSellListSeams& seams, const SPreparedListParts& parts, SPolicyGroup& copy, int mode,
                       CWnd* parent, bool allPeriods);

// 另存: a copy of the group edited as a new group. A stock group is copied only when it holds one
// order; a stock group with a condition the server no longer takes is copied only after the user
// agrees, when askOnWarning. True when a stock copy was stored: the filter then shows its period
// (and today's groups when it is dated from today on), and the caller reloads.
bool SaveSellGroupAs(const SPolicyGroup* group, const SPreparedListParts& parts, const SSellListSeams& seams,
                     CWnd* parent, bool askOnWarning);
