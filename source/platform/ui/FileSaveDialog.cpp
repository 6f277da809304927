/*
 * Runs a save from the suggested name to the renamed file. save() opens the dialog, whose stage_
 * moves from Editing, through AskOverwrite if the path exists, to Done or Failed; showButtons()
 * makes the widgets match. Results are queued by finish() and sent by the next update(), through
 * the owner's dispatch(). Dialog and FileReference hold each other weakly, so a caller that drops
 * its handle gets no event, though the file can still be written.
 */
#include "platform/ui/FileSaveDialog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/KeyboardManager.h"
#include "platform/ui/FlxUI9SliceSprite.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

void FileReference::addEventListener(const std::string& type, Listener listener) {
    listeners_[type] = std::move(listener);
}

// The listener argument is not compared; whatever is stored for the type goes.
void FileReference::removeEventListener(const std::string& type, const Listener&) {
    listeners_.erase(type);
}

void FileReference::release(std::shared_ptr<FileReference>& file) {
    if (!file) return;
    file->removeEventListener(Event::COMPLETE);
    file->removeEventListener(Event::CANCEL);
    file->removeEventListener(IOErrorEvent::IO_ERROR);
    file = nullptr;
}

bool FileReference::hasEventListener(const std::string& type) const {
    return listeners_.count(type) > 0;
}

void FileReference::dispatch(const Event& e) {
    auto it = listeners_.find(e.type);
    // An empty std::function may be stored, and calling it would throw.
    if (it == listeners_.end() || !it->second) return;
    // The handler may remove itself (the editors' handlers do): call a copy.
    Listener l = it->second;
    l(e);
}

std::string FileReference::safeFileName(std::string_view suggested) {
    // "songs/my\chart.json" gives "chart.json"; "songs/" leaves nothing and gives "".
    size_t cut = suggested.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? suggested : suggested.substr(cut + 1));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    if (name.empty() || name == "." || name == "..") return "";
    return name;
}

std::string FileReference::writeAtomically(const std::string& path, const std::string& data) {
    if (path.empty()) return "no file name given";
    fs::path p(path);
    if (p.filename().empty() || p.filename() == "." || p.filename() == "..") return "no file name given";
    std::error_code ec;
    if (fs::is_directory(p, ec)) return path + " is a folder";
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) return "no such folder: " + dir.string();
    // The same folder keeps the rename within one filesystem. mkstemp replaces the six X in place,
    // hence the writable, NUL-terminated buffer: "chart.json" might become ".chart.json.a1B2c3".
    std::string pattern = (dir / ("." + p.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmp(pattern.begin(), pattern.end());
    tmp.push_back('\0');
    int fd = mkstemp(tmp.data());
    if (fd < 0) return std::strerror(errno);
    // The error number is passed by value, since close and unlink may change errno before strerror
    // reads it. Usable only while fd is open.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.data());
        return std::string(std::strerror(err));
    };
    // mkstemp makes the file private; give it the permissions a plain new file would get.
    mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
    // file 0644.
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) return fail(errno);
    size_t done = 0;
    // write() may take only part of the data, so the loop resumes at done; a signal before any
    // byte was taken just repeats the call. Empty data skips the loop and makes an empty file.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so that a disk error shows while the old file is still in place.
    if (fsync(fd) != 0) return fail(errno);
    // Not through fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.data());
        return std::strerror(err);
    }
    // Replaces an existing file in one step: readers see the old content or the new.
    if (std::rename(tmp.data(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.data());
        return std::strerror(err);
    }
    return "";
}

void FileReference::save(const std::string& data, const std::string& defaultFileName) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    std::string folder = ec ? std::string("./") : cwd.string() + "/";
    // With no usable name the path is just the folder and its slash; confirming it unchanged ends
    // in "no file name given".
    std::string path = folder + safeFileName(defaultFileName);
    if (!FlxG::state) {
        trace("no screen to show the save dialog on");
        // Sent from inside save(), so listeners must be added before the call.
        dispatch(Event{IOErrorEvent::IO_ERROR, "no screen to show the save dialog on"});
        return;
    }
    // shared_from_this() needs this object to be owned by a shared_ptr already; otherwise it
    // throws.
    auto d = std::make_shared<FileSaveDialog>(shared_from_this(), data, path);
    dialog_ = d;
    FlxG::state->openSubState(d);
}

