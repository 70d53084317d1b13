#pragma once

// The "输出" dialog: writes what a list shows to a text or CSV file and opens it, or shows a
// print preview, or prints. Long lists are written a batch of rows at a time under a progress
// bar, so the window keeps answering; Cancel stops the write and removes the partial file.
// In preview and print modes the dialog hides itself and ends (IDCANCEL) when the preview or
// the print has finished. UI thread.
#include "Business/Corvana/Output/ExportFormat.h"
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <memory>
#include <string>

class CMgListCtrlBase;
class QPrinter;
class QPrintPreviewDialog;

// What the dialog hands to the desktop; tests replace both.
struct SExportHooks {
    // Opens a written file with the program the desktop associates with it.
    std::function<void(const std::string& path)> openFile;
    // Lets the user choose and set up the printer; false: cancelled.
    std::function<bool(QPrinter& printer)> choosePrinter;
    // The folder the file names start in: the user's documents folder.
    std::function<std::string()> documentsFolder;
};

class COutPutDataDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 7021;
    static constexpr int kTextModeId = 7012;
    static constexpr int kCsvModeId = 7013;
    static constexpr int kPreviewModeId = 7014;
    static constexpr int kPrintModeId = 7015;
    static constexpr int kTextBrowseId = 7016;
    static constexpr int kCsvBrowseId = 7017;
    static constexpr int kTextPathId = 7019;
    static constexpr int kCsvPathId = 7020;
    static constexpr int kPortraitId = 7021;
    static constexpr int kLandscapeId = 7022;
    static constexpr int kProgressId = 7100;  // the write's progress, shown for long lists
    // Rows written between two turns of the event loop.
    static constexpr int kRowsPerStep = 2000;

    COutPutDataDlg(CWnd* parent, int dpi, SExportHooks hooks = {});
    ~COutPutDataDlg() override;

    // Before DoModal: the data through a callback, or a list control's header and rows.
    void SetExportData(const std::string& name, int rows, int columns, void* context,
                       std::string (*cellText)(void* context, int row, int column));
    void SetExportListCtrl(const std::string& name, const CMgListCtrlBase* list, int extra);

    [[nodiscard]] const SExportSource& Source() const { return m_source; }
    // The preview while it is shown, else null.
    [[nodiscard]] QPrintPreviewDialog* Preview() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    struct Controls;

    void EnableByMode();
    [[nodiscard]] int Mode() const;
    void Browse(int pathId, const char* suffix, const char* filter);
    void StartWrite(const std::string& path, ExportKind kind);
    void WriteStep();
    void FinishWrite(bool ok);
    void AbandonWrite();
    // The box of a failed export: its words, the file and the reason.
    void TellFailure(const char* what);
    void StartPrint(bool direct);
    void EndPrint();

    int m_dpi;
    SExportHooks m_hooks;
    std::string m_name;
    SExportSource m_source;
    std::unique_ptr<Controls> m_controls;
};
