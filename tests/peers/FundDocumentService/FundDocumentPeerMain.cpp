// The demo's document service: serves the files of a folder by their paths on a loopback port
// (the demo settings name http://127.0.0.1:9080/econtract/...), until it is stopped. Port 0 takes
// a port the system gives, which the line that says it serves names.
//   fund-document-peer [--port N] [--documents FOLDER]
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::uint16_t port = 9080;
    std::string folder = FUND_DOCUMENT_PEER_DEMO_DOCUMENTS;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--port")
            port = static_cast<std::uint16_t>(std::atoi(argv[i + 1]));
        else if (option == "--documents")
            folder = argv[i + 1];
    }
    CFundDocumentServicePeer peer(CFundDocumentServicePeer::Transport::Plain, port);
    peer.SetAnswer(404, "not found", "text/plain");
    if (!peer.Listening() || !peer.ServeFolder(folder)) {
        std::fprintf(stderr, "fund-document-peer: cannot serve %s on 127.0.0.1:%u\n", folder.c_str(), port);
        return 1;
    }
    std::fprintf(stderr, "fund-document-peer: serving %s on 127.0.0.1:%u\n", folder.c_str(), peer.Port());
    return app.exec();
}
