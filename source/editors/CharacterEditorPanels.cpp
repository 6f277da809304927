// The three panels of the character editor, the refreshes that copy the character into their widgets, the
// widget events, the character list and the image reload. Widget values are written into the character at
// once; only "Add/Update", "Remove" and "Reload Image" wait for a button press.
#include <algorithm>
#include <set>

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "editors/CharacterEditorState.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxColor.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Numbers.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {

// Element i of a list, 0 when the list is shorter.
template <typename T> double element(const std::vector<T>& v, size_t i) {
    // Returns double for int and double lists alike, so colours and positions can feed the same
    // steppers.
    return i < v.size() ? static_cast<double>(v[i]) : 0.0;
}

// Writes element i, lengthening a shorter list first.
template <typename T> void setElement(std::vector<T>& v, size_t i, T value) {
    // Setting element 1 of an empty list to 50 gives {0, 50}; the gap is filled with zeros. A list
    // that is long enough keeps its other elements.
    if (v.size() <= i) v.resize(i + 1, T{});
    v[i] = value;
}

std::shared_ptr<FlxText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxText>(x, y, 0, text);
}

std::shared_ptr<FlxUIInputText> input(double x, double y, double width, const std::string& text = "") {
    auto field = std::make_shared<FlxUIInputText>(x, y, width, text, 8);
    // The editor's frame loop pastes by itself.
    field->pasteOnControlV = false;
    return field;
}

// The tab menu pairs a group with its tab by name, so the name must equal that of a tab the menu
// was built with.
std::shared_ptr<FlxUI> panel(const std::string& name, FlxUITabMenu* menu) {
    auto group = std::make_shared<FlxUI>(nullptr, menu);
    group->name = name;
    return group;
}

// Gives the comma form that parseIndices() splits: {3, 4, 5} becomes "3,4,5", and an empty list
// leaves the field empty.
std::string joinIndices(const std::vector<int>& indices) {
    std::string out;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(indices[i]);
    }
    return out;
}

// With indices only the listed frames of the prefix are played, in that order; without them all
// frames that match the prefix are. Add/Update and the image reload both register through here, so
// an entry behaves the same after either.
void addAnimationTo(Character& c, const CharacterAnimation& a) {
    if (!a.indices.empty())
        c.animation.addByIndices(a.anim, a.name, a.indices, "", a.fps, a.loop);
    else
        c.animation.addByPrefix(a.anim, a.name, a.fps, a.loop);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Settings

void CharacterEditorState::addSettingsUI() {
    auto tab = panel("Settings", UI_box.get());

    auto check = std::make_shared<FlxUICheckBox>(10, 60, "", "", "Playable Character", 100);
    // The side the character was opened on (a broken file opens the default on the side its name asked).
    check->checked = char_ ? char_->isPlayer : StringTools::startsWith(daAnim, "bf");
    // Toggles the character's own flag instead of copying the box, so the two must agree before a
    // click. Changing sides also mirrors the picture, hence the flipped flipX.
    check->callback = [this] {
        if (!char_) return;
        char_->isPlayer = !char_->isPlayer;
        char_->setFlipX(!char_->flipX);
        updatePointerPos();
        reloadBGs();
    };
    // The list and the reload button need the box; the box is owned by the panel, so a plain pointer.
    FlxUICheckBox* playable = check.get();

    auto reloadChar = std::make_shared<FlxButton>(140, 30, "Reload Char", [this, playable] {
        // loadChar() takes the opposite of the box: a ticked "Playable Character" passes false.
        // The box is read at the press, so it decides the side even when the name suggests the
        // other one.
        loadChar(!playable->checked);
        reloadCharacterDropDown();
    });

    // Starts with a single empty item; reloadCharacterDropDown() below puts in the real names.
    charDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this, playable](const std::string& id) {
            // The id is the item's position written as text, so "2" means characterList[2]. That
            // holds only while the list and the items are replaced together, as
            // reloadCharacterDropDown() does.
            auto i = parseInt(id);
            // A list without characters offers one empty item, which names nothing.
            if (!i || *i < 0 || static_cast<size_t>(*i) >= characterList.size()) return;
            daAnim = characterList[static_cast<size_t>(*i)];
            // A newly picked character gets its side from its name: one starting with "bf" is
            // loaded as playable, any other as an opponent. The box must be set before loadChar()
            // reads it.
            playable->checked = StringTools::startsWith(daAnim, "bf");
            loadChar(!playable->checked);
            updatePresence();
            // Reloading the list here would replace the items of the very drop-down whose callback
            // is running, so this only marks it as stale.
            characterListStale_ = true;
        });
    charDropDown->setSelectedLabel(daAnim);
    reloadCharacterDropDown();

    tab->add(label(charDropDown->x, charDropDown->y - 18, "Character:"));
    tab->add(check);
    tab->add(reloadChar);
    // Added last because a group draws its members in order: the opened list then covers the box
    // and the button beneath it.
    tab->add(charDropDown);
    if (UI_box) UI_box->addGroup(tab);
}

