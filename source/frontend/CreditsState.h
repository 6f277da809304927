#pragma once
// The credits: section titles and people in the bitmap font, each person with a small picture, the
// selected person's description under the list and a background that fades to their colour. ACCEPT opens
// the person's link in the browser; BACK returns to the main menu.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"
#include "platform/util/Dynamic.h"

class Alphabet;
class AttachedSprite;
class ColorTween;
class FlxSprite;
class FlxText;

class CreditsState : public MusicBeatState {
public:
    const char* className() const override { return "CreditsState"; }
    FLX_RECREATE(CreditsState)

    // The rows: [title] for a section title (an empty title is a spacer), or
    // [name, icon key, description, link, colour] for a person.
    static Dynamic creditsStuff;

    // Always a person row; row 1 on every visit.
    int curSelected = 1;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<AttachedSprite>> iconArray;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxText> descText;
    uint32_t intendedColor = 0;
    std::shared_ptr<ColorTween> colorTween;

    void create() override;
    void update(double elapsed) override;
    // Moves by change rows, skipping title rows and wrapping at both ends; plays the scroll sound.
    void changeSelection(int change = 0);
    // A title row: one element or none.
    static bool unselectableCheck(int num);
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectCreditsState();
