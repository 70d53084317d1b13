#include "EndToEnd/CrawlSession.h"

#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Common/Interfaces/IPlugin.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/CDynamicLibrary.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/WaitProbe.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"
#include "support/Waits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace crawl {

namespace {

// The business plug-ins built so far, as the host finds them in its plug-in folder. A plug-in
// joins the crawl here (and as a dependency of the crawl's target).
constexpr const char* kPlugins[] = {"Pentrix", "Sablet", "Dravik", "Ostavi", "Lumeno", "Mirelle"};

// A settled round ends with only the marker's own request at the peer; a window that keeps
// asking in answer to its answers is broken, and this many rounds end the wait for it.
constexpr int kMostSettleRounds = 40;
// How far the clock moves at a wait of RunWithClockMoving: past a minimum, far short of a time-out.
constexpr std::uint64_t kClockStepMs = 1'000;

}  // namespace

CCrawlPresenter::CCrawlPresenter()
{
    plat::SetPresenter(this);
}

CCrawlPresenter::~CCrawlPresenter()
{
    plat::SetPresenter(nullptr);
}

int CCrawlPresenter::ShowMessageBox(const MessageBoxCall& call)
{
    shown.push_back(SShown{step, false, call.caption, call.text});
    switch (call.type & 0x0F) {
    case MB_YESNO: return IDNO;
    case MB_OK: return IDOK;
    default: return IDCANCEL;
    }
}

int CCrawlPresenter::RunModal(CDialog& dialog)
{
    shown.push_back(SShown{step, true, dialog.GetWindowText(), {}});
    return answerDialog ? answerDialog(dialog) : IDCANCEL;
}

void CrawlSession::StartAt(int dpi, QSize frameSize)
{
    // Text in Qt's own font (the function tree, the controls that keep it) as large as a screen of
    // this dpi draws it: the program's own fonts follow the host's dpi, Qt's the screen's.
    const qreal screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    if (dpi != qRound(screenDpi)) {
        m_fontBefore = QApplication::font();
        QFont scaled = *m_fontBefore;
        if (scaled.pointSizeF() > 0)
            scaled.setPointSizeF(scaled.pointSizeF() * dpi / screenDpi);
        else
            scaled.setPixelSize(qRound(scaled.pixelSize() * dpi / screenDpi));
        QApplication::setFont(scaled);
    }
    host.dpi = dpi;
    pluginHost.dpi = dpi;
    // The deployment's list layouts, which the central plug-in reads from its folder.
    std::filesystem::create_directories(temp.File("app/Settings"));
    std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml",
                               temp.File("app/Settings/DataListCfg.xml"));
    CentralWithHost::SetUp();
    if (HasFatalFailure())
        return;
    // The demo's web pages beside the program: the system menu's (Product.ini), the risk
    // questionnaire's site (Sablet.ini) and the voting views' own pages.
    for (const char* file : {"Product.ini", "Sablet.ini"})
        std::filesystem::copy_file(std::string(CALVOX_SOURCE_DIR "deploy/Settings/") + file,
                                   Program() + "Settings/" + file);
    std::filesystem::copy(CALVOX_SOURCE_DIR "deploy/Plugins", Program() + "Plugins",
                          std::filesystem::copy_options::recursive);
    // The deployment's e-contract products, which the fund plug-in's state list shows.
    settings.ReadEContract(CALVOX_SOURCE_DIR "deploy/Settings/EContract.ini");
    peer = central_test::StartDemoPeer(Program(), {}, {}, central_test::kFakeClockDay);
    ASSERT_NE(peer, nullptr);

    frame = std::make_unique<tradeview_test::CStubFrame>();
    QWidget* frameWidget = CWidgetWnd::WidgetOf(CWnd::FromHandle(frame->GetHwnd()));
    ASSERT_NE(frameWidget, nullptr);
    const int width = frameSize.width();
    const int height = frameSize.height();
    frameWidget->resize(width, height);
    host.mainWindow = frame->GetHwnd();
    const auto link = std::make_shared<tradeview_test::CTestLinkWorker::SShared>();
    tradeView = new CTradeView(
        *object, [link] { return std::make_unique<tradeview_test::CTestLinkWorker>(link); }, temp.File("win.ini"));
    object->SetTradeView(tradeView);
    ASSERT_EQ(tradeView->Create(frame.get(), 0), 1);
    tradeView->MoveWindow(0, 0, width, height);

    ASSERT_TRUE(m_marker.CreateMessageWindow());
    m_marker.OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
        if (record->event != KyvernEventAnswer)
            return 0;
        ++m_markerAnswers;
        m_markerError.clear();
        if (record->functionCode == 2009 && record->dataLength > static_cast<int>(kErrorAnswerTextOffset))
            m_markerError =
                plat::GbkToUtf8(std::string(reinterpret_cast<const char*>(record->data) + kErrorAnswerTextOffset,
                                            record->dataLength - kErrorAnswerTextOffset));
        return 0;
    });

    ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), tradeView->GetHwnd()), nullptr);
    central_test::CStandInProgress progress;
    ASSERT_TRUE(object->PostLoginDownloads(&progress));
    // The login's public file: the risk tips the buy windows read.
    const std::string riskTips = "RiskTipInfo.ini";
    (void)object->DownloadPublicFile(&riskTips, &progress);
    ASSERT_TRUE(std::filesystem::exists(Program() + "Settings/" + riskTips));

    // The host loads every plug-in before the login makes the tree.
    pluginHost.manager = object->Manager();
    // The program folder, where the login brought the public files (the risk tips among them).
    pluginHost.appDir = Program();
    pluginHost.CreateMainWindow();
    for (const char* name : kPlugins) {
        // Never unloaded: the windows' widgets are deleted later than the plug-ins end. Kept
        // where the process can still reach them, so the leak checker sees them as held.
        static auto* const kLoaded = new std::vector<std::unique_ptr<CDynamicLibrary>>;
        CDynamicLibrary* library = kLoaded->emplace_back(std::make_unique<CDynamicLibrary>()).get();
        ASSERT_TRUE(library->Load(std::string(CRAWL_PLUGIN_FOLDER) + name + ".so")) << library->ErrorText();
        const auto get = library->SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
        ASSERT_NE(get, nullptr) << name;
        auto* plugin = static_cast<IPlugin*>(get(1, 1));
        ASSERT_NE(plugin, nullptr) << name;
        ASSERT_EQ(plugin->Initialize(&pluginHost), TRUE) << name;
        plugins.push_back(plugin);
    }
    // The host's main frame is there: the plug-ins that wait for it register their windows now.
    for (IPlugin* plugin : plugins)
        for (const int* event = plugin->GetEventList(); event != nullptr && *event != 0; ++event)
            if (*event == HostEventMainFrameCreated)
                plugin->OnHostEvent(HostEventMainFrameCreated);
    presenter.step = "login";
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    ASSERT_TRUE(Settle());
}

