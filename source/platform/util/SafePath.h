#pragma once
// Guards paths built from chart, script, save or typed text so they cannot leave a game folder. A name is
// refused when it is empty, absolute, or holds "..", "\", ":", NUL or a control character, and when the
// joined path, with links resolved, would land outside the root.
#include <string>
#include <string_view>

class SafePath {
public:
    SafePath(std::string_view root, std::string_view name, std::string_view ext = "");

    explicit operator bool() const { return ok_; }
    bool ok() const { return ok_; }
    // root + "/" + name + ext, as a relative game path; empty when refused.
    const std::string& path() const { return path_; }

    // The name test alone, for text that is joined elsewhere.
    static bool safeName(std::string_view name);

private:
    bool ok_ = false;
    std::string path_;
};
