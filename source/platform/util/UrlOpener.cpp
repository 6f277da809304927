/*
 * Checks a web link, then passes it to the installed opener if there is one and to SDL otherwise.
 */
#include "platform/util/UrlOpener.h"

#include <SDL.h>

#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {
UrlOpener& opener() {
    static UrlOpener o;
    return o;
}
} // namespace

void setUrlOpener(UrlOpener o) {
    opener() = std::move(o);
}

bool urlAllowed(std::string_view url) {
    std::string lower = StringTools::toLowerCase(url);
    size_t rest = StringTools::startsWith(lower, "http://")    ? 7
                  : StringTools::startsWith(lower, "https://") ? 8
                                                               : 0;
    if (rest == 0 || url.size() == rest) return false; // not a web link, or no host
    // Unsigned, so that UTF-8 bytes above 0x7F don't count as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

void Lib::getURL(const URLRequest& request, std::string_view) {
    if (request.url.empty()) return;
    if (!urlAllowed(request.url)) {
        trace("link not opened: ", request.url);
        return;
    }
    if (opener()) {
        opener()(request.url);
        return;
    }
    if (SDL_OpenURL(request.url.c_str()) != 0) trace("cannot open link ", request.url, ": ", SDL_GetError());
}
