// The deployment's list layouts against the demo peer's answers: every field a layout shows is a
// column of the answer its list is filled from, or is worked out by the window from a column
// that is. The answers are asked of the peer as the logged-in demo account, so what its counter
// and books answer is what is checked.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Services/Settings/CListLayoutStore.h"
#include "Services/Settings/SListColCfg.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/Waits.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kLayoutFile = CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml";

// A list path, the request its window fills the list with, and the fields the window works
// out itself, each from the answer column it is worked out from. The bond page's query windows
// show the stock page's layouts.
struct SLayoutRow {
    // Serves as the key both for the store's lookup and for the comparison with the file's own
    // paths, so it must equal the file's path attribute exactly. The doubled backslashes are C++
    // escapes for single ones.
    const char* path;
    const char* request;
    // The key is a field of the layout, the value the answer column looked up in its place:
    // {"remark", "market"} lets remark pass when the answer has market. A field without an entry
    // is looked up under its own name. An entry for a field the layout lacks is never consulted,
    // which is why several rows can share one map.
    std::map<std::string, std::string> derived;
};

constexpr const char* kHoldings = "FUN=410503&TBL_IN=fundid;;";
// Only the presence of the source column is tested, not the window's calculation: incomepercent
// passes as soon as the answer has profitprice.
const std::map<std::string, std::string> kHoldingCells = {
    {"stkInterest", "stkcode"}, {"incomepercent", "profitprice"}, {"assetspercent", "mktval"}};
const std::map<std::string, std::string> kTradeCells = {{"stkfullname", "stkname"}, {"remark", "market"}};
const std::map<std::string, std::string> kRiskLevelCells = {
    {"infotype", "RATING_LVL_NAME"}, {"risklevel", "RATING_LVL_NAME"}, {"remark", "RATING_LVL_NAME"}};

