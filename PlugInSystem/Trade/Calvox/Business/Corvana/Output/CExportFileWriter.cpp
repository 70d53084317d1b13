#include "Business/Corvana/Output/CExportFileWriter.h"

#include <algorithm>

namespace {

// The file is written in pieces of this size, each at a multiple of it in the file, the head with
// the first rows: the system then keeps the file's pages in large blocks, as for a file written
// in one call, where small pieces at odd places are kept a page at a time (milliseconds more to
// write, flush and replace a file of a few megabytes). The buffer holds one piece and a row, is
// made once per file and stays in the processor's cache.
constexpr std::size_t kWriteBytes = 256 * 1024;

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
    m_batch.clear();
    m_batch.reserve(kWriteBytes + kWriteBytes / 4);
    m_batch += ExportHead(source, kind);
    return true;
}

bool CExportFileWriter::WriteRows(int count)
{
    if (!m_file.IsOpen() || m_source == nullptr)
        return false;
    const int to = std::min(m_nextRow + std::max(count, 0), m_source->rowCount);
    while (m_nextRow < to) {
        AppendExportRows(*m_source, m_kind, m_nextRow, m_nextRow + 1, m_batch);
        ++m_nextRow;
        if (m_batch.size() >= kWriteBytes && !PutWholePieces())
            return false;
    }
    return true;
}

bool CExportFileWriter::Close()
{
    return m_file.IsOpen() && m_file.Write(m_batch) && m_file.Commit();
}

void CExportFileWriter::Abandon()
{
    m_file.Abandon();
}

bool CExportFileWriter::PutWholePieces()
{
    const std::string_view batch = m_batch;
    std::size_t done = 0;
    for (; batch.size() - done >= kWriteBytes; done += kWriteBytes)
        if (!m_file.Write(batch.substr(done, kWriteBytes)))
            return false;
    m_batch.erase(0, done);
    return true;
}
