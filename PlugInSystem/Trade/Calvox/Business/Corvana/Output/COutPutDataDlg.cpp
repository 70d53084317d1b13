/*
 * Exports a table to a text or CSV file, previews it or prints it, all from one dialog.
 * SetExportData or SetExportListCtrl fills m_source, which reads the cells through a callback, so
 * the list or context behind it must stay alive until the export ends. OnOK chooses the path by
 * Mode(): a file goes through StartWrite, WriteStep and FinishWrite, with the event loop running
 * between steps, and a print goes through StartPrint and EndPrint. Both keep their state in
 * Controls, where an open writer or a held printer stops OnOK from starting a second job.
 */
#include "Business/Corvana/Output/COutPutDataDlg.h"

#include "Business/Corvana/Output/CExportFileWriter.h"
#include "Business/Corvana/Output/ExportPages.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Utility/SaveFailure.h"

#include "Platform/Presenter.h"
#include <QAbstractItemModel>

#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

void OpenWithDesktop(const std::string& path)
{
    // A failed open is not reported: the file is written, the user can open it by hand.
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool ChooseWithPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

std::string DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

// The folder the proposed file names lie in. A new account often has no documents folder yet;
// it is made, and where it cannot be, the home folder serves, so the proposed name can be
// written as it stands.
std::string WritableFolder(const std::string& wanted)
{
    // mkpath also returns true for a folder that already exists, so one call covers both cases.
    if (!wanted.empty() && QDir().mkpath(QString::fromStdString(wanted)))
        return wanted;
    return QDir::homePath().toStdString();
}

// The preview's first size: most of the screen it opens on. Maximising alone does nothing
// where no window manager runs, and the dialog's own size shows a sliver of a page.
QRect PreviewArea(const QWidget* over)
{
    const QScreen* screen =
        over != nullptr && over->screen() != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // An available area of 1920 × 1040 gives a window of 1728 × 936, centred on the screen.
    const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
    return QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

}  // namespace

// The dialog's widgets and the state of the running job. The widgets are children of the dialog's
// own widget, which deletes them; the pointers here do not own them.
struct COutPutDataDlg::Controls {
    QRadioButton* modes[4] = {};
    QLineEdit* textPath = nullptr;
    QLineEdit* csvPath = nullptr;
    QRadioButton* portrait = nullptr;
    QRadioButton* landscape = nullptr;
    QProgressBar* progress = nullptr;
    // The write under way.
    CExportFileWriter writer;
    // The print or preview under way.
    std::unique_ptr<QPrinter> printer;
    // Owned by hand: ReleasePreview or the dialog's destructor deletes it.
    QPrintPreviewDialog* preview = nullptr;
    // Holds a pointer to m_source and is read each time the preview asks for its pages, so it must
    // stay unchanged while a preview is open.
    SExportPages pages;
};

namespace {

// Lets the preview go once the event loop comes back to it. Until then it may still lay out or
// paint its pages, which reads the printer it was made with: the printer goes with the preview,
// never before it.
constexpr auto ReleasePreview = [](auto& controls) {
    // Cleared first, so a second call finds null and returns.
    QPrintPreviewDialog* preview = std::exchange(controls.preview, nullptr);
    if (preview == nullptr)
        return;
    // Cuts the paintRequested and finished handlers, which capture the dialog. It must come before
    // the connection to destroyed below, or it would cut that one as well.
    preview->disconnect();
    // release() passes ownership to the destroyed handler, so the reset in EndPrint cannot delete
    // the printer while the preview still exists.
    if (QPrinter* printer = controls.printer.release())
        QObject::connect(preview, &QObject::destroyed, [printer] { delete printer; });
    preview->deleteLater();
};

}  // namespace

COutPutDataDlg::COutPutDataDlg(CWnd* parent, int dpi, SExportHooks hooks)
    : CDialog(parent), m_dpi(dpi > 0 ? dpi : 96), m_hooks(std::move(hooks)), m_controls(std::make_unique<Controls>())
{
    // Each of these three hooks gets a desktop default when left empty, so the places that call
    // them need no check.
    if (!m_hooks.openFile)
        m_hooks.openFile = OpenWithDesktop;
    if (!m_hooks.choosePrinter)
        m_hooks.choosePrinter = ChooseWithPrintDialog;
    if (!m_hooks.documentsFolder)
        m_hooks.documentsFolder = DocumentsFolder;
}

COutPutDataDlg::~COutPutDataDlg()
{
    AbandonWrite();
    // Null once OnDestroy has run. Otherwise the preview goes here, while Controls still holds the
    // printer it was made with.
    delete m_controls->preview;
}

// Takes a table behind a plain function and a context pointer. The context is not owned and is
// handed back on each cell read, so it must outlive the export. Negative counts become 0.
void COutPutDataDlg::SetExportData(const std::string& name, int rows, int columns, void* context,
                                   std::string (*cellText)(void* context, int row, int column))
{
    m_name = name;
    m_source = SExportSource{};
    m_source.rowCount = std::max(rows, 0);
    m_source.columnCount = std::max(columns, 0);
    if (cellText != nullptr)
        m_source.cell = [cellText, context](int row, int col) { return cellText(context, row, col); };
}

// Counts and titles are copied now, but cells are read from the list during the export, so the
// list must outlive it and keep its rows and columns meanwhile.
void COutPutDataDlg::SetExportListCtrl(const std::string& name, const CMgListCtrlBase* list, int)
{
    m_name = name;
    m_source = SExportSource{};
    m_source.hasTitles = true;
    if (list == nullptr)
        return;
    m_source.rowCount = list->GetItemCount();
    m_source.columnCount = list->GetColumnCount();
    for (int col = 0; col < m_source.columnCount; ++col)
        m_source.titles.push_back(list->GetColumn(col).title);
    // Rows as the list shows them, sorted or not.
    m_source.cell = [list](int row, int col) { return list->GetItemText(list->RowAt(row), col); };
}

QPrintPreviewDialog* COutPutDataDlg::Preview() const
{
    return m_controls->preview;
}

bool COutPutDataDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    Controls& c = *m_controls;
    widget->setWindowTitle(QString::fromUtf8("输出"));
    widget->setFont(DialogTemplateFont(m_dpi));

    auto* modeGroup = new QButtonGroup(widget);
    const char* modeTexts[] = {"输出到文本", "输出到EXCEL表格", "打印预览", "输出到打印机"};
    for (int i = 0; i < 4; ++i) {
        c.modes[i] = new QRadioButton(QString::fromUtf8(modeTexts[i]), widget);
        modeGroup->addButton(c.modes[i], i);
        // Button i gets the id kTextModeId + i, so those ids must stay consecutive and in the
        // order that OnOK's switch expects.
        AddControl(kTextModeId + i, c.modes[i]);
        OnClicked(kTextModeId + i, [this] { EnableByMode(); });
    }
    c.modes[0]->setChecked(true);
    c.textPath = new QLineEdit(widget);
    c.csvPath = new QLineEdit(widget);
    AddControl(kTextPathId, c.textPath);
    AddControl(kCsvPathId, c.csvPath);
    auto* textBrowse = new QPushButton(QString::fromUtf8("浏览..."), widget);
    auto* csvBrowse = new QPushButton(QString::fromUtf8("浏览..."), widget);
    AddControl(kTextBrowseId, textBrowse);
    AddControl(kCsvBrowseId, csvBrowse);
    OnClicked(kTextBrowseId, [this] { Browse(kTextPathId, "txt", "文本文件(*.txt)"); });
    OnClicked(kCsvBrowseId, [this] { Browse(kCsvPathId, "csv", "EXEL电子表格(*.csv)"); });

    // A group of their own: radio buttons under one parent otherwise exclude each other, and the
    // orientation has to be chosen independently of the mode.
    auto* orientationGroup = new QButtonGroup(widget);
    c.portrait = new QRadioButton(QString::fromUtf8("纵向"), widget);
    c.landscape = new QRadioButton(QString::fromUtf8("横向"), widget);
    orientationGroup->addButton(c.portrait);
    orientationGroup->addButton(c.landscape);
    c.portrait->setChecked(true);
    AddControl(kPortraitId, c.portrait);
    AddControl(kLandscapeId, c.landscape);

    c.progress = new QProgressBar(widget);
    c.progress->setVisible(false);
    AddControl(kProgressId, c.progress);

    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    auto* grid = new QGridLayout;
    grid->addWidget(c.modes[0], 0, 0);
    grid->addWidget(c.textPath, 0, 1);
    grid->addWidget(textBrowse, 0, 2);
    grid->addWidget(c.modes[1], 1, 0);
    grid->addWidget(c.csvPath, 1, 1);
    grid->addWidget(csvBrowse, 1, 2);
    grid->addWidget(c.modes[2], 2, 0);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(c.portrait);
    orientation->addWidget(c.landscape);
    orientation->addStretch();
    grid->addLayout(orientation, 2, 1);
    grid->addWidget(c.modes[3], 3, 0);
    grid->setColumnMinimumWidth(1, widget->fontMetrics().averageCharWidth() * 40);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(widget);
    column->addLayout(grid);
    column->addWidget(c.progress);
    column->addLayout(buttons);

    const std::string folder = WritableFolder(m_hooks.documentsFolder());
    // Read once, so both proposed names carry the same day even when midnight passes in between.
    const QDate today = QDate::currentDate();
    c.textPath->setText(QString::fromStdString(DefaultExportPath(folder, today, m_name, ".txt")));
    c.csvPath->setText(QString::fromStdString(DefaultExportPath(folder, today, m_name, ".csv")));
    // No click has happened yet, so the fields are set by hand for the text mode checked above.
    EnableByMode();
    c.modes[0]->setFocus();
    return true;
}

