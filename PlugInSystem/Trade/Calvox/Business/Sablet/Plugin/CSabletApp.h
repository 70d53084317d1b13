#pragma once

// The query plug-in's application object. Its web views host the platform's browser control,
// which needs no start-up of its own here, so it is the shared application object as it is.
#include "Common/Controls/Plugin/CPluginApp.h"

class CSabletApp final : public CPluginApp {};
