#pragma once

// A failed file operation of CSafeCloseFile: the system error (errno) and the file's name.
#include <stdexcept>
#include <string>

class CFileException : public std::runtime_error {
public:
    CFileException(int osError, const std::string& fileName);

    [[nodiscard]] int OsError() const { return m_osError; }
    [[nodiscard]] const std::string& FileName() const { return m_fileName; }

private:
    int m_osError;
    std::string m_fileName;
};
