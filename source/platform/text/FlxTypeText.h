#pragma once
// Text that types itself out, one character per `delay` seconds, playing one of `sounds` per character.
// Lines are broken on the whole text first, so a word never jumps to the next line while it is typed.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/text/FlxText.h"

class FlxSound;

class FlxTypeText : public FlxText {
public:
    FlxTypeText(double x = 0, double y = 0, int width = 0, const std::string& text = "", int size = 8,
                bool embeddedFont = true);
    const char* className() const override { return "flixel.addons.text.FlxTypeText"; }

    // Seconds per character.
    double delay = 0.05;
    bool paused = false;
    // One is picked at random and restarted for each typed character.
    std::vector<std::shared_ptr<FlxSound>> sounds;
    std::function<void()> completeCallback;
    // Keys that show the whole text at once while typing.
    std::vector<int> skipKeys;

    // The text to type; typing stops and nothing shows.
    void resetText(const std::string& text);
    // Starts (or, with forceRestart, restarts from nothing) typing. The callback becomes completeCallback.
    // Erasing is not provided: autoErase must stay false.
    void start(std::optional<double> delay = std::nullopt, bool forceRestart = false, bool autoErase = false,
               const std::vector<int>& skipKeys = {}, std::function<void()> callback = nullptr);
    // Shows everything now; completion follows at the next update, as after normal typing.
    void skip();
    bool typing() const { return typing_; }
    const std::string& finalText() const { return finalText_; }

    void update(double elapsed) override;

private:
    void prepareFinal();
    void showTyped();
    std::string finalText_;
    std::vector<std::string> typedUnits_; // the broken final text, one code point each
    size_t length_ = 0;
    double timer_ = 0;
    bool typing_ = false;
    std::minstd_rand soundPick_{7};
};
