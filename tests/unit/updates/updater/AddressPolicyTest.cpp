#include "updates/updater/AddressPolicy.h"

#include <gtest/gtest.h>

using namespace amberquill;

namespace {

QUrl url(const char* text) {
    return QUrl(QString::fromLatin1(text), QUrl::StrictMode);
}

} // namespace

TEST(AddressPolicy, HttpsIsAllowedFromAnyHost) {
    EXPECT_TRUE(mayFetch(url("https://example.org/feed.xml")));
    EXPECT_TRUE(mayFetch(url("HTTPS://Example.org:8443/feed.xml?a=b")));
}

TEST(AddressPolicy, PlainHttpIsAllowedFromThisMachineOnly) {
    EXPECT_FALSE(mayFetch(url("http://example.org/feed.xml")));
    EXPECT_FALSE(mayFetch(url("http://192.168.0.1/feed.xml")));
    EXPECT_FALSE(mayFetch(url("http://localhost.example.org/")));
    EXPECT_FALSE(mayFetch(url("http://127.0.0.1.example.org/")));
    EXPECT_FALSE(mayFetch(url("http://0.0.0.0/")));
    EXPECT_TRUE(mayFetch(url("http://localhost/feed.xml")));
    EXPECT_TRUE(mayFetch(url("http://LocalHost:8000/feed.xml")));
    EXPECT_TRUE(mayFetch(url("http://127.0.0.1:8000/feed.xml")));
    EXPECT_TRUE(mayFetch(url("http://127.8.7.6/")));
    EXPECT_TRUE(mayFetch(url("http://[::1]/feed.xml")));
}

TEST(AddressPolicy, OtherSchemesAreForbidden) {
    for (const char* const text :
         {"file:///etc/passwd", "ftp://example.org/", "data:text/xml,<rss/>", "qrc:/feed.xml",
          "//example.org/feed.xml", "feed.xml", "", "https:///feed.xml", "https://a b/"}) {
        EXPECT_FALSE(mayFetch(url(text))) << text;
    }
}

TEST(AddressPolicy, UserNamesAndPasswordsAreForbidden) {
    EXPECT_FALSE(mayFetch(url("https://example.org@evil.example/")));
    EXPECT_FALSE(mayFetch(url("https://me:secret@example.org/")));
}

TEST(AddressPolicy, OtherMachinesMayNotLeadToThisOne) {
    EXPECT_TRUE(mayLeadTo(url("https://example.org/a"), url("https://example.net/b")));
    EXPECT_FALSE(mayLeadTo(url("https://example.org/a"), url("http://example.org/b")));
    EXPECT_FALSE(mayLeadTo(url("https://example.org/a"), url("http://127.0.0.1/b")));
    EXPECT_FALSE(mayLeadTo(url("https://example.org/a"), url("https://localhost/b")));
    EXPECT_TRUE(mayLeadTo(url("http://127.0.0.1/a"), url("http://localhost/b")));
    EXPECT_TRUE(mayLeadTo(url("http://127.0.0.1/a"), url("https://example.org/b")));
    EXPECT_FALSE(mayLeadTo(url("http://127.0.0.1/a"), url("http://example.org/b")));
}
