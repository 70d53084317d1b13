// The OTC fund list of 10,000 rows: one screen of the list painted through the fund cell texts,
// beside the same rows painted by the same list from a plain table of strings, in the same run;
// and the list's export of the 10,000 rows as the export dialog writes it (beside the target,
// flushed, renamed), beside the same texts given the same duty with plain system calls, and
// beside one plain write of them that is not flushed.
#include "BaselineReporter.h"
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Output/CExportFileWriter.h"
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "Business/Mirelle/FundList/CFundListDataView.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "PlainWrite.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/SListColCfg.h"
#include "support/StubHostView.h"
#include "support/StubTradeBusiWndManager.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr const char* kPath = "\\基金\\场外基金\\场外基金查询\\基金委托查询";
constexpr const char* kKeys[] = {"orderdate", "opertime", "ordersno", "taname", "ofcode",
                                 "ofname",    "orderamt", "orderqty", "status"};

std::string AnswerText()
{
    std::string text = "FUN=411808&TBL_OUT=orderdate,opertime,ordersno,tacode,taname,ofcode,ofname,orderamt,orderqty,"
                       "status,poststr;";
    for (int i = 1; i <= kRows; ++i) {
        char row[200];
        std::snprintf(row, sizeof row, "20240315,%d,%d,%d,,%06d,演示基金%04d,%d.00,0,%d,H%d;", 90000 + i % 50000, i,
                      98 + i % 2, 960000 + i % 2500, i % 2500, 1000 + i, i % 10, i);
        text += row;
    }
    return text;
}

// The central plug-in as the list sees it, without a channel: requests get an id, answers are
// parsed by the central parser, the dictionary names its codes, the export writes a file.
class CBenchManager final : public StubTradeBusiWndManager {
public:
    CBenchManager() : m_account(1)
    {
        for (const char* key : kKeys)
            m_layout.items.push_back({key, 90, 0, 0, "", key});
    }
    SAccountInfo* GetCurrentAccount() override { return &m_account; }
    BOOL SendRequestDefault(unsigned* requestId, int, const void*, unsigned, HWND) override
    {
        *requestId = ++m_lastId;
        return TRUE;
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }
    const char* GetDictItemName(const char*, const char* code) override
    {
        static const char* kNames[] = {"未报", "正报", "已报", "已报待撤", "部撤", "已撤", "部成", "已成", "废单", "?"};
        return kNames[std::atoi(code) % 10];
    }
    SListColCfg* GetListColumnConfig(const char*) override { return &m_layout; }
    int ExportData(const char*, int rowCount, int columnCount, ExportCellTextFunction cellText, void* context) override
    {
        SExportSource source;
        source.rowCount = rowCount;
        source.columnCount = columnCount;
        source.cell = [cellText, context](int row, int col) { return cellText(context, row, col); };
        CExportFileWriter writer;
        bool ok = writer.Open(exportPath, source, ExportKind::Text);
        while (ok && !writer.Done())
            ok = writer.WriteRows(COutPutDataDlg::kRowsPerStep);
        return writer.Close() && ok ? 1 : 0;
    }

    std::string exportPath;
    unsigned m_lastId = 0;

private:
    SAccountInfo m_account;
    SListColCfg m_layout;
};

struct SRig {
    SRig()
    {
        SetPluginManager(&manager);
        manager.exportPath = "/tmp/calvox-bench-" + std::to_string(getpid()) + "-fund-export.txt";
        (void)host.CreateWidgetWindow(nullptr);
        view = new CFundListDataView(kPath);
        ok = view->Create(&hostView) == TRUE;
        if (!ok)
            return;
        view->MoveWindow(0, 0, 1000, 600);
        view->GetWidget()->show();
        view->Refresh();
        // The history's answer in one page as the channel hands it on, then the empty page
        // that ends it.
        Deliver(AnswerText());
        if (view->RequestId(EFundKind::FundOrderHistory) != 0)
            Deliver("FUN=411808&TBL_OUT=orderdate,opertime,ordersno,tacode,taname,ofcode,ofname,orderamt,orderqty,"
                    "status,poststr;");
        ok = view->List()->GetItemCount() == kRows;
    }
    void Deliver(const std::string& text)
    {
        const std::string gbk = plat::Utf8ToGbk(text);
        std::vector<BYTE> body(kTextAnswerTextOffset + gbk.size() + 1, 0);
        std::memcpy(body.data() + kTextAnswerTextOffset, gbk.data(), gbk.size());
        TradeEventRecord record{};
        record.event = KyvernEventAnswer;
        record.requestId = view->RequestId(EFundKind::FundOrderHistory);
        record.window = view->GetSafeHwnd();
        record.functionCode = 2015;
        record.data = body.data();
        record.dataLength = static_cast<std::int32_t>(body.size());
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&record), 0);
    }
    ~SRig()
    {
        if (view != nullptr)
            view->Close();
        std::remove(manager.exportPath.c_str());
        SetPluginManager(nullptr);
    }

    CBenchManager manager;
    CWidgetWnd host;
    StubHostView hostView{host};
    CFundListDataView* view = nullptr;
    bool ok = false;
};

