#pragma once

// The spin arrows live with the shared controls; the order views include them from here.
#include "Common/Controls/COrderSpin.h"
