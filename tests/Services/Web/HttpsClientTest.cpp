/*
 * Checks the HTTPS poster against local peers that record the requests they receive. A good post
 * must arrive with its line, headers and body unchanged and bring back the answer's body. An
 * unverified certificate, a wrong or missing scheme, a missing host, a server error and a redirect
 * must leave the answer marked as not sent.
 */
#include "Services/Web/HttpsClient.h"

#include "peers/FundDocumentService/CFundDocumentServicePeer.h"

#include <gtest/gtest.h>

namespace {

using Transport = CFundDocumentServicePeer::Transport;

HttpPoster TestClient()
{
    // The added authority is what lets the peer's certificate verify; a poster made without it
    // refuses the same kind of peer, as the first refusal case shows.
    return QtHttpPoster(SHttpsOptions{10'000, {CFundDocumentServicePeer::TestAuthorityPem()}});
}

TEST(HttpsClient, PostsTheRequestAsGivenAndReturnsTheAnswer)
{
    CFundDocumentServicePeer peer(Transport::Tls);
    peer.SetAnswer(200, "{\"ok\":1}\r\n");
    const SHttpAnswer answer = TestClient()({peer.Origin() + "/fsapi/protected/doadmin?x=1",
                                             {{"appid", "A1"}, {"Content-Type", "application/json"}},
                                             "{\"k\":\"值\"}"});
    ASSERT_TRUE(answer.sent) << answer.error;
    EXPECT_EQ(answer.body, "{\"ok\":1}\r\n");
    // Stops the test unless exactly one request came, which also keeps the index below valid.
    ASSERT_EQ(peer.Requests().size(), 1u);
    const CFundDocumentServicePeer::Request& request = peer.Requests()[0];
    EXPECT_EQ(request.line, "POST /fsapi/protected/doadmin?x=1 HTTP/1.1");
    EXPECT_EQ(request.body, "{\"k\":\"值\"}");
    EXPECT_EQ(CFundDocumentServicePeer::Header(request, "appid"), "A1");
    EXPECT_EQ(CFundDocumentServicePeer::Header(request, "Content-Type"), "application/json");
}

// Every refusal leaves the service without a request, so no key or token left the client.
TEST(HttpsClient, RefusesWhatIsNotAVerifiedHttpsService)
{
    CFundDocumentServicePeer tls(Transport::Tls);
    CFundDocumentServicePeer plain(Transport::Plain);
    const std::string tlsPort = std::to_string(tls.Port());
    struct Case {
        const char* what;
        HttpPoster client;
        std::string url;
    };
    // The first row keeps a good address and changes the client; the others keep the trusting
    // client and change the address.
    const Case cases[] = {
        {"an authority only the tests trust", QtHttpPoster(10'000), tls.Origin() + "/a"},
        {"plain HTTP", TestClient(), plain.Origin() + "/a"},
        {"no scheme", TestClient(), "127.0.0.1:" + tlsPort + "/a"},
        {"another scheme", TestClient(), "ftp://127.0.0.1:" + tlsPort + "/a"},
        {"no host", TestClient(), "https:///a"},
    };
    for (const Case& c : cases) {
        const SHttpAnswer answer = c.client({c.url, {{"apptoken", "secret"}}, "{}"});
        EXPECT_FALSE(answer.sent) << c.what;
        EXPECT_FALSE(answer.error.empty()) << c.what;
    }
    EXPECT_TRUE(tls.Requests().empty());
    EXPECT_TRUE(plain.Requests().empty());
}

TEST(HttpsClient, AServerErrorIsNotAnAnswerAndItsTextKeepsNoQuery)
{
    CFundDocumentServicePeer peer(Transport::Tls);
    peer.SetAnswer(500, "{}");
    const SHttpAnswer answer = TestClient()({peer.Origin() + "/a?ticket=T0PS3CRET", {}, "{}"});
    EXPECT_FALSE(answer.sent);
    // The error text may name the path, but the query can carry a ticket and must stay out of it.
    EXPECT_NE(answer.error.find("/a"), std::string::npos) << answer.error;
    EXPECT_EQ(answer.error.find("T0PS3CRET"), std::string::npos) << answer.error;
    // The request did reach the service, so sent being false does not mean that the server saw
    // nothing.
    EXPECT_EQ(peer.Requests().size(), 1u);
}

TEST(HttpsClient, FollowsNoRedirectToAnotherOrigin)
{
    CFundDocumentServicePeer service(Transport::Tls);
    CFundDocumentServicePeer elsewhere(Transport::Tls);
    // Status 307 asks a client to repeat the POST with its body at the new address. The second
    // peer is set up like the first, and its empty request list shows that the client did not
    // follow.
    service.SetAnswer(307, "");
    service.AddAnswerHeader("Location", elsewhere.Origin() + "/a");
    const SHttpAnswer answer = TestClient()({service.Origin() + "/a", {{"apptoken", "secret"}}, "{}"});
    EXPECT_FALSE(answer.sent);
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_TRUE(elsewhere.Requests().empty());
}

}  // namespace