// Made on first use, gone before the application object.
std::unique_ptr<SRig> g_rig;

SRig& Rig()
{
    if (!g_rig)
        g_rig = std::make_unique<SRig>();
    return *g_rig;
}

// The plain table: the texts the fund list shows, made beforehand, one string a cell.
struct SPlainList {
    SPlainList()
    {
        SRig& rig = Rig();
        constexpr int columns = static_cast<int>(std::size(kKeys));
        cells.resize(static_cast<std::size_t>(kRows) * columns);
        std::vector<int> rows;
        for (int r = 0; r < kRows; ++r) {
            rows.push_back(r);
            for (int c = 0; c < columns; ++c)
                cells[static_cast<std::size_t>(r) * columns + c] = rig.view->CellText(r + 1, c);
        }
        model = std::make_unique<CTableRowsModel>(
            [this](int row, int col) { return cells[static_cast<std::size_t>(row) * columns + col]; });
        model->Reset(rows, columns);
        list = new CMgListCtrlBase(nullptr);
        list->SetColumns(ColumnLayout::FromListColItems(rig.view->GetColumnItems()));
        list->SetModel(model.get());
        list->resize(rig.view->List()->size());
        list->show();
    }
    ~SPlainList()
    {
        list->SetModel(nullptr);
        delete list;
    }
    std::vector<std::string> cells;
    std::unique_ptr<CTableRowsModel> model;
    CMgListCtrlBase* list = nullptr;
};

void PaintScreens(benchmark::State& state, QWidget* list)
{
    QPixmap screen(list->size());
    for (auto _ : state) {
        list->render(&screen);
        benchmark::DoNotOptimize(screen.cacheKey());
    }
}

void BM_PaintThroughFundCellTexts(benchmark::State& state)
{
    SRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("the list was not filled");
        return;
    }
    PaintScreens(state, rig.view->List());
    state.counters["rows"] = kRows;
}

std::unique_ptr<SPlainList> g_plain;

SPlainList& Plain()
{
    if (!g_plain)
        g_plain = std::make_unique<SPlainList>();
    return *g_plain;
}

void BM_PaintFromPlainStrings(benchmark::State& state)
{
    PaintScreens(state, Plain().list);
    state.counters["rows"] = kRows;
}

void BM_ExportThroughFundCellTexts(benchmark::State& state)
{
    SRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("the list was not filled");
        return;
    }
    for (auto _ : state)
        rig.view->Export();
    state.counters["rows"] = kRows;
}

// The export's file, made beforehand from the plain strings.
std::string TextBytes()
{
    SRig& rig = Rig();
    SPlainList& plain = Plain();
    const int columns = static_cast<int>(std::size(kKeys));
    SExportSource source;
    source.rowCount = kRows + 1;
    source.columnCount = columns;
    source.cell = [&](int row, int col) {
        return row == 0 ? rig.view->CellText(0, col) : plain.cells[static_cast<std::size_t>(row - 1) * columns + col];
    };
    std::string bytes = ExportHead(source, ExportKind::Text);
    AppendExportRows(source, ExportKind::Text, 0, kRows + 1, bytes);
    return bytes;
}

// The export's baseline with its duty: the same file's bytes written beside, flushed and renamed
// over the target, as the export's safe replace must.
void BM_SafeReplaceOfTheTexts(benchmark::State& state)
{
    const std::string bytes = TextBytes();
    const std::string path = Rig().manager.exportPath + ".replaced";
    for (auto _ : state) {
        if (!ReplaceScratchFileSafely(path, bytes))
            state.SkipWithError("cannot write");
    }
    std::remove(path.c_str());
}

// The same file's bytes in one fwrite, not flushed.
void BM_PlainWriteOfTheTexts(benchmark::State& state)
{
    const std::string bytes = TextBytes();
    const std::string path = Rig().manager.exportPath + ".plain";
    for (auto _ : state) {
        if (!WritePlainScratchFile(path, bytes))
            state.SkipWithError("cannot write");
    }
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_PaintThroughFundCellTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFromPlainStrings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportThroughFundCellTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeReplaceOfTheTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteOfTheTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The list paints into a pixmap; no display is needed, nor used when there is one.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter(
        "BM_PaintThroughFundCellTexts", "BM_PaintFromPlainStrings", [](double measured, double baseline, const char*) {
            std::printf("paint through the fund cell texts / from plain strings: %.2f\n", measured / baseline);
        });
    reporter.AlsoCompare(
        "BM_ExportThroughFundCellTexts", "BM_SafeReplaceOfTheTexts", [](double measured, double baseline, const char*) {
            std::printf("export through the fund cell texts / the same bytes written beside, flushed and renamed: "
                        "%.2f\n",
                        measured / baseline);
        });
    reporter.AlsoCompare(
        "BM_ExportThroughFundCellTexts", "BM_PlainWriteOfTheTexts", [](double measured, double baseline, const char*) {
            std::printf("export through the fund cell texts / plain write, not flushed: %.2f\n", measured / baseline);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_plain.reset();
    g_rig.reset();
    return 0;
}
