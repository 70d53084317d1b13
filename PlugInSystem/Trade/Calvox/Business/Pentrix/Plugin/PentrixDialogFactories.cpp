#include "Business/Pentrix/Plugin/PentrixDialogFactories.h"

SPentrixDialogFactories BuiltInDialogFactories()
{
    // Neither the flash-order dialog nor the convertible-bond dialog is part of the plug-in
    // yet; their factories go here when they are.
    return {};
}
