// The overlays and screens the gameplay screen opens from its frame: pause, rare pause, game over, editors.
#include "core/Screens.h"
#include "gameplay/GameOverSubstate.h"
#include "gameplay/GitarooPause.h"
#include "gameplay/PauseSubState.h"
#include "gameplay/PlayState.h"

std::shared_ptr<FlxSubState> PlayState::makePauseSubState(double x, double y) {
    return std::make_shared<PauseSubState>(x, y);
}

std::shared_ptr<FlxSubState> PlayState::makeGameOverSubstate(double x, double y, double camX, double camY) {
    return std::make_shared<GameOverSubstate>(x, y, camX, camY);
}

std::shared_ptr<FlxState> PlayState::makeRarePauseScreen() {
    return std::make_shared<GitarooPause>();
}

// The editors sit above gameplay, so they are reached by name.
std::shared_ptr<FlxState> PlayState::makeChartEditor() {
    auto factory = Screens::factory("ChartingState");
    return factory ? factory() : nullptr;
}

// The editors sit above gameplay, so the character editor is found by name.
std::shared_ptr<FlxState> PlayState::makeCharacterEditor(const std::string& character) {
    return Screens::makeWithArg("CharacterEditorState", character);
}