// ---------------------------------------------------------------------------------------------------------
// Character

void CharacterEditorState::addCharacterUI() {
    // Widgets take their places from ones made earlier, so the order of creation matters: using a
    // pointer before its widget exists would dereference null. From the image field at y 30 follow
    // the icon field at 65, the sing length at 110, the scale at 150 and, through the check boxes,
    // the save button at 190.
    auto tab = panel("Character", UI_characterbox.get());

    // The text is only a starting value; reloadCharacterOptions() puts the character's own image
    // name in its place.
    imageInputText = input(15, 30, 200, "characters/BOYFRIEND");
    auto reloadImage =
        std::make_shared<FlxButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image", [this] {
            if (!char_ || !imageInputText) return;
            char_->imageFile = imageInputText->text;
            reloadCharacterImage();
            if (char_->animation.curAnim) char_->playAnim(char_->animation.name(), true);
        });

    healthIconInputText =
        input(15, imageInputText->y + 35, 75, leHealthIcon ? leHealthIcon->getCharacter() : std::string());

    // The numbers after the position are step, starting value, minimum, maximum and decimals:
    // steps of 0.1 from 4, between 0 and 999, with one decimal.
    singDurationStepper =
        std::make_shared<FlxUINumericStepper>(15, healthIconInputText->y + 45, 0.1, 4, 0, 999, 1);
    // The minimum of 0.1 keeps a typed scale from reaching zero, which would leave a picture
    // without size.
    scaleStepper = std::make_shared<FlxUINumericStepper>(15, singDurationStepper->y + 40, 0.1, 1, 0.1, 30, 1);

    flipXCheckBox = std::make_shared<FlxUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, "",
                                                    "", "Flip X", 50);
    // The box shows the value the file holds, not the way the picture faces. A playable character
    // is drawn with that value inverted: with false in the file flipX is true, and the box stays
    // clear.
    if (char_) flipXCheckBox->checked = char_->isPlayer ? !char_->flipX : char_->flipX;
    flipXCheckBox->callback = [this] {
        if (!char_) return;
        // originalFlipX is what characterFileText() writes as flip_x. The visible flipX is then
        // derived from it again, so the side the character stands on never leaks into the saved
        // file.
        char_->originalFlipX = !char_->originalFlipX;
        char_->setFlipX(char_->isPlayer ? !char_->originalFlipX : char_->originalFlipX);
    };

    noAntialiasingCheckBox = std::make_shared<FlxUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, "", "",
                                                             "No Antialiasing", 80);
    if (char_) noAntialiasingCheckBox->checked = char_->noAntialiasing;
    noAntialiasingCheckBox->callback = [this] {
        if (!char_ || !noAntialiasingCheckBox) return;
        bool ticked = noAntialiasingCheckBox->checked;
        // Two values are kept apart: antialiasing is what is drawn and also obeys the player's
        // preference, while noAntialiasing is what gets saved. With the preference off, clearing
        // the box saves false but the picture stays unsmoothed.
        char_->antialiasing = !ticked && ClientPrefs::globalAntialiasing;
        char_->noAntialiasing = ticked;
    };

    // Without a character these are empty lists, and element() then starts the steppers at 0.
    std::vector<double> position = char_ ? char_->positionArray : std::vector<double>{};
    std::vector<double> camera = char_ ? char_->cameraPosition : std::vector<double>{};
    positionXStepper = std::make_shared<FlxUINumericStepper>(flipXCheckBox->x + 110, flipXCheckBox->y, 10,
                                                             element(position, 0), -9000, 9000, 0);
    positionYStepper = std::make_shared<FlxUINumericStepper>(positionXStepper->x + 60, positionXStepper->y,
                                                             10, element(position, 1), -9000, 9000, 0);
    positionCameraXStepper = std::make_shared<FlxUINumericStepper>(
        positionXStepper->x, positionXStepper->y + 40, 10, element(camera, 0), -9000, 9000, 0);
    positionCameraYStepper = std::make_shared<FlxUINumericStepper>(
        positionYStepper->x, positionYStepper->y + 40, 10, element(camera, 1), -9000, 9000, 0);

    auto save = std::make_shared<FlxButton>(reloadImage->x, noAntialiasingCheckBox->y + 40, "Save Character",
                                            [this] { saveCharacter(); });

    std::vector<int> colors = char_ ? char_->healthColorArray : std::vector<int>{};
    // Placed on the save button's row, so the button has to exist first. Each channel moves in
    // steps of 20 and stops at 0 and 255.
    healthColorStepperR = std::make_shared<FlxUINumericStepper>(singDurationStepper->x, save->y, 20,
                                                                element(colors, 0), 0, 255, 0);
    healthColorStepperG = std::make_shared<FlxUINumericStepper>(singDurationStepper->x + 65, save->y, 20,
                                                                element(colors, 1), 0, 255, 0);
    healthColorStepperB = std::make_shared<FlxUINumericStepper>(singDurationStepper->x + 130, save->y, 20,
                                                                element(colors, 2), 0, 255, 0);

    tab->add(label(15, imageInputText->y - 18, "Image file name:"));
    tab->add(label(15, healthIconInputText->y - 18, "Health icon name:"));
    tab->add(label(15, singDurationStepper->y - 18, "Sing Animation length:"));
    tab->add(label(15, scaleStepper->y - 18, "Scale:"));
    tab->add(label(positionXStepper->x, positionXStepper->y - 18, "Character X/Y:"));
    tab->add(label(positionCameraXStepper->x, positionCameraXStepper->y - 18, "Camera X/Y:"));
    tab->add(label(healthColorStepperR->x, healthColorStepperR->y - 18, "Health bar R/G/B:"));
    tab->add(imageInputText);
    tab->add(reloadImage);
    tab->add(healthIconInputText);
    tab->add(singDurationStepper);
    tab->add(scaleStepper);
    tab->add(flipXCheckBox);
    tab->add(noAntialiasingCheckBox);
    tab->add(positionXStepper);
    tab->add(positionYStepper);
    tab->add(positionCameraXStepper);
    tab->add(positionCameraYStepper);
    tab->add(healthColorStepperR);
    tab->add(healthColorStepperG);
    tab->add(healthColorStepperB);
    tab->add(save);
    if (UI_characterbox) UI_characterbox->addGroup(tab);
}

