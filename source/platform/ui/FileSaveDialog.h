#pragma once
// The overlay FileReference::save opens: a modal sub-state over the screen, on a camera of its own, that
// takes all input while open. ENTER answers OK (or Yes to the overwrite question), ESCAPE Cancel (or No,
// or dismisses an error).
#include <memory>
#include <optional>
#include <string>

#include "platform/app/FlxState.h"
#include "platform/text/FlxText.h"
#include "platform/ui/FileReference.h"
#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUIInputText.h"

class FlxCamera;

class FileSaveDialog : public FlxSubState {
public:
    enum class Stage { Editing, AskOverwrite, Failed, Done };

    FileSaveDialog(std::shared_ptr<FileReference> owner, std::string data, std::string defaultPath);
    const char* className() const override { return "openfl.net.FileSaveDialog"; }

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    // What the buttons do.
    void confirm(); // OK: write, or ask first when the file exists
    void cancel();  // Cancel
    void answerOverwrite(bool yes);
    void dismiss(); // closes the error notice

    Stage stage() const { return stage_; }

    std::shared_ptr<FlxUIInputText> pathField;
    std::shared_ptr<FlxText> message;
    std::shared_ptr<FlxButton> okButton, cancelButton, yesButton, noButton, closeButton;

private:
    void write();
    void finish(const char* type, const std::string& text, bool closeAfter);
    void showButtons();
    std::weak_ptr<FileReference> owner_;
    std::string data_;
    std::string path_;
    Stage stage_ = Stage::Editing;
    std::optional<Event> pending_;
    bool closeAfterPending_ = false;
    std::shared_ptr<FlxCamera> cam_;
};
