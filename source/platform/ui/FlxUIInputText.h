#pragma once
// A one-line text field: black text on a white box. A press on it gives it the keyboard focus and puts the
// caret at the pointer; a press elsewhere takes the focus away. While focused, typed text (the window's
// text input), BACKSPACE, DELETE, LEFT, RIGHT, HOME and END edit it, and CONTROL+V pastes the clipboard.
// Every edit that changes the text broadcasts "change_input_text" (data: the text); writing `text` from
// code is silent. Text wider than the box is clipped.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/FlxSprite.h"
#include "platform/text/FlxText.h"
#include "platform/ui/FlxUI.h"

class FlxUIInputText : public FlxSprite, public IFlxUIWidget {
public:
    static constexpr const char* CHANGE_EVENT = "change_input_text";
    // At most this many characters arrive from one paste; the rest of a huge clipboard is dropped.
    static constexpr int PASTE_LIMIT = 4096;

    FlxUIInputText(double x = 0, double y = 0, double width = 150, const std::string& text = "",
                   int size = 8);
    ~FlxUIInputText() override;
    const char* className() const override { return "flixel.addons.ui.FlxUIInputText"; }

    // Read and write freely; a write from code raises no event and keeps the caret inside the text.
    std::string text;
    // In characters, 0 .. the text's length.
    int caretIndex = 0;
    // 0: no limit on typed or pasted length, in characters.
    int maxLength = 0;
    // False leaves CONTROL+V to the screen (a screen that pastes by itself).
    bool pasteOnControlV = true;

    bool hasFocus() const { return hasFocus_; }
    void setHasFocus(bool focus);

    // Inserts text at the caret as the user would (control characters dropped, line breaks as spaces),
    // broadcasting one event when the text changed.
    void insertText(const std::string& typed);

    std::shared_ptr<FlxText> textField;

    bool containsPointer() const override;
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    // Whether any field has the focus (the editors switch their keys off while one has).
    static int focusedCount();

private:
    void edited();
    void setCaretFromPointer();
    size_t caretByte() const;
    std::shared_ptr<FlxSprite> caret_;
    bool hasFocus_ = false;
    // The caret's measured place and what it was measured for.
    std::string caretText_;
    int caretMeasuredIndex_ = -1;
    int caretMeasuredSize_ = -1;
    int caretOffset_ = 0;
};
