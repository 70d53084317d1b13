/*
 * Tests a version pair against 5.2 and answers the running-system question with a constant.
 */
#include "Services/Utility/SystemVersion.h"

BOOL IsXPOrLowerVersion(DWORD major, DWORD minor)
{
    return (major < 5 || (major == 5 && minor < 2)) ? TRUE : FALSE;
}

BOOL IsXPOrLowerSystem()
{
    return FALSE;
}
