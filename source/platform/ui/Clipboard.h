#pragma once
// The system clipboard behind an interface: the system's by default (SDL, once video runs), a fake in
// tests. Text only.
#include <memory>
#include <optional>
#include <string>

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Null when the clipboard holds no text.
    virtual std::optional<std::string> getText() = 0;
    virtual void setText(const std::string& text) = 0;
};

class Clipboard {
public:
    static std::optional<std::string> text();
    static void setText(const std::string& text);
    // Null restores the system clipboard.
    static void setBackend(std::shared_ptr<ClipboardBackend> backend);
};

// The system clipboard, empty while the backend's video is not running. Installed by the window backend
// (SDL); with none, the clipboard holds nothing and takes nothing.
extern std::shared_ptr<ClipboardBackend> (*createSystemClipboard)();
