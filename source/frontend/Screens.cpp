/*
 * Shows the name of the requested screen as centred text and returns to the main menu on BACK.
 */
#include "frontend/Screens.h"

#include "core/Controls.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/util/Trace.h"

void PlaceholderState::create() {
    auto label =
        std::make_shared<FlxText>(0, 0, FlxG::width, screenName + "\n\nnot built yet\n\nBACK returns");
    label->setFormat("VCR OSD Mono", 32, FlxColor::WHITE, FlxTextAlign::CENTER);
    label->screenCenter(FlxAxes::Y);
    add(label);
    MusicBeatState::create();
}

void PlaceholderState::update(double elapsed) {
    auto c = controls();
    // The flag lets only the first BACK through; otherwise a second press before the switch
    // completes would repeat the sound and the request.
    if (!leaving_ && c && c->BACK()) {
        leaving_ = true;
        FlxG::sound.play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(Screens::make("MainMenuState"));
    }
    MusicBeatState::update(elapsed);
}
