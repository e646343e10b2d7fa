#include "updates/updater/Fetch.h"

#include "platform/linux/queue/EventLoopQueue.h"
#include "support/LoopbackServer.h"
#include "support/WaitUntil.h"

#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <gtest/gtest.h>
#include <optional>

using namespace amberquill;
using namespace Qt::StringLiterals;

namespace {

// Self-signed, for 127.0.0.1 and updates.invalid; made for these tests and used nowhere else.
constexpr const char* keyText = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgYZ7X7gVY5YL1laKS
+lBuIgLiABg2R1d2krtcKFr7zrahRANCAASjYs6VA3GhjNwUIQlQAz/xdB8eNpdU
lS0KO8SMCYhrvsoXhac3YY18hvwmsxAklQ2+9A1KH9IgSam7lmUM2ua/
-----END PRIVATE KEY-----
)";
constexpr const char* certificateText = R"(-----BEGIN CERTIFICATE-----
MIIBeDCCAR+gAwIBAgIBATAKBggqhkjOPQQDAjAaMRgwFgYDVQQDDA91cGRhdGVz
LmludmFsaWQwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBoxGDAW
BgNVBAMMD3VwZGF0ZXMuaW52YWxpZDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IA
BKNizpUDcaGM3BQhCVADP/F0Hx42l1SVLQo7xIwJiGu+yheFpzdhjXyG/CazECSV
Db70DUof0iBJqbuWZQza5r+jVDBSMA8GA1UdEwEB/wQFMAMBAf8wIAYDVR0RBBkw
F4cEfwAAAYIPdXBkYXRlcy5pbnZhbGlkMB0GA1UdDgQWBBQDDaF64i6IVd3CQ84J
3TOrWPQEjjAKBggqhkjOPQQDAgNHADBEAiAUcFIPHM9nhprNncpwOIJnabAOAg9W
WuCQWSInH3veFQIgR+mCdMYtGIr6EXKWfL8fifka/td/HUctIMQgM/EGMgE=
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
        return result.value_or(QByteArray("no answer"));
    }

    QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    EventLoopQueue queue;
    LoopbackServer server{secureServer(), QStringLiteral("https")};
};

// The application's HTTP proxy. It connects every tunnel (CONNECT) to the same port of this machine.
class TunnelProxy final : public QObject {
public:
    explicit TunnelProxy(quint16 port)
        : port_(port) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* const client = server_.nextPendingConnection()) {
                serve(*client);
            }
        });
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, server_.serverPort()));
    }
    ~TunnelProxy() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    TunnelProxy(const TunnelProxy&) = delete;
    TunnelProxy& operator=(const TunnelProxy&) = delete;

    // The first lines of all requests.
    [[nodiscard]] const QByteArrayList& requests() const { return requests_; }

private:
    void serve(QTcpSocket& client) {
        auto* const upstream = new QTcpSocket(&client);
        connect(&client, &QTcpSocket::readyRead, this, [this, &client, upstream] {
            if (upstream->state() == QAbstractSocket::ConnectedState) {
                upstream->write(client.readAll());
            } else if (const QByteArray head = client.peek(maximumHead); head.contains("\r\n\r\n")) {
                client.skip(head.size());
                requests_ += head.first(head.indexOf("\r\n"));
                upstream->connectToHost(QHostAddress::LocalHost, port_);
            }
        });
        connect(upstream, &QTcpSocket::connected, &client,
                [&client] { client.write("HTTP/1.1 200 Connection established\r\n\r\n"); });
        connect(upstream, &QTcpSocket::readyRead, &client,
                [&client, upstream] { client.write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, &client, &QTcpSocket::disconnectFromHost);
        connect(&client, &QTcpSocket::disconnected, &client, &QObject::deleteLater);
    }

    static constexpr qint64 maximumHead = 10'000;

    quint16 port_;
    QTcpServer server_;
    QByteArrayList requests_;
};

// A trusted server on another machine, https://updates.invalid, and a plain one on this machine.
class RemoteFetchTest : public SecureFetchTest {
protected:
    RemoteFetchTest() {
        trust(certificate());
        local.serve("/feed", LoopbackServer::ok("local"));
    }

