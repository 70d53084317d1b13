/*
 * Joins file name and strerror text into what(), keeping both inputs.
 */
#include "Services/Utility/CFileException.h"

#include <cstring>

CFileException::CFileException(int osError, const std::string& fileName)
    : std::runtime_error(fileName + ": " + std::strerror(osError)), m_osError(osError), m_fileName(fileName)
{
}
