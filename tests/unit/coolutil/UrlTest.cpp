/*
 * Checks the regular-expression wrapper and the way from a site string to the URL opener. A
 * recorder stands in for the opener, so no browser starts and each case compares exactly what
 * reached it.
 */
#include <gtest/gtest.h>

#include "core/CoolUtil.h"
#include "platform/util/EReg.h"
#include "platform/util/UrlOpener.h"

TEST(EReg, MatchesWithGroupsAndOptions) {
    EReg web("^(https?)://(\\w+)");
    ASSERT_TRUE(web.match("https://site/x"));
    EXPECT_EQ(web.matched(1), "https");
    EXPECT_EQ(web.matched(2), "site");
    // The pattern has two groups, so index 3 is past the last one and throws instead of giving an
    // empty string.
    EXPECT_THROW(web.matched(3), std::out_of_range);
    EXPECT_FALSE(web.match("HTTPS://site"));
    EXPECT_TRUE(EReg("^https?://", "i").match("HTTPS://site"));
    EXPECT_THROW(EReg("(unclosed"), std::invalid_argument);
}

TEST(BrowserLoad, AddsTheSchemeOnlyWhenMissingAndOpensNothingUnsafe) {
    std::vector<std::string> opened;
    setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* site;
        const char* opens; // nullptr: nothing
    } cases[] = {
        {"https://example.com/a", "https://example.com/a"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://example.com", "http://HTTPS://example.com"},
        {"example.com", "http://example.com"},
        {"", nullptr},
        {"example.com/a b\n", nullptr},
        {"http://x\x01y", nullptr},
    };
    for (const auto& c : cases) {
        opened.clear();
        CoolUtil::browserLoad(c.site);
        if (c.opens)
            EXPECT_EQ(opened, std::vector<std::string>{c.opens}) << c.site;
        else
            EXPECT_TRUE(opened.empty()) << c.site;
    }
    // Straight through the platform: only web links with a host.
    opened.clear();
    Lib::getURL(URLRequest("file:///etc/passwd"));
    Lib::getURL(URLRequest("http://"));
    Lib::getURL(URLRequest(""));
    EXPECT_TRUE(opened.empty());
    // The recorder holds a reference to the local vector, so it is taken out before that vector
    // goes away.
    setUrlOpener(nullptr);
}
