#pragma once

// Puts the sell tab's two lists into the manager dialog: the submitted sell grid above, the
// prepared sell list below, each made when the dialog makes its panes. UI thread.
#include "Business/Pentrix/ConditionalOrder/Windows/CSellPolicyWnd.h"

#include <functional>

class COrderManagerDlg;

// parts is asked when the panes are made (the store and data manager exist by then). A slot
// that already has a maker is left as it is.
void InstallSellPaneMakers(COrderManagerDlg& dialog, std::function<SPreparedListParts()> parts,
                           SSubmittedSellSeams seams);
