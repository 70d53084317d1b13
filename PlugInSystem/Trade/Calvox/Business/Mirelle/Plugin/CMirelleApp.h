#pragma once

// The fund plug-in's application object. Its windows need no start-up of their own here (the
// platform's browser and rich-text controls are ready without one), so it is the shared
// application object as it is.
#include "Common/Controls/Plugin/CPluginApp.h"

class CMirelleApp final : public CPluginApp {};
