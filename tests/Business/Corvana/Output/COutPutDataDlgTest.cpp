/*
 * Drives the export dialog as a user would, from CManagerDialogs::ExportData or ExportListCtrl
 * down to the files, pages and boxes that result. A test first queues a script with the presenter,
 * then starts the export; the script runs while the dialog is open, clicks its controls and reads
 * its state. ExportRig puts hooks in place of opening a file, choosing a printer and finding the
 * documents folder, and keeps what they saw. What is checked afterwards is the folder's content,
 * the recorded boxes and paths, and the dialog's result.
 */
#include "Business/Corvana/Output/COutPutDataDlg.h"

#include "Business/Corvana/Dialogs/CManagerDialogs.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The cell callback given to ExportData, with the address of a Rows as context. It does not check
// the indexes, so the row and column counts passed along must fit the table, and the table must
// outlive the export.
std::string CellOf(void* context, int row, int col)
{
    return (*static_cast<const Rows*>(context))[row][col];
}

// The cast is unchecked, so id must name a button. A disabled button ignores click(), as it would
// a user.
void Click(CDialog& dlg, int id)
{
    static_cast<QAbstractButton*>(dlg.GetDlgItem(id))->click();
}

// Opened without text mode, so line ends come back as written and \r\n can be checked. A file that
// cannot be opened gives "<missing>", which keeps it apart from an empty one.
std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// Counts the page objects in the PDF's source. The lookahead leaves out "/Type /Pages", the node
// that groups them, which would otherwise add one to the count.
int PdfPages(const std::string& path)
{
    const std::string pdf = ReadFile(path);
    static const std::regex page("/Type\\s*/Page(?!s)");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Row i is {"i", "x"}, so its CSV line is "i,x" and a lost, doubled or misplaced row shows in a
// comparison of the whole file.
Rows NumberedRows(int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({std::to_string(i), "x"});
    return rows;
}

std::string DefaultDocuments()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

// The manager's dialogs with the desktop and the printer replaced.
struct ExportRig {
    ScriptedPresenter presenter;
    // Removed with its content when the rig goes, so files must be checked while the rig is alive.
    QTemporaryDir dir;
    std::vector<std::string> opened;
    // Counts how often the printer was asked for, whether or not the answer was yes.
    int printerChoices = 0;
    bool acceptPrinter = true;
    std::string documents;  // empty: the user's documents folder
    // Declared last and so destroyed first: its hooks use the members above. The hooks also hold
    // the rig's address, so a rig must stay where it was made.
    CManagerDialogs dialogs{{}, {}};

    ExportRig()
    {
        // The hooks in order: open a finished file, choose a printer, name the documents folder.
        dialogs.SetExportHooks({[this](const std::string& path) { opened.push_back(path); },
                                [this](QPrinter& printer) {
                                    ++printerChoices;
                                    // Printing goes to a PDF in the rig's folder, so no real
                                    // printer is needed and the pages can be counted. The file
                                    // name is set even when the answer is no, so a print that went
                                    // ahead regardless would leave out.pdf behind.
                                    printer.setOutputFormat(QPrinter::PdfFormat);
                                    printer.setOutputFileName(QString::fromStdString(Path("out.pdf")));
                                    return acceptPrinter;
                                },
                                [this] { return documents.empty() ? DefaultDocuments() : documents; }});
    }
    // Only joins the name to the temporary folder; nothing is created, so the name may also lead
    // to a place that does not exist.
    [[nodiscard]] std::string Path(const char* name) const
    {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }
};

TEST(ExportDialog, WritesTheTextFileOpensItAndEndsOk)
{
    ExportRig rig;
    // The row of empty cells leaves no line in the expected file.
    Rows rows = {{"600000", "浦发"}, {"", ""}};
    const std::string path = rig.Path("a.txt");
    int result = 0;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        dlg.SetDlgItemText(COutPutDataDlg::kTextPathId, path);
        Click(dlg, IDOK);
        // Read inside the script, while the dialog is certain to exist, and kept in a local for
        // the checks after the export.
        result = dlg.GetModalResult();
        return -1;
    });
    rig.dialogs.ExportData("委托", 2, 2, &rows, CellOf);
    EXPECT_EQ(result, IDOK);
    // A rule of 103 dashes and an empty line come before the rows. Cells are padded to 20 bytes in
    // the code page, not 20 characters: "600000" gets 14 blanks, and the two characters of the
    // name, 4 bytes, get 16.
    EXPECT_EQ(ReadFile(path),
              std::string(103, '-') + "\r\n\r\n600000              \xC6\xD6\xB7\xA2                \r\n");
    EXPECT_EQ(rig.opened, std::vector<std::string>{path});
}

