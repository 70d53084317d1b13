// The demo's document service: serves the files of a folder by their paths and the fund
// documents the demo trading server names, on a loopback port (the demo settings name
// http://127.0.0.1:9080/...), until it is stopped. Port 0 takes a port the system gives, which
// the line that says it serves names.
//   fund-document-peer [--port N] [--documents FOLDER]
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "peers/FundDocumentService/DemoDocuments.h"
#include "peers/PeerCommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: fund-document-peer [--port N] [--documents FOLDER]\n"
    "  --port N            the loopback port to serve (default 9080; 0: one the system gives)\n"
    "  --documents FOLDER  the folder whose files are served by path\n"
    "                      (default: the demo's documents)\n"
    "  --help              print this and exit\n";

}  // namespace

int main(int argc, char** argv)
{
    std::uint16_t port = 9080;
    std::string folder = FUND_DOCUMENT_PEER_DEMO_DOCUMENTS;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool valued = option == "--port" || option == "--documents";
        if (!valued || i + 1 >= argc) {
            std::fprintf(stderr, "fund-document-peer: %s %s\n%s", valued ? "no value for" : "unknown option",
                         option.c_str(), kUsage);
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--documents") {
            folder = value;
            continue;
        }
        const auto number = peers::ParsePort(value);
        if (!number) {
            std::fprintf(stderr, "fund-document-peer: not a port (0-65535): '%s'\n%s", value.c_str(), kUsage);
            return 2;
        }
        port = *number;
    }
    QCoreApplication app(argc, argv);
    CFundDocumentServicePeer peer(CFundDocumentServicePeer::Transport::Plain, port);
    if (!peer.Listening() || !ServeDemoDocuments(peer, folder)) {
        std::fprintf(stderr, "fund-document-peer: cannot serve %s on 127.0.0.1:%u\n", folder.c_str(), port);
        return 1;
    }
    std::fprintf(stderr, "fund-document-peer: serving %s on 127.0.0.1:%u\n", folder.c_str(), peer.Port());
    return app.exec();
}
