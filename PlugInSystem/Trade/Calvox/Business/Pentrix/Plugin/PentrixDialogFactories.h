#pragma once

// How the plug-in object makes the dialogs flash commands open. A dialog this build does not
// have is a null factory; its command then reports that the window could not be made.
#include "Business/Pentrix/Shared/IOrderCommandDialog.h"
#include "Business/Pentrix/Shared/OrderCommandRecords.h"

#include <functional>
#include <memory>

class CWnd;

// UI thread. The dialog copies the record; parent is the host's main window (null without one).
using FlashOrderDialogFactory =
    std::function<std::unique_ptr<IOrderCommandDialog>(const SFlashOrderCommand& command, CWnd* parent)>;
using ConvertibleBondDialogFactory =
    std::function<std::unique_ptr<IOrderCommandDialog>(const SConvertibleBondCommand& command, CWnd* parent)>;

struct SPentrixDialogFactories {
    FlashOrderDialogFactory flashOrder;
    ConvertibleBondDialogFactory convertibleBond;
};

// The dialogs of this build.
[[nodiscard]] SPentrixDialogFactories BuiltInDialogFactories();