// Index of the checked mode, or -1 when none is checked or the buttons are not made yet; OnOK then
// just closes the dialog.
int COutPutDataDlg::Mode() const
{
    for (int i = 0; i < 4; ++i)
        if (m_controls->modes[i] != nullptr && m_controls->modes[i]->isChecked())
            return i;
    return -1;
}

// Leaves only the chosen mode's inputs enabled; in mode 3 all six are off. StartPrint still reads
// the orientation buttons then, so the last choice made there applies.
void COutPutDataDlg::EnableByMode()
{
    const int mode = Mode();
    EnableDlgItem(kTextBrowseId, mode == 0);
    EnableDlgItem(kTextPathId, mode == 0);
    EnableDlgItem(kCsvBrowseId, mode == 1);
    EnableDlgItem(kCsvPathId, mode == 1);
    EnableDlgItem(kPortraitId, mode == 2);
    EnableDlgItem(kLandscapeId, mode == 2);
}

// Only fills in the path field; nothing is written before OK, and a cancelled dialog leaves the
// field as it was. The suffix is added to a name typed without one: "report" becomes "report.txt".
void COutPutDataDlg::Browse(int pathId, const char* suffix, const char* filter)
{
    QFileDialog dialog(GetWidget());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromUtf8(suffix));
    dialog.setNameFilter(QString::fromUtf8(filter));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetDlgItemText(pathId, dialog.selectedFiles().front().toStdString());
}

