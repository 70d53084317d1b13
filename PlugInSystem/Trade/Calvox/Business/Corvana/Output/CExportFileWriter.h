#pragma once

// Writes an export file a batch of rows at a time, so the caller can keep its window
// answering between batches. Only the current batch is held in memory. UI thread.
#include "Business/Corvana/Output/ExportFormat.h"

#include <cstdio>
#include <memory>
#include <string>

class CExportFileWriter {
public:
    CExportFileWriter() = default;
    ~CExportFileWriter();
    CExportFileWriter(const CExportFileWriter&) = delete;
    CExportFileWriter& operator=(const CExportFileWriter&) = delete;

    // Creates or truncates the file and writes the lines before the rows. The source must
    // outlive the write. False when the file cannot be opened or written.
    [[nodiscard]] bool Open(const std::string& path, const SExportSource& source, ExportKind kind);
    // Writes up to count more rows; false on a write error.
    [[nodiscard]] bool WriteRows(int count);
    // Flushes and closes; false when the last bytes could not be written.
    [[nodiscard]] bool Close();
    // Closes and removes a file that was not written whole (still open, or its close failed).
    void Abandon();

    [[nodiscard]] bool IsOpen() const { return m_file != nullptr; }
    [[nodiscard]] bool Done() const { return m_source == nullptr || m_nextRow >= m_source->rowCount; }
    [[nodiscard]] int NextRow() const { return m_nextRow; }
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    [[nodiscard]] bool Put(const std::string& bytes);

    std::FILE* m_file = nullptr;
    bool m_unfinished = false;
    std::string m_path;
    const SExportSource* m_source = nullptr;
    ExportKind m_kind = ExportKind::Text;
    int m_nextRow = 0;
    std::string m_batch;
};
