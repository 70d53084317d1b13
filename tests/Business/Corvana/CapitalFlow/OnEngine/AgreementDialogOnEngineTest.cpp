#include "Business/Corvana/CapitalFlow/CCapitalFlowBrowserDlg.h"
#include "Business/Corvana/CapitalFlow/CPolicyTrace.h"
#include "Business/Corvana/RecordingManager.h"
#include "Platform/FileIo.h"
#include "Platform/Widgets/WebBrowser.h"
#include "Services/Settings/SCapitalFlowInfo.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <chrono>
#include <filesystem>

namespace {

// The agreement page as the service sends it: a percent sign the file must keep, and script
// that tries to read a file beside it.
constexpr const char* kPage = R"(<html><head><title>流水协议</title></head><body><p>费率 5%</p><script>
function Text() { return document.body.innerText.trim(); }
function ReadBeside() {
  try { var r = new XMLHttpRequest(); r.open('GET', 'secret.txt', false); r.send(); return 'read:' + r.responseText; }
  catch (e) { return 'refused'; }
}</script></body></html>)";

std::string PageAnswer()
{
    cJSON* root = cJSON_CreateObject();
    cJSON_AddStringToObject(root, "error_no", "0");
    cJSON* results = cJSON_AddArrayToObject(root, "results");
    cJSON* first = cJSON_CreateObject();
    cJSON_AddStringToObject(first, "thtml", kPage);
    cJSON_AddStringToObject(first, "jsons", "{}");
    cJSON_AddItemToArray(results, first);
    char* text = cJSON_PrintUnformatted(root);
    std::string answer(text);
    cJSON_free(text);
    cJSON_Delete(root);
    return answer;
}

std::string Call(IWebBrowser& browser, const std::string& function)
{
    std::string result;
    bool answered = false;
    browser.CallPageFunction(function, {}, [&](bool called, const std::string& value) {
        answered = true;
        result = called ? value : "(not called)";
    });
    EXPECT_TRUE(PumpUntilOrCap([&] { return answered; }, 60'000));
    return result;
}

// The dialog loads its page again on each of its first ticks, so a call can land between two
// loads, on a document whose script is not in yet: ask again until a document answers.
std::string CallOnceLoaded(IWebBrowser& browser, const std::string& function)
{
    const auto cap = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::string result = Call(browser, function);
    while (result == "(not called)" && std::chrono::steady_clock::now() < cap)
        result = Call(browser, function);
    return result;
}

// The full check shows the page it wrote in the engine: from its file, with its text whole,
// and without reach to the files beside it.
TEST(AgreementDialogOnEngine, ShowsTheWrittenPageFromItsFileAndNothingBesideIt)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.File("Settings"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("Settings/secret.txt"), "password"));
    ScriptedPresenter presenter;
    central_test::CRecordingManager manager;
    manager.confirmAnswers = {IDOK};
    SCapitalFlowInfo settings;
    settings.functionSwitch = true;
    settings.capitalFlowSignType = "1";
    std::vector<std::string> answers = {R"({"errorcode":0,"errormsg":"","results":[]})", PageAnswer()};
    SPolicyTraceLinks links;
    links.settings = &settings;
    links.manager = &manager;
    links.exchange = [&](const SWebRequest&) {
        if (answers.empty())
            return SWebAnswer{false, "", "发送请求失败！"};
        SWebAnswer answer{true, answers.front(), ""};
        answers.erase(answers.begin());
        return answer;
    };
    links.showResult = [](const std::string&, const std::string&) {};
    links.appDir = temp.File("");
    CPolicyTrace trace(std::move(links));

    presenter.RunNextDialog([&](CDialog& dlg) {
        auto& agreement = static_cast<CCapitalFlowBrowserDlg&>(dlg);
        EXPECT_NE(qobject_cast<QWebEngineView*>(dlg.GetDlgItem(CCapitalFlowBrowserDlg::kBrowserId)), nullptr);
        bool complete = false;
        agreement.Browser()->OnDocumentComplete([&](const std::string&) { complete = true; });
        dlg.GetWidget()->show();
        EXPECT_TRUE(PumpUntilOrCap([&] { return complete; }, 60'000));
        EXPECT_EQ(CallOnceLoaded(*agreement.Browser(), "Text"), "费率 5%");
        EXPECT_EQ(CallOnceLoaded(*agreement.Browser(), "ReadBeside"), "refused");
        dlg.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(trace.CheckAfterLogin(), FALSE);
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
}

}  // namespace