// ---------------------------------------------------------------------------------------------------------
// Animations

void CharacterEditorState::addAnimationsUI() {
    auto tab = panel("Animations", UI_characterbox.get());

    // The fields start empty and are filled when an entry is picked in the drop-down. Add/Update
    // and Remove read the fields, not the drop-down's selection, so a typed name works as well as
    // a picked one.
    animationInputText = input(15, 85, 80);
    animationNameInputText = input(animationInputText->x, animationInputText->y + 35, 150);
    animationIndicesInputText = input(animationNameInputText->x, animationNameInputText->y + 40, 250);
    animationNameFramerate = std::make_shared<FlxUINumericStepper>(animationInputText->x + 170,
                                                                   animationInputText->y, 1, 24, 0, 240, 0);
    animationLoopCheckBox = std::make_shared<FlxUICheckBox>(
        animationNameInputText->x + 170, animationNameInputText->y - 1, "", "", "Should it Loop?", 100);

    std::vector<std::string> anims;
    if (char_)
        for (auto& a : char_->animationsArray)
            anims.push_back(a.anim);
    animationDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        15, animationInputText->y - 55, FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true),
        [this](const std::string& id) {
            auto i = parseInt(id);
            // The placeholder item shown for a character without animations has id 0, which the
            // size test turns away here.
            if (!char_ || !i || *i < 0 || static_cast<size_t>(*i) >= char_->animationsArray.size()) return;
            // The lookup goes on by name, so if a file lists a name twice the first entry is
            // shown: with idle, singLEFT, idle, picking the third fills the fields from the first.
            const std::string& name = char_->animationsArray[static_cast<size_t>(*i)].anim;
            for (auto& a : char_->animationsArray) {
                if (a.anim != name) continue;
                animationInputText->text = a.anim;
                animationNameInputText->text = a.name;
                animationLoopCheckBox->checked = a.loop;
                animationNameFramerate->setValue(a.fps);
                animationIndicesInputText->text = joinIndices(a.indices);
                break;
            }
        });

    double buttonsY = animationIndicesInputText->y + 30;
    auto addUpdate =
        std::make_shared<FlxButton>(70, buttonsY, "Add/Update", [this] { addUpdateAnimation(); });
    auto remove = std::make_shared<FlxButton>(180, buttonsY, "Remove", [this] { removeAnimation(); });

    tab->add(label(animationDropDown->x, animationDropDown->y - 18, "Animations:"));
    tab->add(label(animationInputText->x, animationInputText->y - 18, "Animation name:"));
    tab->add(label(animationNameFramerate->x, animationNameFramerate->y - 18, "Framerate:"));
    tab->add(
        label(animationNameInputText->x, animationNameInputText->y - 18, "Animation on .XML/.TXT file:"));
    tab->add(label(animationIndicesInputText->x, animationIndicesInputText->y - 18,
                   "ADVANCED - Animation Indices:"));
    tab->add(animationInputText);
    tab->add(animationNameInputText);
    tab->add(animationIndicesInputText);
    tab->add(animationNameFramerate);
    tab->add(animationLoopCheckBox);
    tab->add(addUpdate);
    tab->add(remove);
    // Last again, so that its open list is drawn above the fields below it.
    tab->add(animationDropDown);
    if (UI_characterbox) UI_characterbox->addGroup(tab);
}

