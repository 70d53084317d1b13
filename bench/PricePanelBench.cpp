// The price panel: one SetQuote on a visible panel in stock mode with the limit row (26 fields
// rewritten, the limits computed), beside one setText of a bare QLabel on a visible window in
// the same run. Each comes twice: the call alone (the fields only invalidate themselves), and
// the call followed by the repaint it causes. Consecutive calls alternate between two quotes
// (two texts) so every field really changes. Runs on Qt's offscreen platform unless another is
// set.
#include "Business/Corvana/PricePanel/CreatePricePanel.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A continuous-trading time, so the limits are computed in full.
constexpr int kServerTime = 103000;

SQuoteRecord Quote(float shift)
{
    SQuoteRecord quote;
    std::memcpy(quote.market.data(), "SHHQ", 4);
    std::memcpy(quote.code.data(), "600000", 6);
    quote.previousClose = 10.0f;
    quote.lastPrice = 10.02f + shift;
    for (std::size_t k = 0; k < kQuoteLevels; ++k) {
        const float step = 0.01f * static_cast<float>(k);
        quote.asks[k] = {10.03f + shift + step, 1200.0f + 100.0f * static_cast<float>(k) + shift * 1000.0f};
        quote.bids[k] = {10.02f + shift - step, 3400.0f + 100.0f * static_cast<float>(k) + shift * 1000.0f};
    }
    return quote;
}

// An order view's window, shown, holding a panel in stock mode with its limit row.
struct ShownPanel {
    CWidgetWnd owner;
    IDlgPriceInterface* panel = nullptr;

    ShownPanel()
    {
        owner.CreateWidgetWindow(new QWidget);
        owner.GetWidget()->resize(400, 400);
        owner.ShowWindow(SW_SHOW);
        panel = CreatePricePanel(owner.GetSafeHwnd(), 96, plat::SongFontPixels(12), [] { return kServerTime; });
        panel->SetDisplayMode(1);
        panel->ShowLimitRow(TRUE);
        QCoreApplication::processEvents();
    }
    ~ShownPanel()
    {
        panel->Close();
        owner.DestroyWindow();
        QCoreApplication::processEvents();
    }
};

void BM_SetQuote(benchmark::State& state, bool paint)
{
    ShownPanel shown;
    const SQuoteRecord quotes[2] = {Quote(0.0f), Quote(0.01f)};
    int i = 0;
    for (auto _ : state) {
        shown.panel->SetQuote(quotes[i ^= 1], "%.2f", 11.0f, 9.0f);
        if (paint)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

// The baseline: one bare label, the text changed each time.
void BM_LabelSetText(benchmark::State& state, bool paint)
{
    QWidget window;
    window.resize(200, 40);
    auto* label = new QLabel(&window);
    label->setGeometry(10, 10, 60, 12);
    window.show();
    QCoreApplication::processEvents();
    const QString texts[2] = {QStringLiteral("10.05"), QStringLiteral("10.06")};
    int i = 0;
    for (auto _ : state) {
        label->setText(texts[i ^= 1]);
        if (paint)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(BM_SetQuote, alone, false);
BENCHMARK_CAPTURE(BM_LabelSetText, alone, false);
BENCHMARK_CAPTURE(BM_SetQuote, andPaint, true);
BENCHMARK_CAPTURE(BM_LabelSetText, andPaint, true);

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
