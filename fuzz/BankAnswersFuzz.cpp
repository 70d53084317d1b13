// The bank plug-in's windows (the transfer and balance forms with their bank lists and password
// rules, the transfer records), opened as the central plug-in opens them and answered from the
// script (FuzzPluginWindows.h): the request parts' answer routines, pages and quotes included, the
// rules over the answer tables and the lists' cells.
//
// Input: as FuzzPluginWindows.h has it.
#include "Business/Ostavi/Plugin/COstaviObject.h"
#include "FuzzPluginWindows.h"

CALVOX_FUZZ_PLUGIN_WINDOWS(COstaviObject)
