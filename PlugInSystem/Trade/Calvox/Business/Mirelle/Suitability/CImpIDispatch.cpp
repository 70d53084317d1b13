#include "Business/Mirelle/Suitability/CImpIDispatch.h"

namespace mirelle {

CImpIDispatch& PageScriptObject()
{
    // Pages may hold it as long as any control shows them: it outlives every control.
    static CImpIDispatch object;
    return object;
}

}  // namespace mirelle
