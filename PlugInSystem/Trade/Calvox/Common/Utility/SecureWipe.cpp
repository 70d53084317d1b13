/*
 * Overwrites a buffer with zeros; null or empty input does nothing.
 */
#include "Common/Utility/SecureWipe.h"

#include <string.h>

void SecureWipe(void* data, std::size_t size)
{
    if (data != nullptr && size != 0)
        ::explicit_bzero(data, size);
}