namespace {
constexpr double PX = 320, PY = 270, PW = 640, PH = 180;
}

FileSaveDialog::FileSaveDialog(std::shared_ptr<FileReference> owner, std::string data,
                               std::string defaultPath)
    : FlxSubState(0x99000000), owner_(owner), data_(std::move(data)), path_(std::move(defaultPath)) {}

void FileSaveDialog::create() {
    // The overlay has its own camera, with a clear background so that the screen below shows
    // through. destroy() must take it off the global list again.
    cam_ = std::make_shared<FlxCamera>();
    cam_->bgColor = 0;
    FlxG::cameras.add(cam_);
    std::vector<std::shared_ptr<FlxCamera>> cams{cam_};

    auto dim = std::make_shared<FlxSprite>();
    dim->makeGraphic(FlxG::width, FlxG::height, 0x99000000);
    auto panel = std::make_shared<FlxUI9SliceSprite>(PX, PY, FlxUIAssets::IMG_BOX(), FlxRect(0, 0, PW, PH),
                                                     std::array<int, 4>{1, 1, 14, 14});
    auto title = std::make_shared<FlxText>(PX + 12, PY + 10, PW - 24, "Save file", 16);
    title->setFormat("", 16, 0xFF000000);
    pathField = std::make_shared<FlxUIInputText>(PX + 12, PY + 44, PW - 24, path_, 12);
    pathField->broadcastToFlxUI = false;
    pathField->setHasFocus(true);
    pathField->caretIndex = static_cast<int>(path_.size());
    message = std::make_shared<FlxText>(PX + 12, PY + 80, PW - 24, "", 12);
    message->setFormat("", 12, 0xFF000000);
    double bx = PX + PW - 190, by = PY + PH - 34;
    // Two places serve five buttons: OK and Replace at x 770, Cancel, Back and Close at x 860.
    // showButtons() keeps at most one per place visible and active.
    okButton = std::make_shared<FlxButton>(bx, by, "OK", [this] { confirm(); });
    cancelButton = std::make_shared<FlxButton>(bx + 90, by, "Cancel", [this] { cancel(); });
    yesButton = std::make_shared<FlxButton>(bx, by, "Replace", [this] { answerOverwrite(true); });
    noButton = std::make_shared<FlxButton>(bx + 90, by, "Back", [this] { answerOverwrite(false); });
    closeButton = std::make_shared<FlxButton>(bx + 90, by, "Close", [this] { dismiss(); });
    for (std::shared_ptr<FlxBasic> b :
         std::initializer_list<std::shared_ptr<FlxBasic>>{dim, panel, title, pathField, message, okButton,
                                                          cancelButton, yesButton, noButton, closeButton}) {
        b->setCameras(cams);
        add(b);
    }
    dim->scrollFactor.set(0, 0);
    showButtons();
}

// Must follow every change of stage_. Hidden buttons are made inactive too, as they share places
// with visible ones. Focus is only taken away here; returning to Editing has to give it back.
void FileSaveDialog::showButtons() {
    auto show = [](const std::shared_ptr<FlxButton>& b, bool on) {
        b->setVisible(on);
        b->setActive(on);
    };
    show(okButton, stage_ == Stage::Editing);
    show(cancelButton, stage_ == Stage::Editing);
    show(yesButton, stage_ == Stage::AskOverwrite);
    show(noButton, stage_ == Stage::AskOverwrite);
    show(closeButton, stage_ == Stage::Failed);
    pathField->setActive(stage_ == Stage::Editing);
    if (stage_ != Stage::Editing) pathField->setHasFocus(false);
}

