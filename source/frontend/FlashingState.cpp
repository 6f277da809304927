/*
 * Shows the flashing-lights notice and waits for one answer. The first ACCEPT or BACK sets
 * leftState, which shuts out further input while the text fades or flickers, and the end of that
 * effect switches to the title screen.
 */
#include "frontend/FlashingState.h"

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/Paths.h"
#include "frontend/TitleState.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxFlicker.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"

bool FlashingState::leftState = false;

void FlashingState::create() {
    MusicBeatState::create();

    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    add(bg);

    const std::string sep = "\n\r\n\t\t\t";
    warnText =
        std::make_shared<FlxText>(0, 0, FlxG::width,
                                  "Hey, watch out!" + sep + "This Mod contains some flashing lights!" + sep +
                                      "Press ENTER to disable them now or go to Options Menu." + sep +
                                      "Press ESCAPE to ignore this message." + sep + "You've been warned!",
                                  32);
    // The font and size determine the height of the text, so it is centred only after they are
    // set.
    warnText->setFormat("VCR OSD Mono", 32, FlxColor::WHITE, FlxTextAlign::CENTER);
    warnText->screenCenter(FlxAxes::Y);
    add(warnText);
}

void FlashingState::update(double elapsed) {
    auto c = controls();
    // Without this check a second press during the closing effect would start another effect and
    // another switch.
    if (!leftState && c) {
        // BACK is read first and wins if both are pressed in the same frame.
        bool back = c->BACK();
        if (back || c->ACCEPT()) {
            leftState = true;
            FlxTransitionableState::skipNextTransIn = true;
            FlxTransitionableState::skipNextTransOut = true;
            if (back) {
                FlxG::sound.play(Paths::sound("cancelMenu"), 1);
                // The switch waits for the one-second fade to end.
                FlxTween::tween(warnText, {{&FlxSprite::alpha, 0.0}}, 1, {.onComplete = [](FlxTween&) {
                                    MusicBeatState::switchState(std::make_shared<TitleState>());
                                }});
            } else {
                ClientPrefs::flashing = false;
                ClientPrefs::saveSettings();
                FlxG::sound.play(Paths::sound("confirmMenu"));
                // One second of flicker, toggling every 0.1 seconds, then a half-second timer: the
                // title screen comes 1.5 seconds after the press.
                FlxFlicker::flicker(warnText, 1, 0.1, true, true, [](FlxFlicker&) {
                    std::make_shared<FlxTimer>()->start(
                        0.5, [](FlxTimer&) { MusicBeatState::switchState(std::make_shared<TitleState>()); });
                });
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void reflectFlashingState() {
    REFLECT_CLASS(FlashingState, "FlashingState", MusicBeatState)
        .staticField("leftState", &FlashingState::leftState)
        .field("warnText", &FlashingState::warnText);
}