TEST(ExportDialog, WritesTheCsvOfAListControlWithItsTitles)
{
    ExportRig rig;
    QStandardItemModel model(2, 2);
    model.setItem(0, 0, new QStandardItem("600000"));
    model.setItem(0, 1, new QStandardItem("a,b"));
    model.setItem(1, 0, new QStandardItem("000001"));
    // Declared after the model, so the window is destroyed before the model its list shows.
    CWidgetWnd window;
    auto* list = new CMgListCtrlBase;
    ASSERT_TRUE(window.CreateWidgetWindow(list));
    ColumnLayout layout;
    layout.Append({"code", "代码", 80, kListFormatLeft, kSortText, "", true});
    layout.Append({"name", "名称", 80, kListFormatLeft, kSortText, "", true});
    list->SetColumns(layout);
    list->SetModel(&model);
    list->SortByColumn(0, true);  // the rows go out as shown
    const std::string path = rig.Path("b.csv");
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Click(dlg, COutPutDataDlg::kCsvModeId);
        dlg.SetDlgItemText(COutPutDataDlg::kCsvPathId, path);
        Click(dlg, IDOK);
        return -1;
    });
    rig.dialogs.ExportListCtrl("持仓", window.GetSafeHwnd(), 9);
    // The titles come first, in the code page. Sorting by code puts 000001 ahead of 600000
    // although the model holds it second; its missing name becomes an empty field, and "a,b" is
    // quoted because of its comma.
    EXPECT_EQ(ReadFile(path), "\xB4\xFA\xC2\xEB,\xC3\xFB\xB3\xC6\r\n000001,\r\n600000,\"a,b\"\r\n");
    EXPECT_EQ(rig.presenter.PendingAnswers(), 0u);
}

// Covers both ways of having no list: a null handle, and a real window with no list inside it.
TEST(ExportDialog, ShowsNothingForAWindowWithoutAList)
{
    ExportRig rig;
    CWidgetWnd plain;
    ASSERT_TRUE(plain.CreateWidgetWindow(nullptr));
    rig.dialogs.ExportListCtrl("x", kNullHwnd, 0);
    rig.dialogs.ExportListCtrl("x", plain.GetSafeHwnd(), 0);  // an unexpected dialog fails the test
}

TEST(ExportDialog, AFileThatCannotBeOpenedIsReportedAndNothingOpens)
{
    ExportRig rig;
    Rows rows = {{"1"}};
    // Queued before the export because the box comes up inside the script's click on OK, when
    // nothing else could answer it.
    rig.presenter.AnswerNextBox(IDOK);
    int result = 0;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        dlg.SetDlgItemText(COutPutDataDlg::kTextPathId, rig.Path("no/such/folder/a.txt"));
        Click(dlg, IDOK);
        result = dlg.GetModalResult();
        return -1;
    });
    rig.dialogs.ExportData("x", 1, 1, &rows, CellOf);
    ASSERT_EQ(rig.presenter.Boxes().size(), 1u);
    EXPECT_EQ(rig.presenter.Boxes()[0].text,
              "打开文件失败!\r\n文件：" + rig.Path("no/such/folder/a.txt") + "\r\n原因：所在文件夹不存在");
    EXPECT_EQ(rig.presenter.Boxes()[0].caption, "错误");
    // The dialog ends with IDOK even though no file was written, so its result does not tell
    // success from failure; the box and the empty list of opened files do.
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(rig.opened.empty());
}

