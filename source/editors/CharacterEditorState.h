#pragma once
// The character editor: one character file shown as a live Character on a stage backdrop, its animations
// played one by one, their offsets nudged with the keys, its camera point marked by a cross-hair, and its
// properties edited in two tab boxes and saved as a character file.
//
// Nothing edited goes back to gameplay: play builds its characters from the files again, so an edit
// reaches play only through a saved file.
//
// The screen (cameras, layers, backdrops, the offsets list, the frame loop) is CharacterEditorState.cpp;
// the panels and their events are CharacterEditorPanels.cpp; the character-file writer and the save
// handlers are CharacterEditorFile.cpp. Every operation works with the widgets still null.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "editors/EditorNotice.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxSprite.h"
#include "platform/text/FlxText.h"
#include "platform/ui/FileReference.h"
#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUICheckBox.h"
#include "platform/ui/FlxUIInputText.h"
#include "platform/ui/FlxUINumericStepper.h"
#include "platform/ui/FlxUITabMenu.h"
#include "platform/util/Dynamic.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

class FlxCamera;

class CharacterEditorState : public MusicBeatState {
public:
    // A null name opens "spooky".
    explicit CharacterEditorState(const std::optional<std::string>& daAnim = std::nullopt);
    const char* className() const override { return "CharacterEditorState"; }

    // --- The screen ---
    std::shared_ptr<Character> char_;  // "char" by name; the only member of charLayer
    std::shared_ptr<FlxText> textAnim; // the playing animation's name
    std::shared_ptr<FlxTypedGroup<FlxSprite>> bgLayer;
    std::shared_ptr<FlxTypedGroup<Character>> charLayer;
    std::shared_ptr<FlxTypedGroup<FlxText>> dumbTexts; // the offsets list
    // Index into char_->animationsArray for W, S, SPACE and the arrows; kept across reloads.
    int curAnim = 0;
    std::string daAnim = "spooky"; // the character file's name, without ".json"
    std::shared_ptr<FlxObject> camFollow;
    std::shared_ptr<FlxUITabMenu> UI_box;          // "Settings"
    std::shared_ptr<FlxUITabMenu> UI_characterbox; // "Character", "Animations"
    std::shared_ptr<FlxCamera> camEditor;          // backdrop, character, pointer
    std::shared_ptr<FlxCamera> camHUD;             // health bar, icon, texts
    std::shared_ptr<FlxCamera> camMenu;            // tab boxes and the backdrop button
    std::shared_ptr<FlxButton> changeBGbutton;
    std::shared_ptr<HealthIcon> leHealthIcon;
    std::vector<std::string> characterList;
    std::shared_ptr<FlxSprite> cameraFollowPointer;
    std::shared_ptr<FlxSprite> healthBarBG;
    bool onPixelBG = false;
    double OFFSET_X = 300;

    // --- Panel widgets (built by the panels; null until then) ---
    std::shared_ptr<FlxUIDropDownMenuCustom> charDropDown;
    std::shared_ptr<FlxUIInputText> imageInputText;
    std::shared_ptr<FlxUIInputText> healthIconInputText;
    std::shared_ptr<FlxUINumericStepper> singDurationStepper;
    std::shared_ptr<FlxUINumericStepper> scaleStepper;
    std::shared_ptr<FlxUINumericStepper> positionXStepper;
    std::shared_ptr<FlxUINumericStepper> positionYStepper;
    std::shared_ptr<FlxUINumericStepper> positionCameraXStepper;
    std::shared_ptr<FlxUINumericStepper> positionCameraYStepper;
    std::shared_ptr<FlxUICheckBox> flipXCheckBox;
    std::shared_ptr<FlxUICheckBox> noAntialiasingCheckBox;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperR;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperG;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperB;
    std::shared_ptr<FlxUIDropDownMenuCustom> animationDropDown;
    std::shared_ptr<FlxUIInputText> animationInputText;
    std::shared_ptr<FlxUIInputText> animationNameInputText;
    std::shared_ptr<FlxUIInputText> animationIndicesInputText;
    std::shared_ptr<FlxUINumericStepper> animationNameFramerate;
    std::shared_ptr<FlxUICheckBox> animationLoopCheckBox;
    std::shared_ptr<FileReference> _file; // while a save dialog is open
    std::shared_ptr<EditorNotice> notice; // made by the first failure it reports

    // ===== Screen functions (CharacterEditorState.cpp) =====
    void create() override;
    void update(double elapsed) override;

    // Replaces char_ by a new Character for daAnim, player-side exactly when isOpponent is false.
    void loadChar(bool isOpponent, bool refreshOffsets = true);
    // The backdrop for onPixelBG and the character's side.
    void reloadBGs();
    // The offsets list from char_->animOffsets.
    void genBoyOffsets();
    // The cross-hair at the character's camera point.
    void updatePointerPos();
    void updatePresence();
    // A short line on the HUD, over the middle of the screen.
    void showNotice(const std::string& text);
    // What a field whose text is `prefix` holds after CONTROL+V.
    static std::string ClipboardAdd(const std::string& prefix = "");

    // The help text in the bottom-right corner.
    static const char* const HELP_TEXT;

    // ===== Panel functions (CharacterEditorPanels.cpp, CharacterEditorFile.cpp) =====
    void addSettingsUI();
    void addCharacterUI();
    void addAnimationsUI();
    void getEvent(const std::string& id, FlxBasic* sender, const Dynamic& data,
                  const std::vector<Dynamic>& params) override;
    // Copies the character into the widgets; nothing while UI_characterbox does not exist.
    void reloadCharacterOptions();
    // Copies the health colour into the three steppers and tints healthBarBG.
    void resetHealthBarColor();
    // healthBarBG tinted with the character's health colour, each element clamped to 0..255.
    void tintHealthBar();
    void reloadAnimationDropDown();
    // characterList from the character folders (mods/ first, each name once), then charDropDown.
    void reloadCharacterDropDown();
    // The names of the character files under mods/characters/ then assets/characters/, each once.
    static std::vector<std::string> readCharacterList();
    // The character's frames and animations again from its imageFile.
    void reloadCharacterImage();
    // The indices typed in the Animations panel: none unless the text holds a comma.
    static std::vector<int> parseIndices(const std::string& text);
    // The "Add/Update" and "Remove" buttons.
    void addUpdateAnimation();
    void removeAnimation();
    // The character file's text for a character, as saveCharacter writes it.
    static std::string characterFileText(const Character& character);
    void saveCharacter();
    void onSaveComplete(const Event& e);
    void onSaveCancel(const Event& e);
    void onSaveError(const Event& e);

private:
    // TitleState's sound keys, read once at set-up (the editors cannot include the front end).
    std::vector<int> titleMuteKeys_, titleVolumeDownKeys_, titleVolumeUpKeys_;
    // Set by a choice in the character list: the list is rebuilt once the choice's handler has returned,
    // as the rebuild may destroy the very item that was chosen.
    bool characterListStale_ = false;
};

// The by-name tables of this file's classes; part of the editors' start-up list.
void reflectCharacterEditorState();
