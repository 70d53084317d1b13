#pragma once

// The bank plug-in's application object: the shared one as it is, since the plug-in needs no
// start-up of its own.
#include "Common/Controls/Plugin/CPluginApp.h"

class COstaviApp final : public CPluginApp {};