// Reads the indices field. Empty pieces and negative numbers are dropped and a piece that is no
// number counts as 0, so "0,1,,x,-2" gives {0, 1, 0}.
std::vector<int> CharacterEditorState::parseIndices(const std::string& text) {
    std::vector<int> out;
    auto pieces = StringTools::split(StringTools::trim(text), ",");
    // Text without a comma counts as no list, and the animation then uses every frame of its
    // prefix. A lone "5" gives {}, while "5," has two pieces and gives {5}.
    if (pieces.size() <= 1) return out;
    for (auto& piece : pieces) {
        if (piece.empty()) continue;
        int v = parseInt(piece).value_or(0);
        if (v >= 0) out.push_back(v);
    }
    return out;
}

// Builds an entry from the fields and puts it in place of those with the same name, both in
// animationsArray, which is saved, and in the sprite's animations, which are played. The two must
// change together.
void CharacterEditorState::addUpdateAnimation() {
    if (!char_ || !animationInputText) return;
    const std::string anim = animationInputText->text;
    std::vector<int> indices = parseIndices(animationIndicesInputText ? animationIndicesInputText->text : "");
    // Read before the loop below removes the animation, since afterwards the sprite may no longer
    // know what it was playing.
    std::string playing = char_->animation.name();

    // Every entry of that name gives way to the new one, so the list never holds the name twice.
    std::vector<double> offsets{0, 0};
    auto& entries = char_->animationsArray;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->anim != anim) {
            ++it;
            continue;
        }
        // The offsets have no field in this panel, so they are carried over from the replaced
        // entry; otherwise changing the framerate would lose the placement. A new name starts at
        // 0, 0.
        offsets = it->offsets;
        if (char_->animation.exists(anim)) char_->animation.remove(anim);
        it = entries.erase(it);
    }

    CharacterAnimation entry;
    entry.offsets = offsets;
    entry.indices = indices;
    entry.fps = animationNameFramerate ? roundInt(animationNameFramerate->value()) : 24;
    entry.anim = anim;
    entry.loop = animationLoopCheckBox && animationLoopCheckBox->checked;
    entry.name = animationNameInputText ? animationNameInputText->text : "";

    addAnimationTo(*char_, entry);
    // Adding with a prefix that matches no frame creates no animation. The entry is kept all the
    // same, so it is still saved and can be corrected later.
    if (!char_->animation.exists(anim))
        trace("no frame of ", char_->imageFile, " matches \"", entry.name, "\"; ", anim,
              " shows nothing until it does");
    // An updated animation keeps the offset it is shown with; only a name without one gets 0, 0,
    // which matches the new entry.
    if (!char_->animOffsets.count(anim)) char_->addOffset(anim, 0, 0);
    // The entry goes to the end, so updating the second of three makes it the third. It is moved
    // from here on, which is why the lines below use anim.
    entries.push_back(std::move(entry));
    // The animation that was running has been replaced, so it is started again to show the change;
    // any other one plays on undisturbed.
    if (playing == anim) char_->playAnim(anim, true);

    reloadAnimationDropDown();
    genBoyOffsets();
    trace("Added/Updated animation: ", anim);
}

