// The new-issue plug-in's windows (single, Beijing and batch subscription, the quota, allotment-
// number, winning-lot and payment queries, the payment order), opened as the central plug-in opens
// them and answered from the script (FuzzPluginWindows.h): the request parts' answer routines,
// pages and quotes included, the rules over the answer tables and the lists' cells.
//
// Input: as FuzzPluginWindows.h has it.
#include "Business/Dravik/Plugin/CDravikObject.h"
#include "FuzzPluginWindows.h"

CALVOX_FUZZ_PLUGIN_WINDOWS(CDravikObject)
