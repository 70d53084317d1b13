// The printed pages of a list wider than the paper: the columns that do not fit a portrait page
// go on the pages that follow, never off the page's edge, and each column is printed once a row
// page, with its title on the first.
#include "Business/Corvana/Output/ExportPages.h"

#include "Platform/GbkCodec.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRect>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A page that keeps the texts drawn on it and how far right each runs.
struct SDrawnText {
    QString text;
    double y = 0.0;
    double right = 0.0;
};

class CTextEngine final : public QPaintEngine {
public:
    CTextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QPointF shown = painter()->transform().map(at);
        texts.push_back({item.text(), shown.y(),
                         shown.x() + QFontMetricsF(item.font(), paintDevice()).horizontalAdvance(item.text())});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<SDrawnText> texts;
};

// An A4 page's printable part at 600 dpi, portrait or landscape.
class CTextPage final : public QPaintDevice {
public:
    explicit CTextPage(bool landscape) : m_size(landscape ? QSize(6784, 4760) : QSize(4760, 6784)) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] QRect Printable() const { return QRect(QPoint(0, 0), m_size); }
    std::vector<SDrawnText>& Texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 6000;
        case PdmHeightMM: return m_size.height() * 254 / 6000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth: return 32;
        default: return 1;
        }
    }

private:
    QSize m_size;
    mutable CTextEngine m_engine;
};

// The funds and positions list's eleven columns, with a few rows.
const std::vector<std::string> kWideListTitles = {"证券代码", "证券名称", "股份余额",    "可用股份", "成本价", "当前价",
                                                  "最新市值", "浮动盈亏", "盈亏比例(%)", "交易市场", "仓位(%)"};

std::string WideListCell(int row, int column)
{
    return column == 1 ? "浦发银行" : std::to_string(600000 + row * 11 + column) + ".125";
}

struct SPrintCase {
    const char* name;
    bool landscape;
    int rows;
    int pages;  // row pages times the runs of columns
};

class ExportPagesOfAWideList : public ::testing::TestWithParam<SPrintCase> {};

TEST_P(ExportPagesOfAWideList, PrintEveryColumnOnSomePageInsideItsEdge)
{
    const SPrintCase& c = GetParam();
    SExportSource source{c.rows, static_cast<int>(kWideListTitles.size()), WideListCell, true, kWideListTitles};
    SExportPages pages{&source, "资金股份查询", c.landscape ? kLandscapeLinesPerPage : kPortraitLinesPerPage, {}};
    CTextPage page(c.landscape);
    pages.FitColumns(page, page.Printable().width());
    ASSERT_EQ(pages.PageCount(), c.pages);

    std::vector<int> titled(kWideListTitles.size(), 0);
    std::vector<int> printedRows(kWideListTitles.size(), 0);
    for (int number = 1; number <= pages.PageCount(); ++number) {
        page.Texts().clear();
        QPainter painter(&page);
        DrawExportPage(painter, page.Printable(), pages, number);
        painter.end();
        // A line may come in several pieces, one a face: the page's words are those of its lines,
        // each line's pieces put together.
        QString shown;
        double lineY = -1.0;
        for (const SDrawnText& drawn : page.Texts()) {
            if (drawn.y != lineY)
                shown += ' ';
            lineY = drawn.y;
            EXPECT_LE(drawn.right, page.Printable().right() + 1)
                << "page " << number << ": " << drawn.text.toStdString();
            shown += drawn.text;
        }
        const QStringList words = shown.split(' ', Qt::SkipEmptyParts);
        for (std::size_t column = 0; column < kWideListTitles.size(); ++column) {
            titled[column] += static_cast<int>(words.count(QString::fromStdString(kWideListTitles[column])));
            for (int row = 0; row < c.rows && column != 1; ++row)
                printedRows[column] +=
                    static_cast<int>(words.count(QString::fromStdString(WideListCell(row, static_cast<int>(column)))));
        }
    }
    for (std::size_t column = 0; column < kWideListTitles.size(); ++column) {
        EXPECT_EQ(titled[column], 1) << kWideListTitles[column];
        if (column != 1) {
            EXPECT_EQ(printedRows[column], c.rows) << kWideListTitles[column];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Output, ExportPagesOfAWideList,
                         ::testing::Values(SPrintCase{"portraitTwoRunsOfColumns", false, 3, 2},
                                           SPrintCase{"portraitTwoRowPagesTimesTwoRuns", false, 61, 4},
                                           SPrintCase{"landscapeOneRun", true, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A column wider than the whole page takes a page of its own and is not lost.
TEST(ExportPages, AColumnWiderThanThePageTakesARunOfItsOwn)
{
    const std::vector<std::string> titles = {"代码", std::string(400, 'x'), "名称"};
    SExportSource source{1, 3, [](int, int column) { return std::string(column == 1 ? "wide" : "a"); }, true, titles};
    SExportPages pages{&source, "x", kPortraitLinesPerPage, {}};
    CTextPage page(false);
    pages.FitColumns(page, page.Printable().width());
    EXPECT_EQ(pages.columnRuns, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
}

}  // namespace