// Only queues the outcome. closeAfter is false for a failure, so that the message stays up after
// the listener has been told.
void FileSaveDialog::finish(const char* type, const std::string& text, bool closeAfter) {
    pending_ = Event{type, text};
    closeAfterPending_ = closeAfter;
}

void FileSaveDialog::confirm() {
    if (stage_ != Stage::Editing || pending_) return;
    path_ = pathField->text;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing file still counts as existing
    // and asks first. Folders, also behind a link, and unreadable paths skip the question and go
    // to write(), which reports the reason.
    auto st = fs::symlink_status(path_, ec);
    if (!path_.empty() && !ec && fs::exists(st) && !fs::is_directory(fs::status(path_, ec))) {
        stage_ = Stage::AskOverwrite;
        message->setText("\"" + fs::path(path_).filename().string() + "\" already exists. Replace it?");
        showButtons();
        return;
    }
    write();
}

// Replace writes to path_ as confirm() stored it, the path the question was asked about; the field
// is inactive meanwhile.
void FileSaveDialog::answerOverwrite(bool yes) {
    if (stage_ != Stage::AskOverwrite) return;
    if (yes) {
        write();
        return;
    }
    stage_ = Stage::Editing;
    message->setText("");
    showButtons();
    pathField->setHasFocus(true);
}

// Ends in Done or Failed, never back in Editing: another try needs a new save().
void FileSaveDialog::write() {
    std::string err = FileReference::writeAtomically(path_, data_);
    if (err.empty()) {
        stage_ = Stage::Done;
        message->setText("Saved.");
        showButtons();
        finish(Event::COMPLETE, path_, true);
        return;
    }
    trace("could not save ", path_, ": ", err);
    stage_ = Stage::Failed;
    message->setColor(0xFFB01020);
    message->setText("Could not save: " + err);
    showButtons();
    finish(IOErrorEvent::IO_ERROR, err, false);
}

void FileSaveDialog::cancel() {
    if (stage_ != Stage::Editing || pending_) return;
    stage_ = Stage::Done;
    showButtons();
    finish(Event::CANCEL, "", true);
}

void FileSaveDialog::dismiss() {
    // Waits until the queued error has been sent; closing sends no further event.
    if (stage_ != Stage::Failed || pending_) return;
    stage_ = Stage::Done;
    close();
}

void FileSaveDialog::update(double elapsed) {
    // The outcome of the last frame's answer goes out now, one frame after the click.
    if (pending_) {
        Event e = *pending_;
        // Emptied before the listener runs, so the outcome cannot go out twice. The event was
        // copied for the same reason.
        pending_.reset();
        bool closing = closeAfterPending_;
        if (closing) close();
        // The owner may be gone by now; the outcome is then dropped.
        if (auto o = owner_.lock()) o->dispatch(e);
        if (closing) return;
    }
    if (stage_ == Stage::Done) return;
    auto& keys = FlxG::keys;
    // One key press acts on one stage only: the Enter that brings up the replace question does not
    // answer it as well.
    if (keys.justPressed.ENTER) {
        if (stage_ == Stage::Editing)
            confirm();
        else if (stage_ == Stage::AskOverwrite)
            answerOverwrite(true);
        else if (stage_ == Stage::Failed)
            dismiss();
    } else if (keys.justPressed.ESCAPE) {
        if (stage_ == Stage::Editing)
            cancel();
        else if (stage_ == Stage::AskOverwrite)
            answerOverwrite(false);
        else if (stage_ == Stage::Failed)
            dismiss();
    }
    // A key may just have cancelled or dismissed the dialog; its widgets then get no further
    // update.
    if (stage_ == Stage::Done) return;
    FlxSubState::update(elapsed);
}

// A repeated call does nothing. Focus and camera are given up before the base class tears down the
// members.
void FileSaveDialog::destroy() {
    if (destroyed()) return;
    if (pathField) pathField->setHasFocus(false);
    if (cam_) {
        FlxG::cameras.remove(cam_, true);
        cam_ = nullptr;
    }
    FlxSubState::destroy();
}
