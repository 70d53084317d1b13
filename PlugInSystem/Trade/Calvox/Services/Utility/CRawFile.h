#pragma once

// A file handle wrapper that never throws: every failure is its result. Flags are
// FileOpenFlags.
#include "Platform/Win32Types.h"

class CRawFile {
public:
    CRawFile() = default;
    ~CRawFile();
    CRawFile(const CRawFile&) = delete;
    CRawFile& operator=(const CRawFile&) = delete;

    // Fails when name is null, the wrapper is already open (the open file stays), or the
    // system refuses.
    [[nodiscard]] BOOL Open(const char* name, UINT flags);
    // Moves the position by the 64-bit offset high:low from 0 start, 1 current, 2 end.
    [[nodiscard]] BOOL Seek(LONG low, LONG high, DWORD from);
    // The 64-bit size; *size is 0 when it cannot be taken.
    [[nodiscard]] BOOL GetSize(ULONGLONG* size) const;
    // Bytes read (fewer at the end of the file); 0 when closed, for count 0, or on failure.
    [[nodiscard]] DWORD Read(void* buffer, DWORD count);
    // Bytes written; 0 when closed, for count 0, or on failure.
    [[nodiscard]] DWORD Write(const void* buffer, DWORD count);
    // Closes and marks the wrapper closed; on a closed wrapper nothing happens (TRUE).
    BOOL Close();

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
