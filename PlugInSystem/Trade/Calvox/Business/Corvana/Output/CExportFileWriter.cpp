#include "Business/Corvana/Output/CExportFileWriter.h"

#include <algorithm>

CExportFileWriter::~CExportFileWriter()
{
    Abandon();
}

bool CExportFileWriter::Open(const std::string& path, const SExportSource& source, ExportKind kind)
{
    Abandon();
    m_path = path;
    // The investor named the file: a link of that name is written through to its file.
    if (!m_file.Open(path, {.followLinks = true}))
        return false;
    m_source = &source;
    m_kind = kind;
    m_nextRow = 0;
    return Put(ExportHead(source, kind));
}

bool CExportFileWriter::WriteRows(int count)
{
    if (!m_file.IsOpen() || m_source == nullptr)
        return false;
    const int to = std::min(m_nextRow + std::max(count, 0), m_source->rowCount);
    m_batch.clear();
    AppendExportRows(*m_source, m_kind, m_nextRow, to, m_batch);
    m_nextRow = to;
    return Put(m_batch);
}

bool CExportFileWriter::Close()
{
    return m_file.IsOpen() && m_file.Commit();
}

void CExportFileWriter::Abandon()
{
    m_file.Abandon();
}

bool CExportFileWriter::Put(const std::string& bytes)
{
    return m_file.Write(bytes);
}
