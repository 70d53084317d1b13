#include "Business/Corvana/Output/CExportFileWriter.h"

#include <algorithm>

namespace {

// The rows go to the file a few dozen kilobytes at a time: the buffer stays in the processor's
// cache and keeps its size, where a whole batch would be fresh memory grown step by step.
constexpr std::size_t kWriteBytes = 64 * 1024;

}  // namespace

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
    while (m_nextRow < to) {
        AppendExportRows(*m_source, m_kind, m_nextRow, m_nextRow + 1, m_batch);
        ++m_nextRow;
        if (m_batch.size() >= kWriteBytes || m_nextRow == to) {
            if (!Put(m_batch))
                return false;
            m_batch.clear();
        }
    }
    return true;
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
