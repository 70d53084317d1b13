#pragma once

// The targets that open a business plug-in's windows as the central plug-in opens them, and
// answer every request a window sends as the counter would: the plug-in's own readers of the
// answers (its answer routines, paging, the rules over the answer tables, its lists' cells) get
// the fuzzer's bytes through the channel's events, parsed by the central plug-in's answer
// parser. Boxes are answered with their default button.
//
// Input: a byte choosing the window (a row of the plug-in's registration table, in the order
// the plug-in registers them), a byte of switches (bit 0: the window refreshed once its answers
// came; bit 1: a security code typed into the window's code edit, bits 4-6 choosing it among the
// demo's codes; bit 3: the window made afresh; the targets may take others), then up to
// kMaxPieces pieces, each
// a byte (bits 0-1: 0 a text answer, the piece from the text's "FUN=" on; 1 an error answer, the
// piece from its number on; 2 the request's own kind with the piece as its bytes; 3 a document
// answer) and a length-prefixed piece. A request is answered with the first piece left whose
// text names its function ("FUN=<function>&"), else with the first piece left, else it times
// out; so the demo's answers, each once, answer a window in any order it asks, pages included.
// Every answer is queued when the request is sent, as the channel delivers it, followed by the
// channel's time-out, so a wait inside the window ends at once.
//
// A row's window is made once, the first time an input chooses it: made, placed and shown as the
// trading view opens it, its first requests answered from that input. It is then hidden and kept
// for the inputs that follow, each of which refreshes it, so that it asks again and reads the
// input's answers through the same answer routines; every cell of its lists is then read through
// the list's own cell text, as a paint would read it. Making, laying out and painting a window
// took nine tenths of an input's time. Switch bit 3 makes the row's window afresh, its making then
// answered from the input.
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/IPlugin.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/ReqData/PluginTestManager.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzAnsweringPresenter.h"
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"
#include "support/PluginTestHost.h"
#include "support/RecordingPricePanel.h"
#include "support/StubHostView.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz_windows {

inline constexpr std::size_t kMaxPieces = 64;
// Answers per input: a window that pages for ever meets time-outs past these.
inline constexpr std::size_t kMaxAnswers = 48;
// The demo's securities: stocks of both exchanges, on-exchange funds, bonds, a repo.
inline constexpr const char* kCodes[] = {"600000", "000001", "510300", "160105",
                                         "019547", "113050", "204001", "732001"};
// The code edits of the order windows (the stock and bond forms', the new-issue form's, the
// on-exchange fund forms').
inline constexpr int kCodeEdits[] = {1001, 1002, 11000};

struct SPiece {
    std::uint8_t how = 0;
    std::string bytes;
    bool used = false;
};

// The central plug-in's manager as the windows meet it: the scripted manager of the plug-ins'
// tests (an account of a Shanghai and a Shenzhen record), whose text answers are read by the
// central plug-in's own parser, and whose every send queues its answer from the script.
class CFuzzManager final : public reqdata_test::PluginTestManager {
public:
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }
    BOOL GetMarketName(char market, std::string* name) override
    {
        *name = market == '1' ? "上海A股" : market == '0' ? "深圳A股" : "";
        return name->empty() ? FALSE : TRUE;
    }
    std::string GetCurrencyName(char currency) override { return currency == '0' ? "人民币" : "外币"; }
    std::string GetPriceFormat(int unit) override { return unit * 0.001 < 0.01 ? "%.3f" : "%.2f"; }
    // The order views' price panel: the view shows its quotes there and closes it with itself.
    IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd* owner) override
    {
        return new RecordingPricePanel(static_cast<CWnd*>(owner->QueryInterface(0)));
    }
};

// The function a request asks ("410810" of "FUN=410810&..."; the central plug-in's ready-made
// queries by the function it sends for them).
inline std::string FunctionOf(const reqdata_test::SentRequest& request)
{
    const std::string_view text = request.text;
    if (text == "funds")
        return "410502";
    if (text == "positions")
        return "410504";
    if (text.starts_with("detail:"))
        return "410503";
    if (!text.starts_with("FUN="))
        return request.text;
    return std::string(text.substr(4, text.find('&') == std::string_view::npos ? text.npos : text.find('&') - 4));
}

