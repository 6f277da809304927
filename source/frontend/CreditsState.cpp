/*
 * Shows creditsStuff as a scrolling list and keeps the description, highlight and background
 * colour in step with the selected row. create() builds one text per table row, so indices into
 * the table and grpOptions match, while iconArray has entries for people only. update() reads the
 * input and passes moves to changeSelection(), which does all the refreshing. The table is static
 * and can be replaced by name, so its length and the places of its titles are not fixed.
 */
#include "frontend/CreditsState.h"

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/Discord.h"
#include "core/Paths.h"
#include "frontend/MainMenuState.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"
#include "sprites/Alphabet.h"
#include "sprites/AttachedSprite.h"

namespace {
// One element is what marks a row as a title for unselectableCheck().
Dynamic title(const char* text) {
    return Dynamic::array({text});
}
// The colour is kept as a signed 32-bit number, so 0xFFFFFFFF is stored as -1. Readers cast it
// back to uint32_t, which restores the same bits.
Dynamic person(const char* name, const char* icon, const char* description, const char* link,
               uint32_t color) {
    return Dynamic::array({name, icon, description, link, static_cast<int32_t>(color)});
}
} // namespace

Dynamic CreditsState::creditsStuff = Dynamic::array({
    title("Tembrasil Crew"),
    person("Velday", "lead", "Director and main programmer of Tembrasil", "https://tembrasil.example/velday",
           0xFFD16FE0),
    person("Nachtel", "artist", "Lead artist and animator", "tembrasil.example/nachtel", 0xFF5C8CFF),
    title(""),
    title("Special Thanks"),
    person("Morrikin", "thanks", "For the name, the nights and the patience", "", 0xFFFF3A5A),
    title(""),
    title("Quorl Engine Team"),
    person("Ostrava Quell", "programmer", "Engine programmer", "https://quorl.example/ostrava", 0xFF3AB8FF),
    person("Brin Halloway", "programmer", "Input, menus and the options pages", "quorl.example/brin",
           0xFF6A9CFF),
    person("Tamsin Orr", "writer", "Scripting bridge and documentation", "http://quorl.example/tamsin",
           0xFFE8D83A),
    person("Peverel Anch", "tester", "Chart editor and bug hunting", "", 0xFFFF6A3A),
    title("Art and Sound"),
    person("Isolde Varga", "artist", "Backgrounds and stage props", "https://art.example/isolde", 0xFFFFA83A),
    person("Kestrel Moan", "animator", "Character animation", "art.example/kestrel", 0xFFC83AFF),
    person("Wendel Dusk", "composer", "Music of the Vornhallow", "https://sound.example/wendel", 0xFF3AD86A),
    person("Corra Lind", "composer", "Menu music and sound effects", "sound.example/corra", 0xFF2FB85A),
    person("Ansel Pike", "artist", "Icons and menu art", "https://art.example/ansel", 0xFFFF6AD5),
    person("Mira Tolland", "writer", "Dialogue and story", "https://words.example/mira", 0xFFB0B0C0),
    person("Fenn Rask", "animator", "Title screen and cut-ins", "", 0xFF9271FD),
    title("Charts and Testing"),
    person("Lio Sarben", "charter", "Charts of the Tutorial", "https://charts.example/lio", 0xFF3AE8FF),
    person("Oda Frey", "charter", "Charts of the Vornhallow", "charts.example/oda", 0xFF5A2E8C),
    person("Rune Calder", "tester", "Play testing", "https://test.example/rune", 0xFFFF8A3A),
    person("Sela Myre", "tester", "Play testing", "https://test.example/sela", 0xFF8AFF3A),
    person("Hob Tennant", "community", "Community and streams", "https://community.example/hob", 0xFF3A5AFF),
    person("Yara Quist", "community", "Community and translations", "community.example/yara", 0xFFFF3AA8),
    person("Everyone", "face", "Everyone who played the demo", "https://tembrasil.example", 0xFFFFFFFF),
});

// Judges a row by its length alone. There is no upper bound here: callers pass an index below the
// table's size. A negative number counts as a title.
bool CreditsState::unselectableCheck(int num) {
    if (num < 0) return true;
    return creditsStuff.at(static_cast<size_t>(num)).size() <= 1;
}

