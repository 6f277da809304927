#include "frontend/Screens.h"

#include <map>

#include "core/Controls.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/util/Trace.h"

namespace {
std::map<std::string, Screens::Factory>& factories() {
    static std::map<std::string, Screens::Factory> map;
    return map;
}
} // namespace

void Screens::add(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
}

bool Screens::has(const std::string& name) {
    return factories().count(name) > 0;
}

std::shared_ptr<FlxState> Screens::make(const std::string& name) {
    auto it = factories().find(name);
    if (it != factories().end() && it->second)
        if (auto screen = it->second()) return screen;
    trace("no screen named ", name, " yet; showing a placeholder");
    return std::make_shared<PlaceholderState>(name);
}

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
    if (!leaving_ && c && c->BACK()) {
        leaving_ = true;
        FlxG::sound.play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(Screens::make("MainMenuState"));
    }
    MusicBeatState::update(elapsed);
}
