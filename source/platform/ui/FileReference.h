#pragma once
// Saving a text to a file the user picks. save() opens an overlay on the current screen with a path field
// (the working folder plus the suggested name), OK and Cancel, and asks before replacing a file. The file
// is written only at the path in the field, through a temporary file in the same folder that is renamed
// over it, so a failed write never leaves a half-written file. The outcome reaches the listeners on a
// later frame: "complete", "cancel", or "ioError" with the system's reason; an error also stays on screen
// until dismissed, since the editors' handlers show nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Event {
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CANCEL = "cancel";
    std::string type;
    // The path written (complete) or the reason (ioError).
    std::string text;
};

struct IOErrorEvent {
    static constexpr const char* IO_ERROR = "ioError";
};

class FileSaveDialog;

class FileReference : public std::enable_shared_from_this<FileReference> {
public:
    using Listener = std::function<void(const Event&)>;

    // One listener per event type; adding again replaces it.
    void addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, const Listener& = nullptr);
    bool hasEventListener(const std::string& type) const;
    // Drops the save's three listeners and the caller's handle (null stays null).
    static void release(std::shared_ptr<FileReference>& file);

    // Opens the overlay on the current screen. Without a screen the save fails with "ioError" at once.
    void save(const std::string& data, const std::string& defaultFileName);

    // The overlay while it is open (tests drive it), else null.
    std::shared_ptr<FileSaveDialog> dialog() const { return dialog_.lock(); }

    // The suggested name reduced to a plain file name: the part after the last "/" or "\", with control
    // characters and NUL replaced by "_". "" when nothing usable is left ("", "." or "..").
    static std::string safeFileName(std::string_view suggested);
    // Writes data to path through a temporary file beside it and a rename. "" on success, else the reason.
    // Refuses an empty path, a folder and a path whose folder does not exist.
    static std::string writeAtomically(const std::string& path, const std::string& data);

private:
    friend class FileSaveDialog;
    void dispatch(const Event& e);
    std::map<std::string, Listener> listeners_;
    std::weak_ptr<FileSaveDialog> dialog_;
};
