#pragma once

// What the order views' tests share: a central plug-in that records every request and
// answers as the real one parses, with market names, price formats and a price panel that
// records what it is shown; the stock plug-in's object with its risk-tip settings; a shown
// trading-view window the views are made in; and the answers a user's session would get.
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/RecordingPricePanel.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace order_view_test {

using ::RecordingPricePanel;

class OrderViewManager : public reqdata_test::ScriptedManager {
public:
    OrderViewManager()
    {
        // Shanghai, Shenzhen, Beijing and a market the combo leaves out.
        SAccountInfo& account = ResetAccount(4);
        const char* markets[] = {"1", "0", "B", "6"};
        const char* secuids[] = {"A123456789", "0123456789", "B000000001", "6000000001"};
        for (int i = 0; i < 4; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = markets[i];
            record.shareholderAccount = secuids[i];
            record.fundAccount = 880001;
            account.SetLoginRecord(i, record);
        }
    }
    ~OrderViewManager() = default;

    IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd* owner) override
    {
        if (!offerPanel)
            return nullptr;
        auto* window = static_cast<CWnd*>(owner->QueryInterface(0));
        panel = new RecordingPricePanel(window);
        return panel;
    }
    BOOL GetMarketName(char market, std::string* name) override
    {
        if (const auto found = marketNames.find(market); found != marketNames.end()) {
            *name = found->second;
            return TRUE;
        }
        switch (market) {
        case '0': *name = "深A"; return TRUE;
        case '1': *name = "沪A"; return TRUE;
        case 'B': *name = "北京"; return TRUE;
        case '2': *name = "沪B"; return TRUE;
        case '3': *name = "深B"; return TRUE;
        default: return FALSE;
        }
    }
    std::string GetPriceFormat(int priceUnit) override { return priceUnit < 10 ? "%.3f" : "%.2f"; }
    void FillRequestHeader(char* buffer, const void* loginRecord) override
    {
        headFills.push_back({buffer, loginRecord});
        buffer[0] = 'H';
    }
    BOOL HasAccountRight(const char* secuid, const char* right) override
    {
        rightsAsked.push_back(std::string(secuid) + ":" + right);
        return hasRights ? TRUE : FALSE;
    }
    int ShowConfirmDialog(const char* text, const char*, int, const char*) override
    {
        confirmTexts.emplace_back(text);
        if (const std::function<void()> during = std::exchange(onConfirm, nullptr))
            during();
        return confirmAnswer;
    }

    // The last request sent of a function, else null.
    [[nodiscard]] const reqdata_test::SentRequest* Last(const std::string& function) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->text.rfind("FUN=" + function + "&", 0) == 0 || it->text == "FUN=" + function)
                return &*it;
        return nullptr;
    }
    // The functions of the text requests sent from index on ("502" for a quote).
    [[nodiscard]] std::vector<std::string> FunctionsFrom(std::size_t index) const
    {
        std::vector<std::string> functions;
        for (std::size_t i = index; i < sent.size(); ++i) {
            const std::string& text = sent[i].text;
            if (sent[i].code == RequestKindQuote)
                functions.emplace_back("502");
            else if (text.rfind("FUN=", 0) == 0)
                functions.push_back(text.substr(4, text.find('&') - 4));
            else
                functions.push_back(text);
        }
        return functions;
    }

    struct HeadFill {
        char* buffer;
        const void* record;
    };
    RecordingPricePanel* panel = nullptr;
    bool offerPanel = true;
    bool hasRights = true;
    // Market names in place of the short ones below (the central plug-in gives "上海A股").
    std::map<char, std::string> marketNames;
    int confirmAnswer = 0;
    // Runs once, inside the next confirmation, before its answer (a press while it is open).
    std::function<void()> onConfirm;
    std::vector<HeadFill> headFills;
    std::vector<std::string> rightsAsked;
    std::vector<std::string> confirmTexts;
};

// The plug-in's object with a risk-tip file, and the manager the order views talk to.
class PluginWithRiskTips {
public:
    static constexpr const char* kDefaultRiskTips =
        "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=0\nRiskTips=read\n";

    explicit PluginWithRiskTips(const std::string& riskTipFile = kDefaultRiskTips, int dpi = 96)
    {
        std::filesystem::create_directories(folder.File("Settings"));
        std::ofstream(folder.File("Settings/RiskTipInfo.ini")) << riskTipFile;
        host.manager = &pluginManager;
        host.appDir = folder.Path();
        host.dpi = dpi;
        object = new CPentrixObject(SPentrixDialogFactories{});
        (void)object->Initialize(&host);
        SetPentrixManager(&manager);
        SetPluginManager(&manager);
    }
    ~PluginWithRiskTips()
    {
        object->Uninitialize();
        SetPentrixHost(nullptr);
        SetPentrixManager(nullptr);
        SetPluginManager(nullptr);
        SetPluginHost(nullptr);
    }

    TempFolder folder;
    PentrixTestManager pluginManager;
    PentrixTestHost host;
    CPentrixObject* object = nullptr;
    OrderViewManager manager;
};

// A security as the security-information answer describes it.
struct SSecurity {
    std::string market = "1";
    std::string code = "600000";
    std::string stktype = "0";
    std::string buyunit = "100";
    std::string stklevel = "0";
    std::string memotext;
    std::string jysstktype;
    std::string name = "浦发银行";
    std::string priceunit = "10";
    std::string stkattr;

    SSecurity& With(std::string SSecurity::*field, std::string value)
    {
        this->*field = std::move(value);
        return *this;
    }
    // The answer table of one row.
    [[nodiscard]] std::string Table() const
    {
        return "market,stkcode,stkname,stkfullname,stktype,jysstktype,stklevel,priceunit,buyunit,moneytype,fixprice,"
               "maxrisevalue,maxdownvalue,bondintr,memotext,stkattr;" +
               market + "," + code + ",简称," + name + "," + stktype + "," + jysstktype + "," + stklevel + "," +
               priceunit + "," + buyunit + ",0,10.555,11.55,9.45,1.25," + memotext + "," + stkattr + ";";
    }
};

using ::QuoteBytes;

}  // namespace order_view_test