// The bytes of the channel's event for a piece, and its kind.
inline std::pair<WORD, std::vector<BYTE>> EventBytes(const SPiece& piece, const reqdata_test::SentRequest& request)
{
    std::vector<BYTE> body;
    switch (piece.how & 3) {
    case 0:
        if (request.code == RequestKindTextTable) {
            // The text's length with its terminator, 16 bytes, the text, terminated.
            body.assign(kTextAnswerTextOffset, 0);
            le::Put32(body.data(), static_cast<DWORD>(piece.bytes.size() + 1));
            body.insert(body.end(), piece.bytes.begin(), piece.bytes.end());
            body.push_back(0);
            return {RequestKindTextTable, std::move(body)};
        }
        break;
    case 1:
        body.assign(kErrorAnswerNumberOffset, 0);
        body.insert(body.end(), piece.bytes.begin(), piece.bytes.end());
        return {RequestKindErrorText, std::move(body)};
    case 3: body.assign(piece.bytes.begin(), piece.bytes.end()); return {RequestKindBinaryDocument, std::move(body)};
    default: break;
    }
    body.assign(piece.bytes.begin(), piece.bytes.end());
    return {static_cast<WORD>(request.code), std::move(body)};
}

// Queues an event of the channel for the request's reply window.
inline void QueueEvent(const reqdata_test::SentRequest& request, std::int32_t kind, WORD code, std::vector<BYTE> body)
{
    auto record = std::make_shared<std::pair<TradeEventRecord, std::vector<BYTE>>>();
    record->first.event = kind;
    record->first.requestId = request.id;
    record->first.functionCode = code;
    record->first.window = request.reply;
    record->second = std::move(body);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [record] {
            TradeEventRecord& event = record->first;
            event.data = record->second.empty() ? nullptr : record->second.data();
            event.dataLength = static_cast<std::int32_t>(record->second.size());
            if (CWnd* target = CWnd::FromHandle(event.window))
                (void)target->SendMessage(::WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&event));
        },
        Qt::QueuedConnection);
}

// One plug-in's windows, made once for the run: the application, the presenter, the host with
// the plug-in's program folder (the scratch folder), the manager, the plug-in's object initialised with its windows
// registered, and the trading view they open under.
struct SHarness {
    std::unique_ptr<QApplication> app;
    CAnsweringPresenter presenter;
    PluginTestHost host;
    CFuzzManager manager;
    CWidgetWnd parent;
    std::unique_ptr<StubHostView> view;
    IPlugin* object = nullptr;
    std::vector<SPiece> pieces;
    std::size_t answers = 0;
    // Each row's window once made, with its handle: one whose handle has gone (a window that
    // ended itself) is made again.
    std::vector<std::pair<HWND, ITradeBusiWnd*>> windows;
};

// The script's pieces, for the requests of this input.
inline void TakePieces(SHarness& harness, CFuzzInput& input)
{
    harness.pieces.clear();
    harness.answers = 0;
    while (!input.Empty() && harness.pieces.size() < kMaxPieces) {
        SPiece piece;
        piece.how = input.Byte();
        const auto bytes = input.Chunk();
        piece.bytes.assign(bytes.begin(), bytes.end());
        harness.pieces.push_back(std::move(piece));
    }
}

// The answer to a request the window just sent, queued with the time-out after it.
inline void AnswerFromScript(SHarness& harness, const reqdata_test::SentRequest& request)
{
    SPiece* chosen = nullptr;
    if (harness.answers < kMaxAnswers) {
        const std::string named = "FUN=" + FunctionOf(request) + "&";
        for (SPiece& piece : harness.pieces)
            if (!piece.used && (piece.how & 3) == 0 && piece.bytes.starts_with(named)) {
                chosen = &piece;
                break;
            }
        for (SPiece& piece : harness.pieces)
            if (chosen == nullptr && !piece.used)
                chosen = &piece;
    }
    if (chosen != nullptr && (chosen->how & 3) != 2) {
        chosen->used = true;
        ++harness.answers;
        auto [code, body] = EventBytes(*chosen, request);
        QueueEvent(request, KyvernEventAnswer, code, std::move(body));
    } else if (chosen != nullptr) {
        chosen->used = true;
        ++harness.answers;
    }
    QueueEvent(request, KyvernEventTimeout, static_cast<WORD>(request.code), {});
}