void CreditsState::create() {
    DiscordClient::changePresence("In the Menus", std::nullopt);

    bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("menuDesat"));
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    int n = static_cast<int>(creditsStuff.size());
    for (int i = 0; i < n; ++i) {
        Dynamic row = creditsStuff.at(static_cast<size_t>(i));
        bool selectable = !unselectableCheck(i);
        // Titles are bold and people are not, the reverse of being selectable.
        auto text = std::make_shared<Alphabet>(0, 70.0 * i, row.at(0).asString(), !selectable, false);
        text->isMenuItem = true;
        // The order matters: the text is centred by its own width, a person then moves 70 to the
        // left to make room for the picture, and forceX records the final place.
        text->screenCenter(FlxAxes::X);
        if (selectable) text->setX(text->x - 70);
        text->forceX = text->x;
        text->targetY = i;
        grpOptions->add(text);

        if (selectable) {
            auto icon = std::make_shared<AttachedSprite>("credits/" + row.at(1).asString());
            // Puts the picture 10 pixels past the end of the name, whatever the name's length.
            icon->xAdd = text->width + 10;
            icon->sprTracker = text;
            iconArray.push_back(icon);
            add(icon);
        }
    }

    descText = std::make_shared<FlxText>(50, 600, 1180, "", 32);
    descText->setFormat(Paths::font("vcr.ttf"), 32, FlxColor::WHITE, FlxTextAlign::CENTER,
                        FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    descText->setBorderSize(2.4);
    descText->setScrollFactor(0, 0);
    add(descText);

    // Colour and intendedColor are set to the selected person's before changeSelection() runs. It
    // then finds no difference and starts no fade on entry. Element 4 exists only in person rows,
    // so curSelected must point at one.
    bg->color = static_cast<uint32_t>(creditsStuff.at(static_cast<size_t>(curSelected)).at(4).asInt());
    intendedColor = bg->color;
    // A step of 0 keeps the row but fills in the description and highlight.
    changeSelection();
    MusicBeatState::create();
}

void CreditsState::update(double elapsed) {
    // Brings quiet menu music back by 0.5 per second until it reaches 0.7, about 1.4 seconds from
    // silence.
    if (auto& music = FlxG::sound.music; music && music->volume < 0.7) music->volume += 0.5 * FlxG::elapsed;

    if (auto c = controls()) {
        if (c->UI_UP_P()) changeSelection(-1);
        if (c->UI_DOWN_P()) changeSelection(1);
        if (c->BACK()) {
            // The fade is stopped before leaving, as it works on this screen's background.
            if (colorTween) colorTween->cancel();
            FlxG::sound.play(Paths::sound("cancelMenu"), 1);
            MusicBeatState::switchState(std::make_shared<MainMenuState>());
        }
        if (c->ACCEPT())
            CoolUtil::browserLoad(creditsStuff.at(static_cast<size_t>(curSelected)).at(3).asString());
    }
    MusicBeatState::update(elapsed);
}

void CreditsState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    int n = static_cast<int>(creditsStuff.size());
    // Bounded, so a table of titles only (a script may set one) or a step of 0 on a title cannot spin.
    for (int tries = 0; tries < n; ++tries) {
        // Repeats the step until it lands on a person. In the table above, going up from row 1
        // reaches title row 0, then -1, which wraps to the last row, a person. A step of 0 ends
        // after one pass.
        curSelected += change;
        if (curSelected < 0) curSelected = n - 1;
        if (curSelected >= n) curSelected = 0;
        if (!unselectableCheck(curSelected) || change == 0) break;
    }

    Dynamic row = creditsStuff.at(static_cast<size_t>(curSelected));
    auto color = static_cast<uint32_t>(row.at(4).asInt());
    // Neighbours with the same colour start no new fade. Otherwise the running one is cancelled
    // first, so two tweens never pull at the background together, and the new one starts from the
    // colour reached so far.
    if (color != intendedColor) {
        if (colorTween) colorTween->cancel();
        intendedColor = color;
        // Held weakly: the state owns the tween, so a strong pointer in the tween's callback would
        // make each keep the other alive. If the state is gone, the callback does nothing.
        std::weak_ptr<CreditsState> self = std::static_pointer_cast<CreditsState>(shared_from_this());
        colorTween = FlxTween::color(bg, 1, bg->color, intendedColor, {.onComplete = [self](FlxTween&) {
                                         if (auto s = self.lock()) s->colorTween = nullptr;
                                     }});
    }

    for (int k = 0; k < grpOptions->length(); ++k) {
        auto& text = grpOptions->members[static_cast<size_t>(k)];
        // Rows are placed relative to the selection: 0 is the selected one, -1 the row above it.
        // Titles move too but keep their alpha.
        text->targetY = k - curSelected;
        if (!unselectableCheck(k)) text->setAlpha(text->targetY == 0 ? 1 : 0.6);
    }
    descText->setText(row.at(2).asString());
}

// creditsStuff is a property rather than a plain field so that writes can be checked.
void reflectCreditsState() {
    REFLECT_CLASS(CreditsState, "CreditsState", MusicBeatState)
        .staticProperty(
            "creditsStuff", [] { return CreditsState::creditsStuff; },
            [](Dynamic v) {
                // A value that is not an array is ignored and the old table stays, since the list
                // code indexes it by row. The contents of the rows are not checked.
                if (v.isArray()) CreditsState::creditsStuff = v;
            })
        .field("curSelected", &CreditsState::curSelected)
        .field("grpOptions", &CreditsState::grpOptions)
        .field("iconArray", &CreditsState::iconArray)
        .field("bg", &CreditsState::bg)
        .field("descText", &CreditsState::descText)
        .field("intendedColor", &CreditsState::intendedColor)
        .method("changeSelection", &CreditsState::changeSelection)
        .staticMethod("unselectableCheck", &CreditsState::unselectableCheck);
}
