#pragma once

// Wipes key material and passwords so that a freed buffer does not keep them; the compiler
// may not drop it as a dead store.
#include <cstddef>

void SecureWipe(void* data, std::size_t size);