// The table and the layout file must name the same paths: a row without a layout fails, and so
// does a layout without a row. The shared maps are copied into the rows during start-up, in order
// of definition within this source, so they have to stay defined above the table.
const SLayoutRow kRows[] = {
    {"\\股票\\买入", kHoldings, {}},
    {"\\股票\\卖出", kHoldings, {}},
    {"\\股票\\市价买入", kHoldings, {}},
    {"\\股票\\市价卖出", kHoldings, {}},
    {"\\股票\\对买对卖", kHoldings, {}},
    {"\\股票\\批量委托\\单账户批量买入", kHoldings, {}},
    {"\\股票\\批量委托\\单账户批量卖出", kHoldings, {}},
    {"\\股票\\其他业务\\转股回售", kHoldings, {}},
    {"\\股票\\其他业务\\权证行权", kHoldings, {}},
    {"\\股票\\预受要约\\要约申报", "FUN=411553&TBL_IN=market;0;", {}},
    {"\\股票\\查询\\资金股份", kHoldings, kHoldingCells},
    {"\\债券\\查询\\资金股份", kHoldings, kHoldingCells},
    {"\\基金\\查询\\资金股份", kHoldings, kHoldingCells},
    {"\\债券\\债券卖出", kHoldings, kHoldingCells},
    {"\\债券\\债券买入", "FUN=410574&TBL_IN=fundid;;", {}},
    {"\\债券\\融资回购", "FUN=410574&TBL_IN=fundid;;", {}},
    {"\\债券\\可转债申购", "FUN=411549&TBL_IN=market,stkcode,issuedate;,,;", {}},
    {"\\债券\\可转债批量申购", "FUN=411549&TBL_IN=market,stkcode,issuedate;,,;", {{"fixnum", "maxqty"}}},
    {"\\债券\\查询\\未到期回购查询", "FUN=410545&TBL_IN=fundid;;", {}},
    {"\\债券\\查询\\标准券查询", "FUN=410574&TBL_IN=fundid;;", {}},
    {"\\股票\\查询\\当日成交", "FUN=410512&TBL_IN=fundid;;", {{"orderstatus", "matchtype"}, {"remark", "market"}}},
    {"\\股票\\查询\\当日委托", "FUN=410510&TBL_IN=fundid;;", kTradeCells},
    {"\\股票\\撤单", "FUN=410510&TBL_IN=fundid;;", kTradeCells},
    {"\\股票\\查询\\历史委托", "FUN=411511&TBL_IN=fundid;;", kTradeCells},
    {"\\股票\\查询\\历史成交", "FUN=411513&TBL_IN=fundid;;", kTradeCells},
    {"\\股票\\查询\\交割单", "FUN=411520&TBL_IN=fundid;;", {}},
    {"\\股票\\股东列表", "FUN=410501&TBL_IN=fundid;;", {}},
    {"\\股票\\查询\\当日资金流水", "FUN=410523&TBL_IN=fundid;;", {}},
    {"\\股票\\银证业务\\转账查询", "FUN=410608&TBL_IN=fundid,moneytype;100200300,0;", {}},
    {"\\股票\\查询\\资金流水", "FUN=411525&TBL_IN=fundid;;", {}},
    {"\\股票\\查询\\成交汇总查询", "FUN=410516&TBL_IN=fundid;;", kTradeCells},
    {"\\股票\\新股申购\\新股申购", "FUN=411549&TBL_IN=market,stkcode,issuedate;,,;", {}},
    {"\\股票\\新股申购\\北交所新股申购", "FUN=410663&TBL_IN=market,stkcode,issuedate;,,;", {}},
    {"\\股票\\新股申购\\可申购新股查询", "FUN=411549&TBL_IN=market;;", {{"quota", "market"}}},
    {"\\股票\\新股申购\\新股申购额度查询", "FUN=410610&TBL_IN=market;;", {}},
    {"\\股票\\新股申购\\配号查询", "FUN=411518&TBL_IN=strdate;;", {{"stkfullname", "stkname"}}},
    {"\\股票\\新股申购\\中签查询", "FUN=411547&TBL_IN=secuid;;", {}},
    {"\\股票\\新股申购\\历史中签查询", "FUN=411560&TBL_IN=secuid;;", {{"stkfullname", "stkname"}}},
    {"\\股票\\新股申购\\新股申购待缴款查询",
     "FUN=411560&TBL_IN=secuid;;",
     {{"stkfullname", "stkname"}, {"needamt", "hitamt"}}},
    {"\\股票\\新股申购\\新股批量申购",
     "FUN=411549&TBL_IN=market,stkcode,issuedate;,,;",
     {{"qty", "maxqty"}, {"notes", "stkattr"}}},
    {"\\股票\\新股申购\\新股申购中签顺序设置", "FUN=411547&TBL_IN=secuid;;", {{"needamt", "hitamt"}}},
    {"\\基金\\场外基金\\基金开户信息\\基金公司", "FUN=417416&TBL_IN=tacode,count;,100;", {}},
    {"\\基金\\场外基金\\基金开户信息\\基金账号", "FUN=410812&TBL_IN=fundid;;", {}},
    {"\\基金\\场外基金\\场外基金查询\\基金代码查询", "FUN=410810&TBL_IN=tacode;0;", {}},
    {"\\基金\\场外基金\\场外基金查询\\基金委托查询", "FUN=411808&TBL_IN=fundid;;", {{"taname", "tacode"}}},
    {"\\基金\\场外基金\\场外基金查询\\基金成交查询", "FUN=411811&TBL_IN=fundid;;", {}},
    {"\\基金\\场外基金\\场外基金查询\\基金冷静期查询", "FUN=410863&TBL_IN=fundid;;", {{"taname", "tacode"}}},
    {"\\基金\\资管产品电子合同\\电子合同查询", "FUN=410888&TBL_IN=fundid;;", {}},
    // The state list shows the kept fund list (not an answer) with the flags of 410888.
    {"\\基金\\资管产品电子合同\\电子合同状态查询",
     "FUN=410888&TBL_IN=fundid;;",
     {{"ofcode", "fundcode"}, {"ofname", "fundname"}, {"statusexplan", "dealflag"}}},
    {"\\基金\\客户风险级别查询", "FUN=99000120&TBL_IN=fundid;;", kRiskLevelCells},
    {"\\股票\\客户风险级别查询", "FUN=99000120&TBL_IN=fundid;;", kRiskLevelCells},
    {"\\基金\\场外基金\\场外基金查询\\基金份额查询",
     "FUN=410809&TBL_IN=fundid;;",
     {{"taname", "tacode"}, {"totalprofitqty", "ofbal"}}},
    {"\\基金\\场外基金\\基金分红设置", "FUN=410809&TBL_IN=fundid;;", {{"taname", "tacode"}}},
    {"\\基金\\场外基金\\基金撤单", "FUN=410815&TBL_IN=fundid;;", {{"taname", "tacode"}}},
    {"\\基金\\场外基金\\基金冷静期撤单", "FUN=410863&TBL_IN=fundid;;", {{"taname", "tacode"}}},
    {"\\基金\\基金定投",
     "FUN=410849&TBL_IN=fundid;;",
     {{"ofname", "ofcode"}, {"taname", "tacode"}, {"taacc", "tacode"}}},
    {"\\基金\\基金定投\\定投申请", "FUN=410810&TBL_IN=tacode;0;", {}},
};

