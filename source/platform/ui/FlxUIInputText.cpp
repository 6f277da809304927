/*
 * Keeps a UTF-8 string with a caret counted in characters, and turns pointer, typed and
 * editing-key input into changes to it. update() settles the focus first, then applies paste,
 * typed text and edit keys in that order; insertions and deletions end in edited(), which
 * broadcasts. Caret positions become byte offsets through byteOf() just before the string is cut,
 * so a multi-byte character stays whole. draw() copies `text` into textField and places the caret.
 * The fields share a focus count that decides when text input stops.
 */
#include "platform/ui/FlxUIInputText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/FlxG.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/ui/Clipboard.h"

namespace {
// How many fields hold the focus now; setHasFocus() and the destructor keep it in step with the
// hasFocus_ flags.
int focused = 0;

// The code points of UTF-8 text as their byte strings; malformed bytes are skipped.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 fits no pattern and gets 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            // Skips a single byte, so a valid character inside or right after a broken sequence is
            // still found.
            ++i;
            continue;
        }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// One line of printable text: line breaks and tabs become spaces, other control characters go.
std::vector<std::string> printable(const std::string& s) {
    std::vector<std::string> out;
    for (auto& cp : codePoints(s)) {
        unsigned char c = static_cast<unsigned char>(cp[0]);
        if (cp.size() == 1 && (c < 0x20 || c == 0x7F)) {
            if (c == '\n' || c == '\r' || c == '\t') out.emplace_back(" ");
            continue;
        }
        // C1 controls (U+0080..U+009F) are two bytes starting 0xC2 0x80..0x9F.
        if (cp.size() == 2 && c == 0xC2 && static_cast<unsigned char>(cp[1]) < 0xA0) continue;
        out.push_back(cp);
    }
    return out;
}

