#pragma once

// A file with 64-bit positions whose operations throw CFileException on failure, and whose
// Close never throws (so it can run on every path out, destructors included). Flags are
// FileOpenFlags.
#include "Platform/Win32Types.h"

#include <string>

class CSafeCloseFile {
public:
    CSafeCloseFile() = default;
    // Closes the file when Open opened it.
    virtual ~CSafeCloseFile();
    CSafeCloseFile(const CSafeCloseFile&) = delete;
    CSafeCloseFile& operator=(const CSafeCloseFile&) = delete;

    // FALSE (and *osError when given) instead of an exception; the file name is kept.
    [[nodiscard]] BOOL Open(const char* name, UINT flags, int* osError = nullptr);
    // Bytes read, fewer at the end of the file. Throws on failure.
    [[nodiscard]] UINT Read(void* buffer, UINT count);
    // Writes everything or throws.
    void Write(const void* buffer, UINT count);
    void Flush();
    // Closes; a failure of the system's close is dropped. The file name is forgotten.
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }

    [[nodiscard]] const std::string& GetFilePath() const { return m_fileName; }
    // Stores the text as the file name and nothing else.
    void SetFilePath(const char* path);

    [[nodiscard]] ULONGLONG GetPosition64();
    // Moves by the 64-bit offset high:low from 0 start, 1 current, 2 end; the new position.
    ULONGLONG Seek64(LONG low, LONG high, UINT from);
    ULONGLONG SeekToEnd64();
    // The file ends at high:low; the position is left there.
    void SetLength64(DWORD low, LONG high);
    [[nodiscard]] ULONGLONG GetLength64();
    // Byte-range locks on this handle, refused at once when another handle holds an
    // overlapping one. A writable handle takes an exclusive lock, a read-only one a shared lock.
    void LockRange64(DWORD posLow, DWORD posHigh, DWORD countLow, DWORD countHigh);
    void UnlockRange64(DWORD posLow, DWORD posHigh, DWORD countLow, DWORD countHigh);

private:
    [[noreturn]] void ThrowLastError() const;
    void ChangeLock(short kind, DWORD posLow, DWORD posHigh, DWORD countLow, DWORD countHigh);

    int m_fd = -1;
    bool m_closeOnDelete = false;
    std::string m_fileName;
};