// Takes the name from the text field. A name that is not in the list changes nothing and leaves no
// trace line.
void CharacterEditorState::removeAnimation() {
    if (!char_ || !animationInputText) return;
    const std::string anim = animationInputText->text;
    auto& entries = char_->animationsArray;
    auto it = std::find_if(entries.begin(), entries.end(), [&](auto& a) { return a.anim == anim; });
    if (it == entries.end()) return;

    // Has to be found out before the removal, which may clear curAnim.
    bool wasPlaying = char_->animation.curAnim && char_->animation.curAnim->name == anim;
    if (char_->animation.exists(anim)) char_->animation.remove(anim);
    // Forgetting the offset means that adding the same name again begins at 0, 0 and not at the
    // old place.
    char_->animOffsets.erase(anim);
    entries.erase(it);
    // Falls back to the first remaining animation, so the character does not stay on one that is
    // gone.
    if (wasPlaying && !entries.empty()) char_->playAnim(entries.front().anim, true);

    reloadAnimationDropDown();
    genBoyOffsets();
    trace("Removed animation: ", anim);
}

// ---------------------------------------------------------------------------------------------------------
// Widget events

void CharacterEditorState::getEvent(const std::string& id, FlxBasic* sender, const Dynamic&,
                                    const std::vector<Dynamic>&) {
    // The event id tells the kind of widget and the sender's address tells which one, so a widget
    // that is compared with nothing below is ignored. Without a character there is nothing to
    // write to.
    if (!char_ || !sender) return;
    if (id == FlxUIInputText::CHANGE_EVENT) {
        auto* field = dynamic_cast<FlxUIInputText*>(sender);
        if (!field) return;
        if (field == healthIconInputText.get()) {
            if (leHealthIcon) leHealthIcon->changeIcon(field->text);
            char_->healthIcon = field->text;
            updatePresence();
        } else if (field == imageInputText.get()) {
            // Only the name is stored, so a half-typed one loads nothing. The sheet is read on
            // "Reload Image", or when the scale changes, since that reloads the image too.
            char_->imageFile = field->text;
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* stepper = dynamic_cast<FlxUINumericStepper*>(sender);
        if (!stepper) return;
        double v = stepper->value();
        if (stepper == scaleStepper.get()) {
            reloadCharacterImage();
            char_->jsonScale = v;
            // The size is worked out from the width as the reload left it, so the reload has to
            // come first. A width of 300 at scale 1.5 gives 450.
            char_->setGraphicSize(stdInt(char_->width * v), 0);
            char_->updateHitbox();
            updatePointerPos();
            if (char_->animation.curAnim) char_->playAnim(char_->animation.name(), true);
        } else if (stepper == singDurationStepper.get()) {
            char_->singDuration = v;
        } else if (stepper == positionXStepper.get()) {
            // The list gets the plain value for the file, while the sprite is shifted to the
            // editor's stage: 50 is stored as 50 and drawn at OFFSET_X + 150. Only x has this
            // shift.
            setElement(char_->positionArray, 0, v);
            char_->x = v + OFFSET_X + 100;
            updatePointerPos();
        } else if (stepper == positionYStepper.get()) {
            setElement(char_->positionArray, 1, v);
            char_->y = v;
            updatePointerPos();
        } else if (stepper == positionCameraXStepper.get()) {
            // The camera position belongs to the file and the pointer; the sprite itself does not
            // move.
            setElement(char_->cameraPosition, 0, v);
            updatePointerPos();
        } else if (stepper == positionCameraYStepper.get()) {
            setElement(char_->cameraPosition, 1, v);
            updatePointerPos();
        } else if (stepper == healthColorStepperR.get() || stepper == healthColorStepperG.get() ||
                   stepper == healthColorStepperB.get()) {
            size_t i = stepper == healthColorStepperR.get()   ? 0
                       : stepper == healthColorStepperG.get() ? 1
                                                              : 2;
            // Rounding gives the int that the list holds. Setting green to 20 on an empty list
            // stores {0, 20}, and tintHealthBar() reads the absent blue as 0.
            setElement(char_->healthColorArray, i, roundInt(v));
            tintHealthBar();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Refreshes

void CharacterEditorState::reloadCharacterOptions() {
    // Copies the character into the widgets, the opposite way to getEvent(). Each widget is tested
    // by itself, so the call does no harm while a panel is only partly built.
    if (!UI_characterbox || !char_) return;
    if (imageInputText) imageInputText->text = char_->imageFile;
    if (healthIconInputText) healthIconInputText->text = char_->healthIcon;
    if (singDurationStepper) singDurationStepper->setValue(char_->singDuration);
    if (scaleStepper) scaleStepper->setValue(char_->jsonScale);
    // Uses the file's value directly, which is what the expression in addCharacterUI() works back
    // to from flipX.
    if (flipXCheckBox) flipXCheckBox->checked = char_->originalFlipX;
    if (noAntialiasingCheckBox) noAntialiasingCheckBox->checked = char_->noAntialiasing;
    resetHealthBarColor();
    if (leHealthIcon && healthIconInputText) leHealthIcon->changeIcon(healthIconInputText->text);
    if (positionXStepper) positionXStepper->setValue(element(char_->positionArray, 0));
    if (positionYStepper) positionYStepper->setValue(element(char_->positionArray, 1));
    if (positionCameraXStepper) positionCameraXStepper->setValue(element(char_->cameraPosition, 0));
    if (positionCameraYStepper) positionCameraYStepper->setValue(element(char_->cameraPosition, 1));
    reloadAnimationDropDown();
    updatePresence();
}

// Sets the steppers to the character's stored colours and then tints the bar; it does not change
// the colours themselves.
void CharacterEditorState::resetHealthBarColor() {
    if (!char_) return;
    const auto& c = char_->healthColorArray;
    if (healthColorStepperR) healthColorStepperR->setValue(element(c, 0));
    if (healthColorStepperG) healthColorStepperG->setValue(element(c, 1));
    if (healthColorStepperB) healthColorStepperB->setValue(element(c, 2));
    tintHealthBar();
}

// Reads the character's list and not the steppers, so a new value must be stored before this is
// called, as getEvent() does.
void CharacterEditorState::tintHealthBar() {
    if (!char_ || !healthBarBG) return;
    const auto& c = char_->healthColorArray;
    // fromRGB clamps each channel.
    healthBarBG->setColor(
        FlxColor::fromRGB(stdInt(element(c, 0)), stdInt(element(c, 1)), stdInt(element(c, 2))));
}

// The item ids are positions in animationsArray, so this must run after every change to that list;
// otherwise a pick would fill the fields from the wrong entry.
void CharacterEditorState::reloadAnimationDropDown() {
    if (!animationDropDown) return;
    std::vector<std::string> anims;
    if (char_)
        for (auto& a : char_->animationsArray)
            anims.push_back(a.anim);
    // Keeps one blank item when there are no animations; the drop-down's callback ignores it.
    if (anims.empty()) anims.push_back("");
    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true));
}

// Names come from mods/ first and then assets/, in the order the folders are read. A character
// found in both is listed once, at its mods/ place, because the set accepts a name only the first
// time.
std::vector<std::string> CharacterEditorState::readCharacterList() {
    std::vector<std::string> names;
    std::set<std::string> listed;
    for (const char* folder : {"mods/characters", "assets/characters"}) {
        if (!FileSystem::isDirectory(folder)) continue;
        for (auto& entry : FileSystem::readDirectory(folder)) {
            if (!StringTools::endsWith(entry, ".json")) continue;
            if (FileSystem::isDirectory(std::string(folder) + "/" + entry)) continue;
            // The 5 is the length of ".json", so "dad.json" becomes "dad".
            std::string name = entry.substr(0, entry.size() - 5);
            if (listed.insert(name).second) names.push_back(name);
        }
    }
    return names;
}

void CharacterEditorState::reloadCharacterDropDown() {
    // Filled even when the drop-down does not exist yet, since the list is also used by position
    // in its callback.
    characterList = readCharacterList();
    if (!charDropDown) return;
    charDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(characterList, true));
    // New items may put the current character at another position, so it is selected again by
    // name.
    charDropDown->setSelectedLabel(daAnim);
}

// Puts the sheet named by imageFile on the character and registers its animations again, as they
// refer to frames of the old sheet. It does not apply jsonScale; the scale stepper's handler does
// that after calling this.
void CharacterEditorState::reloadCharacterImage() {
    if (!char_) return;
    // Remembered as a copy before the frames change, because the name is needed at the end to
    // resume the animation.
    std::string playing = char_->animation.name();
    const std::string& key = char_->imageFile;

    // Stays null for an empty or refused name, which leads to the fallback below. Otherwise a .txt
    // file beside the image selects the packer format, and its absence the Sparrow one.
    std::shared_ptr<FlxAtlasFrames> frames;
    // Typed names are read only inside the image folders.
    if (!key.empty() && !SafePath::safeName(key))
        trace("the image name \"", key, "\" is refused");
    else if (!key.empty())
        frames = Paths::fileExists("images/" + key + ".txt", "TEXT") ? Paths::getPackerAtlas(key)
                                                                     : Paths::getSparrowAtlas(key);
    // A sheet that loads but holds no frames is treated like a missing one.
    if (!frames || frames->numFrames() == 0) {
        // Keep the picture the character has, so a mistyped name loses nothing.
        trace("no sprite sheet \"", key, "\"; the character keeps its picture");
        frames = char_->frames();
    }
    char_->setFrames(frames);

    // A character without entries still gets an "idle", so that there is something to play.
    if (char_->animationsArray.empty())
        char_->quickAnimAdd("idle", "BF idle dance");
    else
        for (auto& a : char_->animationsArray)
            addAnimationTo(*char_, a);

    // Resumes what was playing before; if nothing was, dance() picks the pose.
    if (!playing.empty())
        char_->playAnim(playing, true);
    else
        char_->dance();
}
