#pragma once

// The counter's side of the targets that drive the conditional-order data services inside a
// plug-in host: every request is answered after its send, as the input says, through the
// window the service names when the answer arrives.
//
// Per request the input holds one byte (bits 0-1: 0 its answer under its own kind, a text
// answer for a text request; 1 an error answer; 2 a rejection; 3 the time-out) and a
// length-prefixed piece, the answer's bytes. Once the input runs out every request times out.
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "FuzzAnsweringPresenter.h"
#include "FuzzInput.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"
#include "support/PluginTestHost.h"

#include <QApplication>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Gives the request its id and queues its answer on the UI thread. replyWindow is asked when
// the answer is delivered; a null window drops it (an answer left over from an earlier input).
inline BOOL PostScriptedAnswer(CFuzzInput& script, unsigned* slot, unsigned& nextId, WORD code,
                               std::function<HWND()> replyWindow)
{
    *slot = ++nextId;
    auto record = std::make_shared<std::pair<TradeEventRecord, std::vector<BYTE>>>();
    TradeEventRecord& event = record->first;
    event.event = KyvernEventTimeout;
    event.requestId = *slot;
    event.functionCode = code;
    if (!script.Empty()) {
        const std::uint8_t how = script.Byte() & 3;
        const auto piece = script.Chunk();
        std::vector<BYTE>& body = record->second;
        if (how == 0 && code == RequestKindTextTable) {
            // u32 length, 16 bytes, the text, terminated.
            body.assign(kTextAnswerTextOffset, 0);
            body.insert(body.end(), piece.begin(), piece.end());
            body.push_back(0);
        } else {
            body.assign(piece.begin(), piece.end());
        }
        if (how != 3) {
            event.event = KyvernEventAnswer;
            event.functionCode = how == 1 ? 2009 : how == 2 ? 6100 : code;
        }
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [record, replyWindow = std::move(replyWindow)] {
            const HWND window = replyWindow();
            if (window == kNullHwnd)
                return;
            TradeEventRecord& event = record->first;
            event.window = window;
            event.data = record->second.empty() ? nullptr : record->second.data();
            event.dataLength = static_cast<std::int32_t>(record->second.size());
            if (CWnd* target = CWnd::FromHandle(window))
                (void)target->SendMessage(::WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&event));
        },
        Qt::QueuedConnection);
    return TRUE;
}

// The application, a presenter that answers every box, and the stock plug-in's host with its
// main window: made once for the whole run.
struct SFuzzPluginHarness {
    std::unique_ptr<QApplication> app;
    CAnsweringPresenter presenter;
    PluginTestHost host;
};

inline SFuzzPluginHarness* StartPluginHarness(int* argc, char*** argv)
{
    auto* harness = new SFuzzPluginHarness;
    harness->app = std::make_unique<QApplication>(*argc, *argv);
    plat::SetPresenter(&harness->presenter);
    harness->host.CreateMainWindow();
    SetPentrixHost(&harness->host);
    return harness;
}
