#pragma once

// The must-read documents of a fund order as the fund views show them: the product summary
// (11026) and the risk disclosure of a first trade (11029), each the document at its address in
// a dialog of the screen's size whose pages see the plug-in's page-script object. UI thread.
#include <string>

class CWnd;

namespace mirelle {

enum class EFundDocument { Summary, RiskTip };

// The dialog's result: IDOK once the investor has read the document and confirmed it.
[[nodiscard]] int RunFundDocumentDialog(EFundDocument document, const std::string& address, CWnd* parent);

}  // namespace mirelle
