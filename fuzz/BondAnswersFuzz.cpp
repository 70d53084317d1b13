// The bond plug-in's windows (bond trading, pledges, repos, convertible-bond subscription and its
// batch, the bond query lists), opened as the central plug-in opens them and answered from the
// script (FuzzPluginWindows.h): the request parts' answer routines, pages and quotes included, the
// rules over the answer tables and the lists' cells.
//
// Input: as FuzzPluginWindows.h has it.
#include "Business/Lumeno/Plugin/CLumenoObject.h"
#include "FuzzPluginWindows.h"

CALVOX_FUZZ_PLUGIN_WINDOWS(CLumenoObject)