void CrawlSession::TearDown()
{
    // The view and its windows go before the plug-ins, and all before the peer, which would
    // otherwise report the channel lost.
    if (tradeView != nullptr)
        std::exchange(tradeView, nullptr)->Destroy();
    for (IPlugin* plugin : plugins)
        plugin->Uninitialize();
    plugins.clear();
    m_marker.DestroyWindow();
    peer.reset();
    frame.reset();
    if (m_fontBefore)
        QApplication::setFont(*std::exchange(m_fontBefore, std::nullopt));
    CentralWithHost::TearDown();
}

bool CrawlSession::Settle()
{
    // The peer answers one connection's requests in order and the channel hands the answers on
    // in order, so once the marker's answer is in, every request sent before it was answered
    // and its answer handled. A request a window sent while handling an answer may still be on
    // its way to the peer when a round counts what the peer received, so the wait ends after
    // two rounds in a row that saw nothing but the marker: anything sent before the second
    // marker is counted by then or answered before it.
    int quiet = 0;
    for (int round = 0; round < kMostSettleRounds; ++round) {
        const std::size_t before = peer->PacketsReceived();
        if (!AskAsMarker("FUN=410501"))
            return false;
        quiet = peer->PacketsReceived() == before + 1 ? quiet + 1 : 0;
        if (quiet == 2)
            return true;
    }
    return false;
}

bool CrawlSession::AskAsMarker(std::string_view text)
{
    const unsigned wanted = m_markerAnswers + 1;
    unsigned id = 0;
    const std::vector<BYTE> request = MakeTextRequestBuffer(text);
    return object->Manager()->SendRequestDefault(&id, 2015, request.data(), static_cast<unsigned>(request.size()),
                                                 m_marker.GetSafeHwnd()) &&
           PumpUntilOrCap([&] { return m_markerAnswers >= wanted; });
}

void CrawlSession::RunWithClockMoving(const std::function<void()>& step)
{
    std::atomic<bool> done{false};
    // Read here: the step's first waits may start before the thread does.
    std::thread mover([this, &done, seen = plat::PumpDeadlinesSet()]() mutable {
        while (!done.load()) {
            const std::uint64_t set = plat::PumpDeadlinesSet();
            if (set != seen) {
                seen = set;
                clock.Advance(kClockStepMs);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    step();
    done.store(true);
    mover.join();
}

std::vector<std::string> CrawlSession::UnansweredFunctions()
{
    std::map<std::string, std::string> firstRequests;
    for (const peers::trading::SPeerReceived& received : peer->Received()) {
        if (received.header.code != 2015)
            continue;
        const std::string text(RequestTextOf(received.body));
        const std::size_t at = text.find("FUN=");
        if (at != std::string::npos)
            firstRequests.emplace(text.substr(at + 4, text.find('&', at) - at - 4), text);
    }
    std::vector<std::string> unanswered;
    for (const auto& [function, text] : firstRequests)
        if (!AskAsMarker(text) || m_markerError.find("模拟服务器没有") != std::string::npos)
            unanswered.push_back(function);
    return unanswered;
}

}  // namespace crawl
