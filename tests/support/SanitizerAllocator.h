#pragma once

// CALVOX_SANITIZER_ALLOCATOR is defined when a sanitizer's allocator stands in for malloc (the
// builds of scripts/test.sh --sanitize and --tsan): it keeps its own books, so mallinfo tells
// nothing, and it brings its own operator new, which a test cannot always replace. Its
// interface (<sanitizer/allocator_interface.h>) answers instead.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CALVOX_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CALVOX_SANITIZER_ALLOCATOR 1
#endif
