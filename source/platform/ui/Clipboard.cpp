#include "platform/ui/Clipboard.h"

namespace {
std::shared_ptr<ClipboardBackend>& current() {
    static std::shared_ptr<ClipboardBackend> b;
    return b;
}
ClipboardBackend& backend() {
    if (!current()) current() = createSystemClipboard();
    return *current();
}
} // namespace

std::optional<std::string> Clipboard::text() {
    return backend().getText();
}
void Clipboard::setText(const std::string& text) {
    backend().setText(text);
}
void Clipboard::setBackend(std::shared_ptr<ClipboardBackend> b) {
    current() = std::move(b);
}
