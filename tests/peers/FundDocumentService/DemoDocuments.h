#pragma once

// The demo's document service as scripts/run.sh starts it (fund-document-peer): the files of a
// folder by their paths (the e-contract documents, the disclosure pages of the brokerage's web
// site, its online business page), and the fund documents the demo trading server names for
// any fund code ("demo/summary-<code>.html", "demo/book-<code>.html") under the document
// prefixes of the demo deployment settings. Anything else is "404 not found".
#include <string>

class CFundDocumentServicePeer;

// false when the folder cannot be read.
bool ServeDemoDocuments(CFundDocumentServicePeer& peer, const std::string& folder);
