/*
 * Forwards clipboard text to one shared backend, picked on first use and replaceable at run time.
 */
#include "platform/ui/Clipboard.h"

namespace {
// No system clipboard: holds nothing, takes nothing.
class NoClipboard : public ClipboardBackend {
public:
    std::optional<std::string> getText() override { return std::nullopt; }
    void setText(const std::string&) override {}
};

std::shared_ptr<ClipboardBackend>& current() {
    static std::shared_ptr<ClipboardBackend> b;
    return b;
}
ClipboardBackend& backend() {
    // Checked on every call, so after setBackend(nullptr) the next use creates a backend again.
    // Without an installed factory that is a NoClipboard, so callers never meet null.
    if (!current())
        current() = createSystemClipboard ? createSystemClipboard() : std::make_shared<NoClipboard>();
    return *current();
}
} // namespace

std::shared_ptr<ClipboardBackend> (*createSystemClipboard)() = nullptr;

std::optional<std::string> Clipboard::text() {
    return backend().getText();
}
void Clipboard::setText(const std::string& text) {
    backend().setText(text);
}
void Clipboard::setBackend(std::shared_ptr<ClipboardBackend> b) {
    current() = std::move(b);
}