// Byte offset after the first `chars` characters, stopping at the end of the string. In "aéb" two
// characters take three bytes, so the result for 2 is 3.
size_t byteOf(const std::string& s, int chars) {
    size_t i = 0;
    for (int n = 0; n < chars && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

int charCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

FlxUIInputText::FlxUIInputText(double x, double y, double width, const std::string& t, int size)
    : FlxSprite(x, y), text(t) {
    textField = std::make_shared<FlxText>(x, y, width, t, size);
    textField->setFormat("", size, 0xFF000000, FlxTextAlign::LEFT);
    textField->wordWrap = false;
    int w = std::max(4, static_cast<int>(width));
    int h = std::max(4, FlxText::layoutText("Ay", textField->fontFile(), size, 0, false).height);
    auto box = std::make_shared<BitmapData>(w, h, true, 0xFF000000);
    box->fillRect(1, 1, w - 2, h - 2, 0xFFFFFFFF);
    loadGraphic(FlxGraphic::fromBitmapData(box, true, "", false));
    caret_ = std::make_shared<FlxSprite>();
    caret_->makeGraphic(1, std::max(1, h - 4), 0xFF000000, true);
    caretIndex = charCount(text);
}

FlxUIInputText::~FlxUIInputText() {
    // destroy() clears hasFocus_, so a field that was destroyed first isn't counted down twice.
    if (hasFocus_) --focused;
}

int FlxUIInputText::focusedCount() {
    return focused;
}

void FlxUIInputText::setHasFocus(bool focus) {
    if (focus == hasFocus_) return;
    hasFocus_ = focus;
    // If another field gained the focus before this one lets go, the count is still 1 here and
    // text input stays on.
    focused += focus ? 1 : -1;
    if (focus)
        FlxG::keys.startTextInput();
    else if (focused == 0)
        FlxG::keys.stopTextInput();
}

size_t FlxUIInputText::caretByte() const {
    return byteOf(text, caretIndex);
}

void FlxUIInputText::edited() {
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, this, Dynamic(text), {});
}

void FlxUIInputText::insertText(const std::string& typed) {
    // Code may have written `text` or caretIndex since the last update, so the caret is brought
    // into range before it serves as the insert position.
    caretIndex = std::clamp(caretIndex, 0, charCount(text));
    auto cps = printable(typed);
    // With maxLength 10 and 8 characters present, room is 2 and a five-character paste keeps its
    // first two. Text already over the limit gives 0, so nothing is inserted and no event goes
    // out.
    int room = maxLength > 0 ? std::max(0, maxLength - charCount(text)) : PASTE_LIMIT;
    room = std::min(room, PASTE_LIMIT);
    if (static_cast<int>(cps.size()) > room) cps.resize(static_cast<size_t>(room));
    if (cps.empty()) return;
    std::string add;
    for (auto& cp : cps)
        add += cp;
    text.insert(caretByte(), add);
    caretIndex += static_cast<int>(cps.size());
    edited();
}

void FlxUIInputText::setCaretFromPointer() {
    FlxPoint p = FlxUIPointer::position(*this);
    double local = p.x - (x + FlxText::GUTTER);
    auto cps = codePoints(text);
    std::string prefix;
    double best = std::fabs(local);
    int bestIndex = 0;
    // Compares the pointer with the right edge of each prefix. With edges at 0, 6 and 12 and the
    // pointer at 8, the distances are 8, 2 and 4, so the caret goes after the first character. A
    // tie keeps the earlier place.
    for (size_t i = 0; i < cps.size(); ++i) {
        prefix += cps[i];
        auto l = FlxText::layoutText(prefix, textField->fontFile(), textField->size, 0, false);
        double d = std::fabs(local - (l.lineWidths.empty() ? 0 : l.lineWidths[0]));
        if (d < best) best = d, bestIndex = static_cast<int>(i) + 1;
    }
    caretIndex = bestIndex;
}

bool FlxUIInputText::containsPointer() const {
    return exists && visible && FlxUIPointer::overlaps(*this);
}

void FlxUIInputText::update(double elapsed) {
    FlxSprite::update(elapsed);
    int length = charCount(text);
    caretIndex = std::clamp(caretIndex, 0, length);
    if (FlxG::mouse.justPressed) {
        // A press on a hidden or blocked field counts as a press elsewhere and takes the focus
        // away.
        bool over = visible && FlxUIPointer::overlaps(*this) && !FlxUI::pointerBlocked(this);
        setHasFocus(over);
        if (over) setCaretFromPointer();
    }
    if (!hasFocus_) return;
    auto& keys = FlxG::keys;
    if (pasteOnControlV && keys.pressed.CONTROL && keys.justPressed.V)
        if (auto clip = Clipboard::text()) insertText(*clip);
    // One event per typed character, as each key press is an edit of its own.
    if (!keys.pressed.CONTROL)
        for (auto& cp : codePoints(keys.typedText))
            insertText(cp);
    for (int key : keys.editKeys) {
        // Recounted per key, since an earlier key in the same frame may have deleted a character.
        length = charCount(text);
        switch (key) {
        case FlxKey::BACKSPACE:
            if (caretIndex > 0) {
                // In "aéb" with the caret at 2, `from` is 1 and two bytes go, leaving "ab". The
                // caret moves back after the erase, because caretByte() still needs its old place.
                size_t from = byteOf(text, caretIndex - 1);
                text.erase(from, caretByte() - from);
                --caretIndex;
                edited();
            }
            break;
        case FlxKey::DELETE:
            if (caretIndex < length) {
                size_t from = caretByte();
                text.erase(from, byteOf(text, caretIndex + 1) - from);
                edited();
            }
            break;
        case FlxKey::LEFT:
            caretIndex = std::max(0, caretIndex - 1);
            break;
        case FlxKey::RIGHT:
            caretIndex = std::min(length, caretIndex + 1);
            break;
        case FlxKey::HOME:
            caretIndex = 0;
            break;
        case FlxKey::END:
            caretIndex = length;
            break;
        default:
            break;
        }
    }
}

void FlxUIInputText::draw() {
    FlxSprite::draw();
    if (textField->text != text) textField->setText(text);
    textField->x = x;
    textField->y = y;
    textField->cameras = cameras;
    textField->scrollFactor = scrollFactor;
    textField->setAlpha(alpha);
    textField->draw();
    if (!hasFocus_) return;
    caretIndex = std::clamp(caretIndex, 0, charCount(text));
    // Measured again only when the text, the caret or the size changed: a focused field must not
    // allocate in every frame.
    if (caretText_ != text || caretMeasuredIndex_ != caretIndex || caretMeasuredSize_ != textField->size) {
        caretText_ = text;
        caretMeasuredIndex_ = caretIndex;
        caretMeasuredSize_ = textField->size;
        auto l = FlxText::layoutText(text.substr(0, caretByte()), textField->fontFile(), textField->size, 0,
                                     false);
        caretOffset_ = l.lineWidths.empty() ? 0 : l.lineWidths[0];
    }
    // Uses the same origin as setCaretFromPointer(), so the caret appears where a press put it.
    caret_->x = x + FlxText::GUTTER + caretOffset_;
    caret_->y = y + 2;
    caret_->cameras = cameras;
    caret_->scrollFactor = scrollFactor;
    if (caret_->x < x + width - 1) caret_->draw();
}

void FlxUIInputText::destroy() {
    if (destroyed()) return;
    // Done before the teardown, so the shared count doesn't keep a dead field.
    setHasFocus(false);
    textField->destroy();
    caret_->destroy();
    FlxSprite::destroy();
}
