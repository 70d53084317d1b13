#include "Business/Corvana/Output/CExportFileWriter.h"

#include <filesystem>

CExportFileWriter::~CExportFileWriter()
{
    Abandon();
}

bool CExportFileWriter::Open(const std::string& path, const SExportSource& source, ExportKind kind)
{
    Abandon();
    m_file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (m_file == nullptr)
        return false;
    m_path = path;
    m_unfinished = true;
    m_source = &source;
    m_kind = kind;
    m_nextRow = 0;
    return Put(ExportHead(source, kind));
}

bool CExportFileWriter::WriteRows(int count)
{
    if (m_file == nullptr || m_source == nullptr)
        return false;
    const int to = std::min(m_nextRow + std::max(count, 0), m_source->rowCount);
    m_batch.clear();
    AppendExportRows(*m_source, m_kind, m_nextRow, to, m_batch);
    m_nextRow = to;
    return Put(m_batch);
}

bool CExportFileWriter::Close()
{
    if (m_file == nullptr)
        return false;
    // A full disk may show only when the buffered rest is flushed.
    const bool flushed = std::fflush(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_unfinished = !(flushed && closed);
    return !m_unfinished;
}

void CExportFileWriter::Abandon()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    if (!m_unfinished)
        return;
    m_unfinished = false;
    // Only a file of ours goes: a path naming a device stays whatever was written to it.
    std::error_code error;
    if (std::filesystem::is_regular_file(m_path, error))
        std::filesystem::remove(m_path, error);
}

bool CExportFileWriter::Put(const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
}
