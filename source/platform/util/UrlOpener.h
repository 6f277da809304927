#pragma once
// Opening links in the system's browser. Only http and https links without control characters are opened,
// through SDL (no shell); an empty link opens nothing. Tests install a recording opener.
#include <functional>
#include <string>
#include <string_view>

struct URLRequest {
    std::string url;
    explicit URLRequest(std::string url) : url(std::move(url)) {}
};

class Lib {
public:
    // target is the browser window name; the system decides where links open.
    static void getURL(const URLRequest& request, std::string_view target = "");
};

using UrlOpener = std::function<void(const std::string& url)>;
// nullptr restores the system opener.
void setUrlOpener(UrlOpener opener);
// Whether a link would be handed to the opener.
bool urlAllowed(std::string_view url);