// Over a read-only file the export is refused with the box of a file that cannot be opened, and
// the file keeps its bytes and its mode.
TEST(ExportDialog, ARefusedReadOnlyFileStaysAsItWas)
{
    ExportRig rig;
    Rows rows = {{"1"}};
    const std::string path = rig.Path("old.txt");
    {
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    // Done after the block above has closed the file, since the old content has to be written
    // first.
    ASSERT_TRUE(
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    rig.presenter.AnswerNextBox(IDOK);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        dlg.SetDlgItemText(COutPutDataDlg::kTextPathId, path);
        Click(dlg, IDOK);
        return -1;
    });
    rig.dialogs.ExportData("x", 1, 1, &rows, CellOf);
    ASSERT_EQ(rig.presenter.Boxes().size(), 1u);
    // rfind with position 0 tests for a prefix: message and path are fixed here, the reason after
    // them is left open.
    EXPECT_EQ(rig.presenter.Boxes()[0].text.rfind("打开文件失败!\r\n文件：" + path, 0), 0u)
        << rig.presenter.Boxes()[0].text;
    EXPECT_EQ(ReadFile(path), "old\r\n");
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(path).permissions(), perms::owner_read | perms::group_read | perms::others_read);
    EXPECT_TRUE(rig.opened.empty());
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
}

// An export to a symbolic link replaces the file the link leads to, beside that file, and the
// link stays.
TEST(ExportDialog, ALinkIsWrittenThroughToItsFile)
{
    ExportRig rig;
    Rows rows = {{"1"}};
    ASSERT_TRUE(QDir(rig.dir.path()).mkpath("kept"));
    const std::string target = rig.Path("kept/holdings.txt");
    const std::string link = rig.Path("holdings.txt");
    {
        QFile old(QString::fromStdString(target));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    // The target is relative and so resolved from the link's own folder, not from the process's
    // working directory.
    ASSERT_TRUE(QFile::link("kept/holdings.txt", QString::fromStdString(link)));
    // The same export into a plain file, for the bytes the file must hold.
    const std::string plain = rig.Path("plain.txt");
    for (const std::string& path : {plain, link}) {
        rig.presenter.RunNextDialog([&](CDialog& dlg) {
            dlg.SetDlgItemText(COutPutDataDlg::kTextPathId, path);
            Click(dlg, IDOK);
            return -1;
        });
        rig.dialogs.ExportData("x", 1, 1, &rows, CellOf);
    }
    EXPECT_TRUE(rig.presenter.Boxes().empty());
    EXPECT_EQ(ReadFile(target), ReadFile(plain));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
    EXPECT_EQ(QFileInfo(QString::fromStdString(link)).symLinkTarget(), QString::fromStdString(target));
    // The folder of the target holds nothing but the target, so no temporary file was left beside
    // it.
    EXPECT_EQ(QDir(rig.dir.path() + "/kept").entryList(QDir::Files | QDir::Hidden), QStringList{"holdings.txt"});
    // The file is opened under the path the user entered, not under the one the link leads to.
    EXPECT_EQ(rig.opened, (std::vector<std::string>{plain, link}));
}

TEST(ExportDialog, AWriteThatFailsIsReportedAndNotOpened)
{
    // Linux's /dev/full can be opened, but writes to it fail for lack of space. That reaches the
    // write error rather than the open error; where the device is missing the test is skipped.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    ExportRig rig;
    Rows rows = {{"1"}};
    rig.presenter.AnswerNextBox(IDOK);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        dlg.SetDlgItemText(COutPutDataDlg::kTextPathId, "/dev/full");
        Click(dlg, IDOK);
        return -1;
    });
    rig.dialogs.ExportData("x", 1, 1, &rows, CellOf);
    ASSERT_EQ(rig.presenter.Boxes().size(), 1u);
    EXPECT_EQ(rig.presenter.Boxes()[0].text, "写入文件失败!\r\n文件：/dev/full\r\n原因：磁盘空间不足");
    EXPECT_TRUE(rig.opened.empty());
    EXPECT_TRUE(QFile::exists("/dev/full"));  // a device is never removed
}