void COutPutDataDlg::OnOK()
{
    if (m_controls->writer.IsOpen() || m_controls->printer)
        return;  // a write or print is under way
    switch (Mode()) {
    case 0: StartWrite(GetDlgItemText(kTextPathId), ExportKind::Text); break;
    case 1: StartWrite(GetDlgItemText(kCsvPathId), ExportKind::Csv); break;
    case 2: StartPrint(false); break;
    case 3: StartPrint(true); break;
    default: EndDialog(IDOK); break;
    }
}

// Also the last step of a print: EndPrint comes here, and ShowWindow undoes the hiding done in
// StartPrint before the dialog ends.
void COutPutDataDlg::OnCancel()
{
    AbandonWrite();
    ShowWindow(SW_SHOW);
    EndDialog(IDCANCEL);
}

void COutPutDataDlg::OnDestroy()
{
    AbandonWrite();
    ReleasePreview(*m_controls);
    CDialog::OnDestroy();
}

void COutPutDataDlg::StartWrite(const std::string& path, ExportKind kind)
{
    Controls& c = *m_controls;
    if (!c.writer.Open(path, m_source, kind)) {
        // Read before Abandon drops the file, so the message fits the state the failure left
        // behind.
        const bool opened = c.writer.IsOpen();
        c.writer.Abandon();
        TellFailure(opened ? "写入文件失败!" : "打开文件失败!");
        EndDialog(IDOK);
        return;
    }
    // A table of at most kRowsPerStep rows is done within the one WriteStep call below and needs
    // neither progress bar nor locking. For a longer one the event loop runs between steps, so the
    // inputs are locked; IDCANCEL is left out of the list so that the user can still stop the
    // write.
    if (m_source.rowCount > kRowsPerStep) {
        for (int id : {kTextModeId, kCsvModeId, kPreviewModeId, kPrintModeId, kTextPathId, kCsvPathId, kTextBrowseId,
                       kCsvBrowseId, IDOK})
            EnableDlgItem(id, false);
        c.progress->setRange(0, m_source.rowCount);
        c.progress->setValue(0);
        c.progress->setVisible(true);
    }
    WriteStep();
}