// Makes the application and the plug-in's object, and registers its windows. files: the
// program folder's files the plug-in reads at its start (name relative to the folder, text).
template <class Object>
SHarness* StartHarness(int* argc, char*** argv, const std::vector<std::pair<std::string, std::string>>& files = {})
{
    auto* harness = new SHarness;
    harness->app = std::make_unique<QApplication>(*argc, *argv);
    // The windows log what they refuse; a campaign refuses millions.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    plat::SetPresenter(&harness->presenter);
    for (const auto& [name, text] : files) {
        const std::filesystem::path path = FuzzScratchFolder() + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    harness->host.manager = &harness->manager;
    harness->host.appDir = FuzzScratchFolder();
    harness->host.CreateMainWindow();
    harness->object = new Object;
    (void)harness->object->Initialize(&harness->host);
    harness->object->OnHostEvent(HostEventMainFrameCreated);
    harness->manager.onSend = [harness](const reqdata_test::SentRequest& request) {
        AnswerFromScript(*harness, request);
    };
    (void)harness->parent.CreateWidgetWindow(nullptr);
    harness->parent.MoveWindow(0, 0, 900, 520);
    harness->parent.ShowWindow(SW_SHOW);
    harness->view = std::make_unique<StubHostView>(harness->parent);
    return harness;
}

// Types the code into the window's code edit, as the investor does, and leaves the field.
inline void TypeCode(HWND window, const char* code)
{
    auto* form = dynamic_cast<CWidgetWnd*>(CWnd::FromHandle(window));
    if (form == nullptr)
        return;
    for (const int id : kCodeEdits) {
        auto* edit = qobject_cast<QLineEdit*>(form->GetDlgItem(id));
        if (edit == nullptr || !edit->isEnabled())
            continue;
        edit->setText(QString::fromLatin1(code));
        emit edit->editingFinished();
        QCoreApplication::processEvents();
        return;
    }
}

// The window of the row, if it is still there.
inline ITradeBusiWnd* KeptWindow(const SHarness& harness, std::size_t row)
{
    if (row >= harness.windows.size() || harness.windows[row].second == nullptr)
        return nullptr;
    return CWnd::FromHandle(harness.windows[row].first) != nullptr ? harness.windows[row].second : nullptr;
}

// Makes the row's window as the trading view opens it (made, placed and shown over the shown
// view, so that it asks what it shows), lets its answers arrive and hides it; null when it could
// not be made.
inline ITradeBusiWnd* MakeWindow(SHarness& harness, std::size_t row)
{
    ITradeBusiWnd* window = harness.manager.registered[row].second->NewInstance();
    if (window == nullptr)
        return nullptr;
    if (window->Create(harness.view.get()) == FALSE) {
        window->Close();
        return nullptr;
    }
    CWnd* made = CWnd::FromHandle(window->GetHwnd());
    if (made == nullptr)
        return nullptr;
    made->MoveWindow(0, 0, 880, 500);
    made->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    made->ShowWindow(SW_HIDE);
    harness.windows[row] = {window->GetHwnd(), window};
    return window;
}

// Every cell of the window's lists, through the lists' own cell text, as a paint reads them.
inline void ReadCells(ITradeBusiWnd& window)
{
    constexpr int kMaxRows = 256;
    auto* form = dynamic_cast<CWidgetWnd*>(CWnd::FromHandle(window.GetHwnd()));
    if (form == nullptr || form->GetWidget() == nullptr)
        return;
    for (const CMgListCtrlBase* list : form->GetWidget()->findChildren<CMgListCtrlBase*>())
        for (int row = 0; row < std::min(list->GetItemCount(), kMaxRows); ++row)
            for (int column = 0; column < list->GetColumnCount(); ++column)
                (void)list->GetItemText(row, column);
}

// Runs the window the input chooses: made afresh the first time (or when switch bit 3 asks),
// else refreshed; a code typed and a refresh when the switches say, and its lists' cells read.
inline void RunWindow(SHarness& harness, const std::uint8_t* data, std::size_t size)
{
    const auto& registered = harness.manager.registered;
    if (registered.empty())
        return;
    harness.windows.resize(registered.size());
    CFuzzInput input(data, size);
    const std::size_t row = input.Byte() % registered.size();
    const std::uint8_t switches = input.Byte();
    TakePieces(harness, input);
    harness.manager.sent.clear();
    harness.manager.cancelled.clear();
    harness.manager.exported.clear();
    ITradeBusiWnd* window = KeptWindow(harness, row);
    if (window != nullptr && (switches & 8) != 0) {
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
    }
    if (window == nullptr) {
        harness.windows[row] = {};
        window = MakeWindow(harness, row);
    } else {
        window->Refresh();
        QCoreApplication::processEvents();
    }
    if (window != nullptr) {
        if ((switches & 2) != 0)
            TypeCode(window->GetHwnd(), kCodes[(switches >> 4) & 7]);
        if ((switches & 1) != 0) {
            window->Refresh();
            QCoreApplication::processEvents();
        }
        if (KeptWindow(harness, row) == window)
            ReadCells(*window);
    }
    // The answers left over, and what the window queued for itself, go before the next input.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace fuzz_windows

// The entry points of a target over the windows of the plug-in whose object is Object.
#define CALVOX_FUZZ_PLUGIN_WINDOWS(Object)                                                                             \
    namespace {                                                                                                        \
    fuzz_windows::SHarness* g_harness = nullptr;                                                                       \
    }                                                                                                                  \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)                                                       \
    {                                                                                                                  \
        g_harness = fuzz_windows::StartHarness<Object>(argc, argv);                                                    \
        return 0;                                                                                                      \
    }                                                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                                  \
    {                                                                                                                  \
        fuzz_windows::RunWindow(*g_harness, data, size);                                                               \
        return 0;                                                                                                      \
    }
