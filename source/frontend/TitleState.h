#pragma once
// The first screen. It finishes the start-up (input, the main save slot, preferences, scores), sends a
// first-run player to the flashing-lights warning, then plays a 16-beat intro of bold lines timed to the
// menu music and reveals the title. ENTER (or a pad's START) leads to the main menu.
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"

class FlxSprite;

class TitleState : public MusicBeatState {
public:
    const char* className() const override { return "TitleState"; }

    // Set by the first intro of the run: later title screens skip it and keep the running music.
    static bool initialized;
    // Set once the title hands over to the main menu; the beat table adds no lines after that.
    static bool closedState;
    // The sound front end's keys; the editors restore them from here.
    static std::vector<int> muteKeys;
    static std::vector<int> volumeDownKeys;
    static std::vector<int> volumeUpKeys;

    std::vector<std::string> curWacky;
    std::shared_ptr<FlxSprite> logoBl;
    std::shared_ptr<FlxSprite> dadBop;
    std::shared_ptr<FlxSprite> titleText;
    std::shared_ptr<FlxGroup> credGroup;
    std::shared_ptr<FlxGroup> textGroup;
    std::shared_ptr<FlxSprite> blackScreen;
    std::shared_ptr<FlxSprite> logoSpr;
    bool skippedIntro = false;
    bool transitioning = false;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;

    // Builds the title and the intro layer; runs one second after create.
    void startIntro();
    // One entry per line of the intro text, each split at "--". Never empty: a missing file gives one
    // entry with one empty part.
    static std::vector<std::vector<std::string>> getIntroTextShit();
    // The same split, on a given text.
    static std::vector<std::vector<std::string>> parseIntroText(const std::string& text);
    void createCoolText(const std::vector<std::string>& textArray, int offset = 0);
    void addMoreText(const std::string& text, int offset = 0);
    void deleteCoolText();
    // Ends the intro (once) and reveals the title.
    void skipIntro();

    // The title is built: confirms before that are ignored, since they would skip an intro that does not
    // exist yet and let the hand-over run without the title's sprites.
    bool titleBuilt() const { return titleBuilt_; }

private:
    bool titleBuilt_ = false;
};

void reflectTitleState();