TEST(ExportDialog, OffersDatedDefaultPathsInTheDocumentsFolder)
{
    ExportRig rig;
    Rows rows;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        // The rig's documents is empty here, so the hook falls back to the same folder as this
        // line.
        const std::string folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
        // The date part is checked where the path is made; here the dialog's use of it.
        EXPECT_EQ(dlg.GetDlgItemText(COutPutDataDlg::kTextPathId).rfind(folder + "/", 0), 0u);
        // The title passed to ExportData ends the proposed name, and both paths are filled in
        // whichever mode is chosen.
        EXPECT_TRUE(dlg.GetDlgItemText(COutPutDataDlg::kTextPathId).ends_with("_成交.txt"));
        EXPECT_TRUE(dlg.GetDlgItemText(COutPutDataDlg::kCsvPathId).ends_with("_成交.csv"));
        Click(dlg, IDCANCEL);
        return -1;
    });
    rig.dialogs.ExportData("成交", 0, 0, &rows, CellOf);
}

struct ModeCase {
    const char* name;
    int radio;
    // The controls this mode leaves usable; those of the six checked in the test that are missing
    // here must be disabled.
    std::vector<int> enabled;
};

const ModeCase kModeCases[] = {
    {"text", COutPutDataDlg::kTextModeId, {COutPutDataDlg::kTextPathId, COutPutDataDlg::kTextBrowseId}},
    {"csv", COutPutDataDlg::kCsvModeId, {COutPutDataDlg::kCsvPathId, COutPutDataDlg::kCsvBrowseId}},
    {"preview", COutPutDataDlg::kPreviewModeId, {COutPutDataDlg::kPortraitId, COutPutDataDlg::kLandscapeId}},
    {"print", COutPutDataDlg::kPrintModeId, {}},
};

class ExportDialogModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ExportDialogModes, EnableOnlyTheirOwnControls)
{
    ExportRig rig;
    Rows rows;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        // Starting from preview shows that changing modes also switches controls off. In the
        // preview case the second click falls on a button already chosen and must change nothing.
        Click(dlg, COutPutDataDlg::kPreviewModeId);  // from a mode that enables other controls
        Click(dlg, GetParam().radio);
        for (int id : {COutPutDataDlg::kTextPathId, COutPutDataDlg::kTextBrowseId, COutPutDataDlg::kCsvPathId,
                       COutPutDataDlg::kCsvBrowseId, COutPutDataDlg::kPortraitId, COutPutDataDlg::kLandscapeId}) {
            const bool expected =
                std::find(GetParam().enabled.begin(), GetParam().enabled.end(), id) != GetParam().enabled.end();
            EXPECT_EQ(dlg.GetDlgItem(id)->isEnabled(), expected) << id;
        }
        Click(dlg, IDCANCEL);
        return -1;
    });
    rig.dialogs.ExportData("x", 0, 0, &rows, CellOf);
}

INSTANTIATE_TEST_SUITE_P(Output, ExportDialogModes, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportDialog, WritesALongListInStepsUnderAProgressBar)
{
    ExportRig rig;
    // Two full steps and a rest of 5 rows, so the last, partly filled step is covered as well.
    const int count = COutPutDataDlg::kRowsPerStep * 2 + 5;
    Rows rows = NumberedRows(count);
    const std::string path = rig.Path("long.csv");
    int steps = 0;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Click(dlg, COutPutDataDlg::kCsvModeId);
        dlg.SetDlgItemText(COutPutDataDlg::kCsvPathId, path);
        Click(dlg, IDOK);
        // The window answers between steps: still running, with the bar shown and OK off.
        EXPECT_TRUE(dlg.IsModalRunning());
        EXPECT_FALSE(dlg.GetDlgItem(COutPutDataDlg::kProgressId)->isHidden());
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
        // The export goes on from the event loop, so events must be pumped until the dialog ends.
        // The cap of 100 turns an export that never ends into a failed test instead of a hang.
        while (dlg.IsModalRunning() && steps < 100) {
            QCoreApplication::processEvents();
            ++steps;
        }
        return -1;
    });
    rig.dialogs.ExportData("x", count, 2, &rows, CellOf);
    std::string expected;
    for (const auto& row : rows)
        expected += row[0] + ",x\r\n";
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(rig.opened.size(), 1u);
}

