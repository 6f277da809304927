/*
 * Builds a vertical menu from optionShit and runs it until an entry is confirmed or BACK leaves.
 * changeItem restyles the entries and moves the camera target; create calls it once for the
 * opening look, and update calls it on an up or down press. update also eases camFollowPos toward
 * that target, and the camera follows this point. A confirmed entry switches screens when its
 * flicker ends, using the name from screenFor to make the new state through Screens.
 */
#include "frontend/MainMenuState.h"

#include <algorithm>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/Discord.h"
#include "core/Paths.h"
#include "frontend/Screens.h"
#include "frontend/TitleState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxEase.h"
#include "platform/tween/FlxFlicker.h"
#include "platform/tween/FlxTween.h"

int MainMenuState::curSelected = 0;
std::string MainMenuState::quorlEngineVersion = "0.3.2";

namespace {

// The background and its tinted copy are prepared alike.
std::shared_ptr<FlxSprite> menuBackground(const std::string& image, double yScroll) {
    auto bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image(image));
    bg->setScrollFactor(0, yScroll);
    // Enlarged by 17.5%, so 1280 pixels become 1504, which leaves a margin for the scrolling.
    // updateHitbox must follow, because screenCenter places the sprite by its hitbox size.
    bg->setGraphicSize(static_cast<int>(bg->width * 1.175));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    return bg;
}

std::shared_ptr<FlxText> versionLine(double y, const std::string& text) {
    auto line = std::make_shared<FlxText>(12, y, 0, text, 12);
    line->setScrollFactor(0, 0);
    line->setFormat("VCR OSD Mono", 16, FlxColor::WHITE, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE,
                    FlxColor::BLACK);
    return line;
}

} // namespace

std::string MainMenuState::screenFor(const std::string& entry) {
    if (entry == "story_mode") return "StoryMenuState";
    if (entry == "credits") return "CreditsState";
    if (entry == "options") return "OptionsState";
    return "";
}

void MainMenuState::create() {
    DiscordClient::changePresence("In the Menus", std::nullopt);

    camGame = std::make_shared<FlxCamera>();
    FlxG::cameras.reset(camGame);
    FlxCamera::defaultCameras = {camGame};

    persistentUpdate = true;
    persistentDraw = true;

    int n = static_cast<int>(optionShit.size());
    // More entries make the background slide less: 3 give 0.25 + 0.05 = 0.30, 5 give 0.20, and
    // from 7 on the floor of 0.1 holds.
    double yScroll = std::max(0.25 - 0.05 * (n - 4), 0.1);
    add(menuBackground("menuBG", yScroll));

    camFollow = std::make_shared<FlxObject>(0, 0, 1, 1);
    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    add(camFollow);
    add(camFollowPos);

    magenta = menuBackground("menuDesat", yScroll);
    magenta->visible = false;
    magenta->color = 0xFFFD719B;
    add(magenta);

    menuItems = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(menuItems);
    for (int i = 0; i < n; ++i) {
        // The name is used three ways: in the sheet's path, in both animation prefixes and as the
        // key for screenFor.
        const std::string& name = optionShit[static_cast<size_t>(i)];
        // Rows are 140 pixels apart, so three entries sit at 108, 248 and 388. Past four, each
        // extra entry raises the whole column by 80, so five start at 28.
        auto item = std::make_shared<FlxSprite>(0, 108 - 80 * (std::max(n, 4) - 4) + 140 * i);
        item->setFrames(Paths::getSparrowAtlas("mainmenu/menu_" + name));
        item->animation.addByPrefix("idle", name + " basic", 24);
        item->animation.addByPrefix("selected", name + " white", 24);
        item->animation.play("idle");
        item->ID = i;
        item->screenCenter(FlxAxes::X);
        menuItems->add(item);
        double scr = n >= 6 ? 0.135 * (n - 4) : 0;
        item->setScrollFactor(0, scr);
        item->antialiasing = ClientPrefs::globalAntialiasing;
        item->updateHitbox();
    }

    // With a lerp of 1 the camera sticks to camFollowPos; the easing comes from update.
    FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);

    add(versionLine(FlxG::height - 44, "Quorl Engine v" + quorlEngineVersion));
    add(versionLine(FlxG::height - 24, "Tembrasil v" + Application::current().meta.version));
    add(versionLine(FlxG::height - 64, "VORNHALLOW BUILD v1.0 | SKARNVAL DEMO"));

    // Needs the entries and camFollow to exist already. A step of 0 keeps the remembered row,
    // highlights it and aims the camera.
    changeItem(0);

    MusicBeatState::create();
}

