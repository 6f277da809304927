#pragma once
// The speech-bubble conversation a song script starts before the song: a white veil, portraits that slide in
// from their side (or up from the bottom) while they speak, a bubble that opens per speaker and mood, and the
// line typed over it in the bitmap font. Any key completes the line or moves on; after the last line the
// bubble closes backwards, the portraits leave, the veil fades, finishThing runs once and the box kills
// itself.
//
// The file's lines: line 0 the cast ("name:place" entries separated by blanks, place left, center or right),
// then one line per speech: "any:speaker index:animation:seconds per character:mood:text".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/FlxSpriteGroup.h"

class Alphabet;

class DialogueBoxQuorl : public FlxSpriteGroup {
public:
    DialogueBoxQuorl(std::vector<std::string> dialogueList, const std::optional<std::string>& song);
    ~DialogueBoxQuorl() override;
    const char* className() const override { return "DialogueBoxQuorl"; }

    std::shared_ptr<Alphabet> dialogue;
    std::vector<std::string> dialogueList;
    std::function<void()> finishThing;
    std::function<void()> nextDialogueThing;
    FlxSpritePtr bgFade;
    FlxSpritePtr box;
    std::string textToType;
    std::vector<FlxSpritePtr> arrayCharacters;
    // Per portrait, where it rests while speaking: x for the sides, y for the centre.
    std::vector<double> arrayStartPos;
    // Per portrait, an index into charPositionList.
    std::vector<int> arrayPosition;
    int currentText = 1;
    // How far off-screen a side portrait waits.
    double offsetPos = -600;
    std::vector<std::string> textBoxTypes{"normal", "angry"};
    std::vector<std::string> charPositionList{"left", "center", "right"};
    bool dialogueStarted = false;
    // The last line was dismissed: the scene is closing.
    bool dialogueEnded = false;
    int textX = 90;
    int textY = 430;
    int scrollSpeed = 4500;
    std::shared_ptr<Alphabet> daText;
    // -1 until someone has spoken.
    int lastCharacter = -1;
    std::string lastBoxType;

    void spawnCharacters(const std::vector<std::string>& entries);
    void addCharacter(const FlxSpritePtr& sprite, const std::string& name);
    void startNextDialog();
    void updateBoxOffsets();

    void update(double elapsed) override;
    void destroy() override;

private:
    // The place name of a speaker; one outside the cast stands on the left.
    std::string placeOf(int speaker) const;
    FlxSpritePtr portrait(int index) const;
    void startClosing();
    void updateRunning(double elapsed);
    void updateClosing(double elapsed);
    void finish();

    bool finished_ = false;
    bool lineStartPending_ = false;
};

using DialogueBoxQuorlPtr = std::shared_ptr<DialogueBoxQuorl>;

// The by-name tables of this file's classes; called from registerSprites().
void reflectDialogueBoxQuorl();