enum class ExportEnd { Cancelled, FailsPartWay, Completes };

struct OverwriteCase {
    const char* name;
    ExportEnd end;
};

class ExportOverAnExistingFile : public ::testing::TestWithParam<OverwriteCase> {};

// The rows go to a temporary file beside the target: only a completed export replaces the old
// file; a cancelled one or one whose write fails part way leaves it as it was, and none leaves
// anything else in the folder.
TEST_P(ExportOverAnExistingFile, ReplacesItOnlyWhenComplete)
{
    // The three cases share one course: an old file, a long export over it, then one of the ends.
    // They part at the size limit, at the click on Cancel and in the final checks.
    const ExportEnd end = GetParam().end;
    ExportRig rig;
    const int count = COutPutDataDlg::kRowsPerStep * 40;  // about 750 KB, a few of the writer's pieces
    Rows rows = NumberedRows(count);
    const std::string path = rig.Path("old.csv");
    const std::string old = "the old export\r\n";
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old.data(), static_cast<qint64>(old.size())), static_cast<qint64>(old.size()));
    }
    // Held in an optional so that it applies to the failing case alone and can be lifted before
    // the test ends. 32 KiB is far below the export's size, so writing starts and then breaks off.
    std::optional<FileSizeLimit> limit;
    if (end == ExportEnd::FailsPartWay) {
        limit.emplace(32 * 1024);
        rig.presenter.AnswerNextBox(IDOK);
    }
    int result = 0;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Click(dlg, COutPutDataDlg::kCsvModeId);
        dlg.SetDlgItemText(COutPutDataDlg::kCsvPathId, path);
        Click(dlg, IDOK);
        // OK has been clicked and the export is under way, so this catches a version that
        // truncates the target at the start.
        EXPECT_EQ(ReadFile(path), old) << "the old file stays while the export runs";
        if (end == ExportEnd::Cancelled)
            Click(dlg, IDCANCEL);
        for (int steps = 0; dlg.IsModalRunning() && steps < 100; ++steps)
            QCoreApplication::processEvents();
        result = dlg.GetModalResult();
        return -1;
    });
    rig.dialogs.ExportData("x", count, 2, &rows, CellOf);
    // Lifted before the results are checked, so that the limit spans the export and nothing after
    // it.
    limit.reset();

    const QStringList entries = QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList{"old.csv"});
    if (end == ExportEnd::Completes) {
        std::string expected;
        for (const auto& row : rows)
            expected += row[0] + ",x\r\n";
        EXPECT_EQ(ReadFile(path), expected);
        EXPECT_EQ(rig.opened, std::vector<std::string>{path});
        EXPECT_TRUE(rig.presenter.Boxes().empty());
        return;
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(rig.opened.empty());
    // Cancelling is the user's own choice and brings no box; a failed write brings exactly one.
    if (end == ExportEnd::Cancelled) {
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(rig.presenter.Boxes().empty());
    } else {
        ASSERT_EQ(rig.presenter.Boxes().size(), 1u);
        EXPECT_EQ(rig.presenter.Boxes()[0].text.rfind("写入文件失败!\r\n文件：" + path, 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Output, ExportOverAnExistingFile,
                         ::testing::Values(OverwriteCase{"cancelled", ExportEnd::Cancelled},
                                           OverwriteCase{"failingPartWay", ExportEnd::FailsPartWay},
                                           OverwriteCase{"completed", ExportEnd::Completes}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrintCase {
    const char* name;
    int rows;
    bool landscape;
    int pdfPages;  // -1: no file
};

// A landscape page holds 42 rows, which the cases with 42 and 43 rows fix from both sides. In
// portrait 61 rows need a second page.
const PrintCase kPrintCases[] = {
    {"portrait61RowsTwoPages", 61, false, 2},
    {"landscape42RowsOnePage", 42, true, 1},
    {"landscape43RowsTwoPages", 43, true, 2},
    {"noRowsPrintsNothing", 0, false, -1},
};

class ExportDialogPrint : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ExportDialogPrint, PrintsItsPagesToAPdfPrinterAndEnds)
{
    const PrintCase& c = GetParam();
    ExportRig rig;
    Rows rows = NumberedRows(c.rows);
    int result = 0;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        // The orientation is chosen under preview; the print mode keeps it.
        Click(dlg, COutPutDataDlg::kPreviewModeId);
        // The orientation buttons are disabled in print mode, so they have to be clicked before
        // the mode is changed.
        Click(dlg, c.landscape ? COutPutDataDlg::kLandscapeId : COutPutDataDlg::kPortraitId);
        Click(dlg, COutPutDataDlg::kPrintModeId);
        Click(dlg, IDOK);
        result = dlg.GetModalResult();
        EXPECT_FALSE(dlg.IsModalRunning());
        return -1;
    });
    rig.dialogs.ExportData("测试", c.rows, 2, &rows, CellOf);
    // Printing ends the dialog with IDCANCEL, unlike a file export, which ends with IDOK.
    EXPECT_EQ(result, IDCANCEL);
    // The printer is asked for once even when there are no rows; that case differs only in leaving
    // no file.
    EXPECT_EQ(rig.printerChoices, 1);
    if (c.pdfPages < 0)
        EXPECT_FALSE(QFile::exists(QString::fromStdString(rig.Path("out.pdf"))));
    else
        EXPECT_EQ(PdfPages(rig.Path("out.pdf")), c.pdfPages);
}

INSTANTIATE_TEST_SUITE_P(Output, ExportDialogPrint, ::testing::ValuesIn(kPrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportDialog, ACancelledPrintDialogPrintsNothingAndEnds)
{
    ExportRig rig;
    // Stands for the user cancelling the printer choice.
    rig.acceptPrinter = false;
    Rows rows = NumberedRows(3);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Click(dlg, COutPutDataDlg::kPrintModeId);
        Click(dlg, IDOK);
        return -1;
    });
    rig.dialogs.ExportData("x", 3, 2, &rows, CellOf);
    EXPECT_EQ(rig.printerChoices, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(rig.Path("out.pdf"))));
}

