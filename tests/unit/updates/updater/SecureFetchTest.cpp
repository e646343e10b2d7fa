#include "updates/updater/Fetch.h"

#include "platform/linux/queue/EventLoopQueue.h"
#include "support/LoopbackServer.h"
#include "support/WaitUntil.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <gtest/gtest.h>
#include <optional>

using namespace amberquill;

namespace {

// For 127.0.0.1, made for these tests and good for nothing else: it vouches for itself.
constexpr const char* keyText = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgRhlyx86e8RnSN/3K
SeYl5hnP2jmrArB82ERmtLrXINmhRANCAARX3oPba1tXkWvhLgPm9dW8q0Y7+ro7
KGT+Fw3skEy2Gastpq5BW6wBw+J/TY8wh1DCoj5FeVe821q+hUExd9/d
-----END PRIVATE KEY-----
)";
constexpr const char* certificateText = R"(-----BEGIN CERTIFICATE-----
MIIBWzCCAQCgAwIBAgIBATAKBggqhkjOPQQDAjATMREwDwYDVQQDDAhsb29wYmFj
azAgFw0yMDAxMDEwMDAwMDBaGA8yMTIwMDEwMTAwMDAwMFowEzERMA8GA1UEAwwI
bG9vcGJhY2swWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAARX3oPba1tXkWvhLgPm
9dW8q0Y7+ro7KGT+Fw3skEy2Gastpq5BW6wBw+J/TY8wh1DCoj5FeVe821q+hUEx
d9/do0MwQTAPBgNVHRMBAf8EBTADAQH/MA8GA1UdEQQIMAaHBH8AAAEwHQYDVR0O
BBYEFOheVSXmkKYsRhwxkjT1/3Uaq930MAoGCCqGSM49BAMCA0kAMEYCIQCqxYxX
RrBQfRjcoczXLCK+lzoKNPiRe1jm3cQ519Ik0gIhALrCODU/zt2qJhYDsQR1pm6n
GXKUim9X5DOA4KfK+Y7d
-----END CERTIFICATE-----
)";

QSslCertificate certificate() {
    return QSslCertificate(QByteArray(certificateText));
}

std::unique_ptr<QTcpServer> secureServer() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate());
    configuration.setPrivateKey(QSslKey(QByteArray(keyText), QSsl::Ec));
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return server;
}

class SecureFetchTest : public testing::Test {
protected:
    SecureFetchTest() { server.serve("/feed", LoopbackServer::ok("hello")); }
    ~SecureFetchTest() override { QSslConfiguration::setDefaultConfiguration(before); }

    static void trust(const QSslCertificate& trusted) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(trusted);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    Fetched fetched(const QUrl& address) {
        constexpr qint64 limit = 1000;
        Fetch fetch(queue);
        std::optional<Fetched> result;
        fetch.get(address, limit, [&result](const Fetched& what) { result = what; });
        EXPECT_TRUE(waitUntil([&result] { return result.has_value(); }));
        return result.value_or(QByteArray("nothing came"));
    }

    QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    EventLoopQueue queue;
    LoopbackServer server{secureServer(), QStringLiteral("https")};
};

} // namespace

TEST_F(SecureFetchTest, AnswersTheBodyOfAServerThatIsVouchedFor) {
    trust(certificate());
    EXPECT_EQ(fetched(server.address("/feed")), Fetched(QByteArray("hello")));
}

TEST_F(SecureFetchTest, AsksNothingOfAServerThatNobodyVouchesFor) {
    EXPECT_EQ(fetched(server.address("/feed")), Fetched(FetchError::ConnectionFailed));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SecureFetchTest, AsksNothingOfAServerOfAnotherName) {
    trust(certificate());
    QUrl address = server.address("/feed");
    address.setHost(QStringLiteral("localhost"));
    EXPECT_EQ(fetched(address), Fetched(FetchError::ConnectionFailed));
    EXPECT_TRUE(server.requests().empty());
}
