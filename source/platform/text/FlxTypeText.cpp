/*
 * Types a text out by revealing a growing prefix of units that were split in advance. The final
 * text is laid out once into units, with each line break a unit of its own; start arms the typing,
 * and update turns elapsed time into a longer prefix. Typing ends inside update, even after a
 * skip.
 */
#include "platform/text/FlxTypeText.h"

#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/sound/FlxSound.h"
#include "platform/text/TextEngine.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

FlxTypeText::FlxTypeText(double x_, double y_, int width_, const std::string& t, int s, bool embedded)
    : FlxText(x_, y_, width_, "", s, embedded) {
    finalText_ = t;
    prepareFinal();
}

// Font, size or width changed after this runs do not move the breaks until start or resetText runs
// it again.
void FlxTypeText::prepareFinal() {
    auto l = layoutText(finalText_, fontFile(), size, fieldWidth, wordWrap);
    typedUnits_.clear();
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (i > 0) typedUnits_.push_back("\n");
        for (auto& cp : StringTools::split(l.lines[i], ""))
            typedUnits_.push_back(cp);
    }
}

void FlxTypeText::showTyped() {
    std::string shown;
    for (size_t i = 0; i < length_ && i < typedUnits_.size(); ++i)
        shown += typedUnits_[i];
    setText(shown);
}

void FlxTypeText::resetText(const std::string& t) {
    finalText_ = t;
    typing_ = false;
    length_ = 0;
    timer_ = 0;
    prepareFinal();
    setText("");
}

void FlxTypeText::start(std::optional<double> d, bool forceRestart, bool autoErase,
                        const std::vector<int>& keys, std::function<void()> callback) {
    if (d) delay = *d;
    if (autoErase) traceLimited("typed text: erasing is not supported");
    typing_ = true;
    paused = false;
    timer_ = 0;
    skipKeys = keys;
    completeCallback = std::move(callback);
    prepareFinal();
    // Without forceRestart the units already shown stay, and typing goes on from there.
    if (forceRestart) {
        length_ = 0;
        setText("");
    }
}

void FlxTypeText::skip() {
    if (typing_) length_ = typedUnits_.size();
}

void FlxTypeText::update(double elapsed) {
    if (typing_ && !skipKeys.empty() && FlxG::keys.anyJustPressed(skipKeys)) skip();
    if (typing_ && !paused) {
        timer_ += elapsed;
        // Taken after any skip, so skipped units play no sound.
        size_t before = length_;
        if (delay <= 0) {
            length_ = typedUnits_.size();
        } else {
            // The remainder carries over: with delay 0.05, an elapsed 0.12 types two units and
            // leaves about 0.02.
            while (timer_ >= delay && length_ < typedUnits_.size()) {
                timer_ -= delay;
                ++length_;
            }
        }
        if (length_ > before && !sounds.empty()) {
            for (size_t i = before; i < length_; ++i) {
                std::uniform_int_distribution<size_t> pick(0, sounds.size() - 1);
                if (auto& s = sounds[pick(soundPick_)]) s->play(true);
            }
        }
        showTyped();
        if (length_ >= typedUnits_.size()) {
            // Cleared before the call, so a callback that calls start keeps its new typing; the
            // copy survives start replacing completeCallback.
            typing_ = false;
            if (completeCallback) {
                auto cb = completeCallback;
                cb();
            }
        }
    }
    FlxText::update(elapsed);
}
