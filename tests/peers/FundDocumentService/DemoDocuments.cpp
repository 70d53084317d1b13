/*
 * Makes up an HTML page for a fund's summary or risk disclosure when it is asked for, so no file
 * per fund code has to exist. ServeDemoDocuments sets up the peer with the folder's files, with
 * AnswerFundDocument for paths that have no answer of their own, and with a 404 for the rest.
 * AnswerFundDocument takes a known prefix off the path and CodeOf matches what is left against the
 * two name forms.
 */
#include "peers/FundDocumentService/DemoDocuments.h"

#include "peers/FundDocumentService/CFundDocumentServicePeer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The document prefixes of the demo deployment: the production host's and the test hosts'.
constexpr std::string_view kPrefixes[] = {"/path/path/demo/", "/filePath/upload/demo/", "/filePath/demo/"};
constexpr std::size_t kCodeLength = 6;

// The fund code of "<kind>-<code>.html", or empty.
std::string CodeOf(std::string_view name, std::string_view kind)
{
    constexpr std::string_view kSuffix = ".html";
    // The exact length comes first and keeps the indexing below inside the name. For "summary" it
    // is 7 + 1 + 6 + 5 = 19, so "summary-00001.html" with its 18 characters stops here.
    if (name.size() != kind.size() + 1 + kCodeLength + kSuffix.size() || name.substr(0, kind.size()) != kind ||
        name[kind.size()] != '-' || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return {};
    const std::string_view code = name.substr(kind.size() + 1, kCodeLength);
    const bool digits =
        std::all_of(code.begin(), code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return digits ? std::string(code) : std::string();
}

std::string Page(const std::string& title, const std::string& text)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h2>" + title + "</h2><p>" +
           text + "</p></body></html>";
}

bool AnswerFundDocument(const std::string& path, std::string* body, std::string* contentType)
{
    for (const std::string_view prefix : kPrefixes) {
        // Searching backwards from position 0 can only match at the start, so this is a "starts
        // with" test.
        if (path.rfind(prefix, 0) != 0)
            continue;
        const std::string_view name = std::string_view(path).substr(prefix.size());
        if (const std::string code = CodeOf(name, "summary"); !code.empty()) {
            *body = Page("基金产品概要（" + code + "）",
                         "本文件为演示用的基金产品概要，列明基金的投资目标、投资范围、费用与风险收益特征。");
        } else if (const std::string book = CodeOf(name, "book"); !book.empty()) {
            *body = Page("基金风险揭示书（" + book + "）",
                         "本文件为演示用的基金风险揭示书。基金投资有风险，基金的过往业绩并不预示其未来表现，"
                         "请您在投资前认真阅读基金合同、招募说明书等法律文件。");
        } else {
            // No prefix begins with another, so the remaining ones need no try.
            return false;
        }
        *contentType = "text/html; charset=utf-8";
        return true;
    }
    return false;
}

}  // namespace

bool ServeDemoDocuments(CFundDocumentServicePeer& peer, const std::string& folder)
{
    peer.SetAnswer(404, "not found", "text/plain");
    peer.SetPathAnswerer(AnswerFundDocument);
    return peer.ServeFolder(folder);
}
