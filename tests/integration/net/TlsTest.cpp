// wss:// against a scripted peer with certificates made for the test: the chain is verified (a private CA
// is refused unless trusted), the host name or address is checked, and SNI names the host.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "ScriptedPeer.h"

namespace nettest {
namespace {

// A self-signed certificate for the given subjectAltName, made with the openssl tool.
struct Certificate {
    std::string cert;
    std::string key;
};

// `name` is both the certificate's common name and the stem of its files: "localhost" in /tmp/d
// gives /tmp/d/localhost.crt and /tmp/d/localhost.key. The arguments go into a shell command
// unquoted, so they must hold no spaces or shell characters.
std::optional<Certificate> MakeCertificate(const std::string& dir, const std::string& name,
                                           const std::string& san) {
    Certificate c{dir + "/" + name + ".crt", dir + "/" + name + ".key"};
    // -nodes leaves the key without a passphrase, so it can be loaded without a prompt. The tool's
    // output is discarded, which leaves the exit status as the only sign of failure.
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + name +
                          " -keyout " + c.key + " -out " + c.cert + " -addext subjectAltName=" + san +
                          " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return c;
}

class Tls : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests dereference local_
    // and other_ without checking them again.
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char dirTemplate[] = "/tmp/discsoccer-tls-XXXXXX";
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        dir_ = dirTemplate;
        local_ = MakeCertificate(dir_, "localhost", "DNS:localhost,IP:127.0.0.1");
        other_ = MakeCertificate(dir_, "elsewhere", "DNS:elsewhere.test");
        ASSERT_TRUE(local_ && other_) << "the openssl tool is needed to make test certificates";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
    std::optional<Certificate> local_;
    std::optional<Certificate> other_;
};

TEST_F(Tls, ConnectsWhenTheChainAndTheNameCheckOutAndSendsSni) {
    for (const char* host : {"localhost", "127.0.0.1"}) {
        ScriptedPeer peer(ScriptedPeer::Tls{local_->cert, local_->key});
        auto options = FastOptions(peer.Url(host));
        // A self-signed certificate is its own issuer, so naming it as an extra CA is enough to
        // complete the chain.
        options.extraCaFile = local_->cert;
        ClientUnderTest c(options);
        ASSERT_TRUE(peer.Accept()) << host;
        EXPECT_EQ(peer.Target(), "/socket.io/?EIO=4&transport=websocket");
        EXPECT_EQ(peer.ServerName(), std::string(host) == "localhost" ? "localhost" : "")
            << "SNI names hosts only";
        ASSERT_TRUE(peer.Join("secure"));
        ASSERT_TRUE(c.WaitChange("connected secure")) << host;
        c.client->Emit("hello", net::Json{{"over", "tls"}});
        // A timeout yields nullopt, which compares unequal to the text, so a missing frame fails
        // here too.
        EXPECT_EQ(peer.Receive(), R"(42["hello",{"over":"tls"}])");
    }
}

TEST_F(Tls, RefusesAnUntrustedChainOrAnotherHostsCertificateAndRetries) {
    struct Case {
        const char* name;
        const Certificate* served;
        bool trustIt;
        const char* host;
    };
    // Each case breaks one condition only. The first serves a certificate that does match
    // localhost but is not trusted; the other two trust the served certificate, so only the name
    // or address check can refuse it.
    const Case cases[] = {
        {"self-signed, not trusted", &*local_, false, "localhost"},
        {"trusted, but for another name", &*other_, true, "localhost"},
        {"trusted, but not for this address", &*other_, true, "127.0.0.1"},
    };
    for (const auto& test : cases) {
        ScriptedPeer peer(ScriptedPeer::Tls{test.served->cert, test.served->key});
        auto options = FastOptions(peer.Url(test.host));
        if (test.trustIt) options.extraCaFile = test.served->cert;
        ClientUnderTest c(options);
        // Accept has to run before the wait for the error, since it serves the handshake in which
        // the client sees the certificate. It returns false because the upgrade is not reached.
        EXPECT_FALSE(peer.Accept()) << test.name;
        ASSERT_TRUE(c.WaitChange("error")) << test.name;
        EXPECT_NE(c.LastChange().find("certificate verify failed"), std::string::npos) << c.LastChange();
        EXPECT_NE(c.LastChange().find("retry"), std::string::npos) << c.LastChange();
        EXPECT_FALSE(c.client->IsConnected());
    }
}

}  // namespace
}  // namespace nettest