void MainMenuState::update(double elapsed) {
    if (auto& music = FlxG::sound.music; music && music->volume < 0.8) music->volume += 0.5 * elapsed;

    // At 60 frames per second this covers about 9% of the remaining distance per frame; the cap at
    // 1 stops a long frame from overshooting the target.
    double lerpVal = CoolUtil::boundTo(elapsed * 5.6, 0, 1);
    camFollowPos->setPosition(camFollowPos->x + lerpVal * (camFollow->x - camFollowPos->x),
                              camFollowPos->y + lerpVal * (camFollow->y - camFollowPos->y));

    auto c = controls();
    if (!selectedSomethin && c) {
        if (c->UI_UP_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(-1);
        }
        if (c->UI_DOWN_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(1);
        }
        if (c->BACK() && !leaving_) {
            // A confirm in the same frame (or another BACK during the fade) would start a second switch.
            leaving_ = true;
            FlxG::sound.play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(std::make_shared<TitleState>());
        }
        // BACK is tested first, so it wins when both are pressed in one frame.
        if (c->ACCEPT() && !leaving_) {
            selectedSomethin = true;
            FlxG::sound.play(Paths::sound("confirmMenu"));
            if (ClientPrefs::flashing) FlxFlicker::flicker(magenta, 1.1, 0.15, false);
            menuItems->forEach([this](const std::shared_ptr<FlxSprite>& item) {
                if (curSelected != item->ID) {
                    // A weak pointer keeps the tween's callback from owning the sprite; if the
                    // sprite is gone by then, nothing is killed.
                    std::weak_ptr<FlxSprite> weak = item;
                    FlxTween::tween(item, {{&FlxSprite::alpha, 0.0}}, 0.4,
                                    {.ease = FlxEase::quadOut, .onComplete = [weak](FlxTween&) {
                                         if (auto spr = weak.lock()) spr->kill();
                                     }});
                } else {
                    // Worked out now and captured by value, so the callback does not need this
                    // menu. The switch waits for the one-second flicker to finish.
                    std::string next = screenFor(optionShit[static_cast<size_t>(item->ID)]);
                    FlxFlicker::flicker(item, 1, 0.06, false, false, [next](FlxFlicker&) {
                        if (!next.empty()) MusicBeatState::switchState(Screens::make(next));
                    });
                }
            });
        }
    }

    MusicBeatState::update(elapsed);

    // Idle and selected frames can differ in width and changeItem never sets x, so the entries are
    // centred again after each update.
    menuItems->forEach([](const std::shared_ptr<FlxSprite>& item) { item->screenCenter(FlxAxes::X); });
}

void MainMenuState::changeItem(int huh) {
    int n = static_cast<int>(optionShit.size());
    // Steps past either end wrap to the other: with three entries, 2 + 1 becomes 0 and 0 - 1
    // becomes 2.
    curSelected += huh;
    if (curSelected >= n) curSelected = 0;
    if (curSelected < 0) curSelected = n - 1;

    menuItems->forEach([this](const std::shared_ptr<FlxSprite>& item) {
        item->animation.play("idle");
        item->offset.y = 0;
        item->updateHitbox();
        if (item->ID == curSelected) {
            item->animation.play("selected");
            FlxPoint mid = item->getGraphicMidpoint();
            camFollow->setPosition(mid.x, mid.y);
            // Set after updateHitbox, which recomputes the offset. A 600 by 200 frame gets 0.15 *
            // (300 + 180) = 72 across and 30 down, drawing it that far left and up.
            item->offset.x = 0.15 * (item->frameWidth / 2.0 + 180);
            item->offset.y = 0.15 * item->frameHeight;
        }
    });
}

void reflectMainMenuState() {
    REFLECT_CLASS(MainMenuState, "MainMenuState", MusicBeatState)
        .staticField("curSelected", &MainMenuState::curSelected)
        .staticField("quorlEngineVersion", &MainMenuState::quorlEngineVersion)
        .field("optionShit", &MainMenuState::optionShit)
        .field("menuItems", &MainMenuState::menuItems)
        .field("magenta", &MainMenuState::magenta)
        .field("camGame", &MainMenuState::camGame)
        .field("camFollow", &MainMenuState::camFollow)
        .field("camFollowPos", &MainMenuState::camFollowPos)
        .field("selectedSomethin", &MainMenuState::selectedSomethin)
        .method("changeItem", &MainMenuState::changeItem);
}