// Writes one batch and queues the next through CallLater, so the window can repaint and take a
// cancel in between. With n rows per step, 2n + 1 rows take three steps and 2n rows take two,
// since Done is asked right after writing. An empty table is done in the first step, with only the
// head in its file.
void COutPutDataDlg::WriteStep()
{
    Controls& c = *m_controls;
    // A cancel may fall between two steps; a step still queued then ends here.
    if (!c.writer.IsOpen())
        return;
    if (!c.writer.WriteRows(kRowsPerStep)) {
        FinishWrite(false);
        return;
    }
    c.progress->setValue(c.writer.NextRow());
    if (c.writer.Done()) {
        FinishWrite(true);
        return;
    }
    CallLater([this] { WriteStep(); });
}

// Ends the write on success and failure alike. Close writes what is still held in memory and
// replaces the target, so it can fail even after the last row went well. The dialog ends with IDOK
// either way, so its result does not tell whether a file was written.
void COutPutDataDlg::FinishWrite(bool ok)
{
    Controls& c = *m_controls;
    // A write that failed is never opened as if it had worked: the partial file goes.
    if (!ok || !c.writer.Close()) {
        c.writer.Abandon();
        TellFailure("写入文件失败!");
        EndDialog(IDOK);
        return;
    }
    // Must follow Close: before it, the target's path still leads to the old file or to none.
    m_hooks.openFile(c.writer.Path());
    EndDialog(IDOK);
}

void COutPutDataDlg::TellFailure(const char* what)
{
    // The box's own words first, then which file and why.
    (void)plat::MessageBox(GetSafeHwnd(), std::string(what) + "\r\n" + FailedFileLines(m_controls->writer.Failure()),
                           "错误", MB_OK | MB_ICONERROR);
}

// May be called with no write running, as happens when a print ends through OnCancel.
void COutPutDataDlg::AbandonWrite()
{
    m_controls->writer.Abandon();
}

void COutPutDataDlg::StartPrint(bool direct)
{
    Controls& c = *m_controls;
    const bool landscape = c.landscape->isChecked();
    c.pages = SExportPages{&m_source, m_name, landscape ? kLandscapeLinesPerPage : kPortraitLinesPerPage, {}};
    c.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    c.printer->setPageSize(QPageSize(QPageSize::A4));
    c.printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Fitting needs the width of the printable area in pixels, so page size and orientation must
    // be set before it.
    c.pages.FitColumns(*c.printer, c.printer->pageLayout().paintRectPixels(c.printer->resolution()).width());
    // A table without pages would give the range 1 to 0; the lower limit makes it 1 to 1.
    c.printer->setFromTo(1, std::max(c.pages.PageCount(), 1));
    c.printer->setDocName(QString::fromStdString(m_name));
    // Hidden rather than ended, because the pages still read m_source and m_controls while they
    // are painted.
    ShowWindow(SW_HIDE);
    if (direct) {
        // Declining the printer choice skips the printing without a message; EndPrint follows in
        // each case.
        if (m_hooks.choosePrinter(*c.printer) && !PrintExportPages(*c.printer, c.pages))
            (void)plat::MessageBox(GetSafeHwnd(), "打印失败!", "错误", MB_OK | MB_ICONERROR);
        EndPrint();
        return;
    }
    c.preview = new QPrintPreviewDialog(c.printer.get());
    // Closing must not delete the preview, since c.preview still points to it until ReleasePreview
    // runs.
    c.preview->setAttribute(Qt::WA_DeleteOnClose, false);
    c.preview->setWindowTitle(m_name.empty() ? QString::fromUtf8("打印预览")
                                             : QString::fromStdString(m_name + " (预览)"));
    QObject::connect(c.preview, &QPrintPreviewDialog::paintRequested, c.preview,
                     [this](QPrinter* printer) { (void)PrintExportPages(*printer, m_controls->pages); });
    // Deferred, so that EndPrint does not run inside the preview's own finished signal.
    QObject::connect(c.preview, &QDialog::finished, c.preview, [this] { CallLater([this] { EndPrint(); }); });
    c.preview->setGeometry(PreviewArea(GetWidget()));
    c.preview->setWindowState(Qt::WindowMaximized);
    // open() returns at once, so this method ends while the preview is still showing; c.printer
    // stays set meanwhile and keeps OnOK from starting another job.
    c.preview->open();
    // A whole page in view at the first look, whatever the window's size.
    if (auto* pages = c.preview->findChild<QPrintPreviewWidget*>())
        pages->fitInView();
}

void COutPutDataDlg::EndPrint()
{
    Controls& c = *m_controls;
    ReleasePreview(c);
    // Frees the printer after direct printing. After a preview it is already empty, because
    // ReleasePreview took the printer over.
    c.printer.reset();
    // A print that succeeded also ends the dialog with IDCANCEL.
    OnCancel();
}