// The paths of the file's layouts, as the file names them.
std::set<std::string> LayoutPaths()
{
    // A set, because only the presence of a path counts; a file that cannot be opened gives an
    // empty one.
    std::set<std::string> paths;
    QFile file(kLayoutFile);
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    QXmlStreamReader xml(&file);
    // The tokens are read as one flat stream, so a Function element is found at whatever depth it
    // is nested. A syntax error ends the loop with the paths gathered until then.
    while (!xml.atEnd() && !xml.hasError())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Function"))
            paths.insert(xml.attributes().value("path").toString().toStdString());
    return paths;
}

// Keeps one logged-in session and one hidden window for answers during the test. A request names
// that window, its handler stores the answer in the members below, and AnswerColumns waits for
// them to fill.
class ListLayoutsAgainstTheDemo : public central_test::CentralWithHost {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base set-up leaves only that function, so the failure has to be
        // asked for here before its objects are used.
        CentralWithHost::SetUp();
        if (HasFatalFailure())
            return;
        peer = central_test::StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        // The login needs the port of a running peer, so the peer is started first.
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        ASSERT_TRUE(reply.CreateMessageWindow());
        // Runs while AnswerColumns pumps messages. Events other than an answer are acknowledged
        // with 0 and leave the members alone.
        reply.OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            if (record->event == KyvernEventAnswer) {
                // The bytes are copied because they are parsed only after this handler has
                // returned.
                answer.assign(record->data, record->data + record->dataLength);
                answerCode = record->functionCode;
            }
            return 0;
        });
    }
    void TearDown() override
    {
        // The answer window goes first and the peer last, so the peer still exists while the base
        // class takes the session down.
        reply.DestroyWindow();
        CentralWithHost::TearDown();
        peer.reset();
    }

    // The answer's columns, empty (with a failure) when the peer answered with an error.
    std::set<std::string> AnswerColumns(const std::string& text)
    {
        // Without this the previous row's answer would end the wait at once, and its columns would
        // be taken for those of this request.
        answer.clear();
        unsigned id = 0;
        const std::vector<BYTE> request = MakeTextRequestBuffer(text);
        // 2015 is the function code the request is sent under, and the answer has to come back
        // with the same one. The reply window's handle tells where to deliver it.
        EXPECT_TRUE(object->Manager()->SendRequestDefault(&id, 2015, request.data(),
                                                          static_cast<unsigned>(request.size()), reply.GetSafeHwnd()));
        EXPECT_TRUE(PumpUntilOrCap([&] { return !answer.empty(); })) << text;
        std::set<std::string> columns;
        std::string function;
        CTextTable table;
        // Another function code or an answer that does not parse is reported with the request
        // text. The empty set returned then makes the fields of that layout fail as well.
        if (answerCode != 2015 || !object->Manager()->ParseAnswer(answer.data(), &function, &table, FALSE)) {
            ADD_FAILURE() << text << " was not answered";
            return columns;
        }
        // Row 0 of the parsed table holds the column names. In the set a name counts once however
        // often it occurs, so count() later gives 0 or 1.
        for (int column = 0; column < table.GetColumnCount(); ++column)
            columns.insert(table.GetValueAt(0, column));
        return columns;
    }

    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWnd reply;
    std::vector<BYTE> answer;
    WORD answerCode = 0;
};

// Walks the table row by row: find the layout, ask the peer the row's request, then look for each
// field's source among the columns. The last loop goes the other way, from the file's paths back
// to the table.
TEST_F(ListLayoutsAgainstTheDemo, EveryFieldIsAColumnOfItsAnswerOrWorkedOutFromOne)
{
    CListLayoutStore layouts;
    layouts.LoadListLayouts(kLayoutFile);
    std::set<std::string> rows;
    for (const SLayoutRow& row : kRows) {
        SCOPED_TRACE(row.path);
        // Noted before the lookup, so a row whose layout is missing still counts as a row in the
        // closing comparison.
        rows.insert(row.path);
        const SListColCfg* layout = layouts.GetListLayout(row.path);
        // Reported without leaving the test, so one run shows the failures of the other rows too;
        // the request is skipped because there are no fields to compare.
        if (layout == nullptr) {
            ADD_FAILURE() << "no layout";
            continue;
        }
        const std::set<std::string> columns = AnswerColumns(row.request);
        for (const SListColItem& field : layout->items) {
            // For the row of 当日成交 a field orderstatus is replaced by matchtype and remark by
            // market, while a field such as stkcode would be looked up as it is.
            const auto derived = row.derived.find(field.key);
            const std::string& source = derived != row.derived.end() ? derived->second : field.key;
            EXPECT_EQ(columns.count(source), 1u) << field.title << " reads " << source;
        }
    }
    // A layout the table does not name is checked by nobody.
    for (const std::string& path : LayoutPaths())
        EXPECT_EQ(rows.count(path), 1u) << path << " has no row";
}

}  // namespace