    static QUrl remote(const QString& path) { return QUrl(u"https://updates.invalid"_s + path); }

    LoopbackServer local;
    TunnelProxy proxy{static_cast<quint16>(server.address("/").port())};
    const QByteArray tunnel = "CONNECT updates.invalid:443 HTTP/1.1";
};

} // namespace

TEST_F(SecureFetchTest, FetchesFromAServerWithATrustedCertificate) {
    trust(certificate());
    EXPECT_EQ(fetched(server.address("/feed")), Fetched(QByteArray("hello")));
}

TEST_F(SecureFetchTest, SendsNoRequestToAServerWithAnUntrustedCertificate) {
    EXPECT_EQ(fetched(server.address("/feed")), Fetched(FetchError::ConnectionFailed));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SecureFetchTest, SendsNoRequestToAServerWithACertificateForAnotherHost) {
    trust(certificate());
    QUrl address = server.address("/feed");
    address.setHost(QStringLiteral("localhost"));
    EXPECT_EQ(fetched(address), Fetched(FetchError::ConnectionFailed));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(RemoteFetchTest, AnotherMachineIsReachedThroughTheProxy) {
    EXPECT_EQ(fetched(remote(u"/feed"_s)), Fetched(QByteArray("hello")));
    EXPECT_EQ(proxy.requests(), QByteArrayList{tunnel});
}

TEST_F(RemoteFetchTest, ThisMachineIsReachedWithoutTheProxy) {
    QUrl named = local.address("/feed");
    named.setHost(u"localhost"_s);
    for (const QUrl& address : {local.address("/feed"), named}) {
        EXPECT_EQ(fetched(address), Fetched(QByteArray("local"))) << address.toString().toStdString();
    }
    EXPECT_EQ(fetched(server.address("/feed")), Fetched(QByteArray("hello")));
    EXPECT_EQ(proxy.requests(), QByteArrayList());
}

TEST_F(RemoteFetchTest, ARedirectToAnotherMachineIsFollowedThroughTheProxy) {
    local.serve("/moved", LoopbackServer::redirect("/moved-again"));
    local.serve("/moved-again", LoopbackServer::redirect("https://updates.invalid/feed"));
    EXPECT_EQ(fetched(local.address("/moved")), Fetched(QByteArray("hello")));
    EXPECT_EQ(proxy.requests(), QByteArrayList{tunnel});
}

TEST_F(RemoteFetchTest, AnotherMachineMayNotRedirectToThisOne) {
    QUrl named = local.address("/feed");
    named.setHost(u"localhost"_s);
    for (const QUrl& target : {local.address("/feed"), named, server.address("/feed")}) {
        server.serve("/moved", LoopbackServer::redirect(target.toEncoded()));
        EXPECT_EQ(fetched(remote(u"/moved"_s)), Fetched(FetchError::ForbiddenAddress))
            << target.toString().toStdString();
    }
    EXPECT_TRUE(local.requests().empty());
    EXPECT_EQ(server.requests().size(), 3U) << "only the redirects were requested";
}

TEST_F(RemoteFetchTest, AnotherMachineMayNotRedirectToPlainHttp) {
    server.serve("/moved", LoopbackServer::redirect("http://updates.invalid/feed"));
    EXPECT_EQ(fetched(remote(u"/moved"_s)), Fetched(FetchError::ForbiddenAddress));
    EXPECT_EQ(proxy.requests(), QByteArrayList{tunnel});
}

TEST_F(RemoteFetchTest, AnotherMachineMayRedirectToAnotherPath) {
    server.serve("/moved", LoopbackServer::redirect("/feed"));
    EXPECT_EQ(fetched(remote(u"/moved"_s)), Fetched(QByteArray("hello")));
}

TEST_F(RemoteFetchTest, PlainHttpFromAnotherMachineIsNotFetched) {
    EXPECT_EQ(fetched(QUrl(u"http://updates.invalid/feed"_s)), Fetched(FetchError::ForbiddenAddress));
    EXPECT_EQ(proxy.requests(), QByteArrayList());
}
