#pragma once

// What the tests of the suitability steps and of the windows that run them share: the name of
// a dialog the steps show (and the page of a web confirmation), and the document service's
// answers to the three fund document queries.
#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Business/Mirelle/Suitability/CAdequacyConfirmDlg.h"
#include "Business/Mirelle/Suitability/CConfirmDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"

#include <memory>
#include <string>

namespace fundreq_test {

// Settings/Deployment.ini of the steps' tests: the document host, the brokerage's names and
// web site, the hotline.
inline constexpr const char* kSuitabilityDeployment =
    "[FundDocumentService]\nApplicationId=APP9\nGrantKey=0123456789abcdef0123456789abcdef\n"
    "DocumentPrefix=https://docs.example/path/path/\n"
    "[FundPlugin]\nCompanyName=演示证券\nWebSite=https://www.example\nOnlineBusinessName=网上营业厅\n"
    "OnlineBusinessSite=https://online.example\n[OrderViews]\nServicePhone=95500\n";

// Writes it to the file given, in the code page the file is read in.
inline bool WriteSuitabilityDeployment(const std::string& path)
{
    return plat::WriteFileAtomic(path, plat::Utf8ToGbk(kSuitabilityDeployment));
}

// "web:<address>" or "web:html", "noAgreement", "refused", "summary", "riskBook"; empty for
// any other dialog.
inline std::string SuitabilityDialogKind(CDialog& d)
{
    if (auto* web = dynamic_cast<mirelle::CWebConfirmDlg*>(&d))
        return web->IsAddress() ? "web:" + web->PageText() : "web:html";
    if (dynamic_cast<mirelle::CConfirmDlg*>(&d) != nullptr)
        return "noAgreement";
    if (dynamic_cast<mirelle::CAdequacyConfirmDlg*>(&d) != nullptr)
        return "refused";
    if (dynamic_cast<CFundInfoBrowserDlg*>(&d) != nullptr)
        return "summary";
    if (dynamic_cast<CFundRiskTipBrowserDlg*>(&d) != nullptr)
        return "riskBook";
    return {};
}

// The document service's answer to a fund document query: the summary "s.pdf", the first-trade
// flag as given, the book "b.pdf" of version 3.1.
inline std::unique_ptr<Event> FundDocumentEvent(const SentRequest& r, const std::string& firstTradeFlag)
{
    const std::string text(r.body.begin() + 20, r.body.end() - 1);
    if (text.find("ZEZO.S710069") != std::string::npos)
        return DocumentAnswer(r.id, r.reply, 0, "FUN=ZEZO.S710069&TBL_OUT=ATT_CON;s.pdf;");
    if (text.find("ZEZO.710013") != std::string::npos)
        return DocumentAnswer(r.id, r.reply, 0, "FUN=ZEZO.710013&TBL_OUT=RISK_SHOW_FIRST;" + firstTradeFlag + ";");
    return DocumentAnswer(r.id, r.reply, 0, "FUN=ZEZO.710028&TBL_OUT=ATT_CON,VERSION;b.pdf,3.1;");
}

// A sent request's function: a document query by its service, a text request by its "FUN".
inline std::string SentFunction(const SentRequest& r)
{
    if (r.code == RequestKindBinaryDocument) {
        const std::string text(r.body.begin() + 20, r.body.end() - 1);
        return text.substr(4, text.find('&') - 4);
    }
    if (r.text.rfind("FUN=", 0) == 0)
        return r.text.substr(4, r.text.find('&') - 4);
    return r.text;
}

}  // namespace fundreq_test