TEST(ExportDialog, PreviewShowsThePagesAndClosingItEndsTheDialog)
{
    ExportRig rig;
    // One more than the 42 rows of a landscape page, hence the two pages expected below.
    Rows rows = NumberedRows(43);
    int pages = -1;
    int result = 0;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Click(dlg, COutPutDataDlg::kPreviewModeId);
        Click(dlg, COutPutDataDlg::kLandscapeId);
        Click(dlg, IDOK);
        auto& export_ = static_cast<COutPutDataDlg&>(dlg);
        QPrintPreviewDialog* preview = export_.Preview();
        EXPECT_NE(preview, nullptr);
        // Leaves by hand because gtest's ASSERT macros return without a value, which a script that
        // returns an int does not allow.
        if (preview == nullptr)
            return -1;
        // The export dialog hides behind its preview but stays modal, so ExportData does not
        // return until the preview is closed.
        EXPECT_TRUE(dlg.GetWidget()->isHidden());
        EXPECT_TRUE(dlg.IsModalRunning());
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        // Lays the pages out now; the page count would otherwise depend on whether the preview had
        // been painted yet.
        widget->updatePreview();
        pages = widget->pageCount();
        // A QPointer becomes null when its widget is deleted, which makes it possible to ask later
        // whether the preview still exists.
        const QPointer<QPrintPreviewWidget> stillThere = widget;
        preview->close();  // its own close box
        // The dialog may need a few rounds of the event loop to notice the closed preview; ten is
        // the limit, so a dialog that stays open fails the checks instead of hanging.
        for (int i = 0; i < 10 && dlg.IsModalRunning(); ++i)
            QCoreApplication::processEvents();
        result = dlg.GetModalResult();
        EXPECT_EQ(export_.Preview(), nullptr);
        // Let go, the preview waits for the event loop to delete it; a layout or paint it still
        // makes meanwhile reads the printer, which must still be there.
        EXPECT_FALSE(stillThere.isNull());
        if (!stillThere.isNull())
            stillThere->updatePreview();
        return -1;
    });
    rig.dialogs.ExportData("测试", 43, 2, &rows, CellOf);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(result, IDCANCEL);
    // A preview that is closed without printing does not ask for a printer.
    EXPECT_EQ(rig.printerChoices, 0);
}

