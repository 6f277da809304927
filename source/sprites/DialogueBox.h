#pragma once
// The pre-song conversation of the three pixel-art songs: a pale veil, a panel that opens, the speakers'
// portraits ("dad" left, "bf" right), the line typed in the pixel font over a drop shadow and a hand shown
// once it is complete. Any key completes the line or moves on; after the last line everything fades out,
// finishThing runs once and the box kills itself. For any other song only the veil is built.
//
// Lines read ":speaker:text"; the box takes each line off the front of dialogueList as it advances.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/FlxSpriteGroup.h"

class Alphabet;
class FlxText;
class FlxTypeText;
class FlxTimer;

class DialogueBox : public FlxSpriteGroup {
public:
    // The flag plays no part; gameplay passes false.
    DialogueBox(bool flag, std::vector<std::string> dialogueList);
    ~DialogueBox() override;
    const char* className() const override { return "DialogueBox"; }

    FlxSpritePtr box;
    // Null when the line had no speaker.
    std::optional<std::string> curCharacter = "";
    // Built for the pixel songs but never shown.
    std::shared_ptr<Alphabet> dialogue;
    // The lines still to show; element 0 is the current one.
    std::vector<std::string> dialogueList;
    std::shared_ptr<FlxTypeText> swagDialogue;
    std::shared_ptr<FlxText> dropText;
    std::function<void()> finishThing;
    std::function<void()> nextDialogueThing;
    FlxSpritePtr portraitLeft;
    FlxSpritePtr portraitRight;
    FlxSpritePtr handSelect;
    FlxSpritePtr bgFade;
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    // The current line is completely typed.
    bool dialogueEnded = false;
    bool isEnding = false;

    // Splits the current line into curCharacter and the text that stays in dialogueList[0].
    void cleanDialog();
    void startDialogue();

    void update(double elapsed) override;
    void destroy() override;

private:
    void startEnding();
    void finish();
    void cancelTimers();

    // The current song's name, lower-cased; "" without one.
    std::string song_;
    std::vector<std::shared_ptr<FlxTimer>> timers_;
    bool finished_ = false;
};

using DialogueBoxPtr = std::shared_ptr<DialogueBox>;

// The by-name tables of this file's classes; called from registerSprites().
void reflectDialogueBox();
