#pragma once

// Writes an export file a batch of rows at a time, so the caller can keep its window
// answering between batches. A quarter megabyte of the file at most is held in memory at once,
// the rest of it written; what is held when a batch ends goes with the next, or at Close. The
// rows go to a temporary file beside the target, which replaces the target only once the export
// is complete: a cancelled or failed export leaves an existing file as it was. UI thread.
#include "Business/Corvana/Output/ExportFormat.h"
#include "Platform/CAtomicFile.h"

#include <string>

class CExportFileWriter {
public:
    CExportFileWriter() = default;
    ~CExportFileWriter();
    CExportFileWriter(const CExportFileWriter&) = delete;
    CExportFileWriter& operator=(const CExportFileWriter&) = delete;

    // Starts the file with the lines before the rows. The source must outlive the write. False
    // when the file cannot be opened (a read-only file is not). A symbolic link is written
    // through: the file it leads to is replaced.
    [[nodiscard]] bool Open(const std::string& path, const SExportSource& source, ExportKind kind);
    // Writes up to count more rows; false on a write error.
    [[nodiscard]] bool WriteRows(int count);
    // Puts the complete file in the target's place; false when the last bytes could not be
    // written (the target is then untouched).
    [[nodiscard]] bool Close();
    // Drops a file that was not written whole; the target stays as it was.
    void Abandon();

    [[nodiscard]] bool IsOpen() const { return m_file.IsOpen(); }
    [[nodiscard]] bool Done() const { return m_source == nullptr || m_nextRow >= m_source->rowCount; }
    [[nodiscard]] int NextRow() const { return m_nextRow; }
    [[nodiscard]] const std::string& Path() const { return m_path; }
    // Which file and why, after a step failed.
    [[nodiscard]] plat::SWriteFailure Failure() const { return {m_path, m_file.ErrorCode(), {}}; }

private:
    // Writes the batch's whole pieces and keeps the rest.
    [[nodiscard]] bool PutWholePieces();

    plat::CAtomicFile m_file;
    std::string m_path;
    const SExportSource* m_source = nullptr;
    ExportKind m_kind = ExportKind::Text;
    int m_nextRow = 0;
    std::string m_batch;
};
