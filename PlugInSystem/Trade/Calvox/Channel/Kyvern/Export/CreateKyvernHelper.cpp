// The channel library's only export. Everything else of the library has hidden visibility.
#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"

#include <new>

extern "C" __attribute__((visibility("default"))) IKyvernHelper* CreateKyvernHelper()
{
    // No exception may leave the library: a failure is a null helper.
    try {
        return new (std::nothrow) CKyvernHelper(CKyvernLibrary::Instance());
    } catch (...) {
        return nullptr;
    }
}