// Eleven columns of "%-20s" cells run past a portrait page: the preview has a second page for
// the columns that do not fit; on a landscape page they all fit on one.
TEST(ExportDialog, PreviewOfAListWiderThanAPortraitPageGoesOnToAPageForTheOtherColumns)
{
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        ExportRig rig;
        // Eleven cells of 20 characters make a line of 220. With just three rows, a second page
        // can come from the width alone.
        Rows rows(3, std::vector<std::string>(11, "1234567.89"));
        int pages = -1;
        rig.presenter.RunNextDialog([&](CDialog& dlg) {
            Click(dlg, COutPutDataDlg::kPreviewModeId);
            Click(dlg, landscape ? COutPutDataDlg::kLandscapeId : COutPutDataDlg::kPortraitId);
            Click(dlg, IDOK);
            QPrintPreviewDialog* preview = static_cast<COutPutDataDlg&>(dlg).Preview();
            if (preview == nullptr)
                return -1;
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            widget->updatePreview();
            pages = widget->pageCount();
            preview->close();
            for (int i = 0; i < 10 && dlg.IsModalRunning(); ++i)
                QCoreApplication::processEvents();
            return -1;
        });
        rig.dialogs.ExportData("资金股份", 3, 11, &rows, CellOf);
        EXPECT_EQ(pages, landscape ? 1 : 2);
    }
}

TEST(ExportDialog, MissingDocumentsFolderIsMadeSoTheProposedFileIsWritten)
{
    ExportRig rig;
    // Two levels are missing, "new account" and "Documents", so creating the last folder alone
    // would not be enough.
    rig.documents = rig.Path("new account/Documents");
    Rows rows = NumberedRows(2);
    std::string path;
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        // The proposed path is read and left unchanged, as the default itself must be usable.
        path = dlg.GetDlgItemText(COutPutDataDlg::kTextPathId);
        Click(dlg, IDOK);
        return -1;
    });
    rig.dialogs.ExportData("委托", 2, 2, &rows, CellOf);
    EXPECT_EQ(path.rfind(rig.documents + "/", 0), 0u) << path;
    EXPECT_TRUE(rig.presenter.Boxes().empty());
    ASSERT_EQ(rig.opened.size(), 1u);
    // The cell "0" is followed by padding, so this finds the first row right after the empty line
    // below the rule.
    EXPECT_NE(ReadFile(rig.opened[0]).find("\r\n\r\n0 "), std::string::npos)
        << "the text file, first row after the rule";
}

TEST(ExportDialog, PreviewOpensOnMostOfTheScreenWithAWholePageInView)
{
    ExportRig rig;
    Rows rows = NumberedRows(43);
    rig.presenter.RunNextDialog([&](CDialog& dlg) {
        Click(dlg, COutPutDataDlg::kPreviewModeId);
        Click(dlg, IDOK);
        QPrintPreviewDialog* preview = static_cast<COutPutDataDlg&>(dlg).Preview();
        EXPECT_NE(preview, nullptr);
        if (preview == nullptr)
            return -1;
        const QRect screen = preview->screen()->availableGeometry();
        // At least eight tenths of the usable screen each way, while the next check keeps the
        // window from reaching past its edges.
        EXPECT_GE(preview->width(), screen.width() * 8 / 10);
        EXPECT_GE(preview->height(), screen.height() * 8 / 10);
        EXPECT_TRUE(screen.contains(preview->geometry()));
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        EXPECT_EQ(pages->zoomMode(), QPrintPreviewWidget::FitInView);
        // Brings the layout up to date first, since the zoom that fits a page follows from the
        // window's size.
        pages->updatePreview();
        EXPECT_GT(pages->zoomFactor(), 0.15);
        // Closed within the script so that the export dialog can end and ExportData return.
        preview->close();
        for (int i = 0; i < 10 && dlg.IsModalRunning(); ++i)
            QCoreApplication::processEvents();
        return -1;
    });
    rig.dialogs.ExportData("测试", 43, 2, &rows, CellOf);
}

}  // namespace
