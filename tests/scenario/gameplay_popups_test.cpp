// The score pop-ups on the gameplay screen: the grade and the combo's digits as the player sees them, and
// the same sprites shown again once they have faded out.
#include "GameplayHarness.h"
#include "gameplay/Note.h"
#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxSprite.h"
#include "platform/tween/FlxTween.h"

#include <algorithm>
#include <set>

namespace {
class GameplayPopUps : public GameplayHarness {
protected:
    // The pop-up sprites one hit adds to the screen, left to right by x.
    std::vector<std::shared_ptr<FlxSprite>> popUp(int32_t combo) {
        std::set<const FlxBasic*> before;
        for (auto& m : play->members)
            before.insert(m.get());
        play->combo = combo;
        auto note = std::make_shared<Note>(Conductor::songPosition, 0);
        note->mustPress = true;
        play->popUpScore(note);
        std::vector<std::shared_ptr<FlxSprite>> out;
        for (auto& m : play->members)
            if (auto s = std::dynamic_pointer_cast<FlxSprite>(m); s && !before.count(m.get()))
                out.push_back(s);
        return out;
    }
    // The digits among them, as text: each digit picture's name ends in its digit.
    static std::string digits(const std::vector<std::shared_ptr<FlxSprite>>& sprites) {
        std::vector<std::pair<double, char>> found;
        for (auto& s : sprites) {
            if (!s->graphic) continue;
            const std::string& key = s->graphic->key;
            auto at = key.rfind("/num");
            if (at != std::string::npos && key.size() == at + 9) found.push_back({s->x, key[at + 4]});
        }
        std::sort(found.begin(), found.end());
        std::string text;
        for (auto& [x, d] : found)
            text += d;
        return text;
    }
};
} // namespace

TEST_F(GameplayPopUps, TheComboShowsEveryDigitFromTenOnOrAtZero) {
    enterSong("tutorial");
    struct Case {
        int32_t combo;
        const char* shown;
    };
    for (const Case& c : {Case{0, "000"}, Case{7, ""}, Case{12, "012"}, Case{999, "999"}, Case{1234, "1234"},
                          Case{100000, "100000"}}) {
        auto sprites = popUp(c.combo);
        EXPECT_EQ(digits(sprites), c.shown) << c.combo;
        // The grade, then one sprite per digit shown, each with its picture.
        EXPECT_EQ(sprites.size(), 1 + std::string(c.shown).size()) << c.combo;
        for (auto& s : sprites)
            EXPECT_TRUE(s->graphic) << c.combo;
    }
}

TEST_F(GameplayPopUps, FadedPopUpsLeaveTheScreenAndTheSameSpritesShowAtTheNextHit) {
    enterSong("tutorial");
    frames(2);
    auto first = popUp(12);
    ASSERT_EQ(first.size(), 4u);
    // Two beats and the fade, at most; the song is not being played, so nothing else pops up.
    frames(static_cast<int>((Conductor::crochet * 0.002 + 0.2) * 60) + 2);
    for (auto& s : first) {
        EXPECT_FALSE(play->contains(s));
        EXPECT_EQ(s->alpha, 0.0);
    }

    // The countdown runs tweens of its own; within one frame only the pop-ups' fades and the score text's
    // bounce are added.
    const size_t tweens = FlxTween::globalManager.size();
    auto second = popUp(34);
    ASSERT_EQ(second.size(), 4u);
    auto objects = [](const std::vector<std::shared_ptr<FlxSprite>>& list) {
        std::set<const FlxSprite*> out;
        for (auto& s : list)
            out.insert(s.get());
        return out;
    };
    EXPECT_EQ(objects(first), objects(second)) << "the faded sprites are shown again";
    EXPECT_EQ(digits(second), "034");
    // As fresh ones would be: opaque, shown, rising.
    for (auto& s : second) {
        EXPECT_EQ(s->alpha, 1.0);
        EXPECT_TRUE(s->visible && s->exists && s->alive);
        EXPECT_LT(s->velocity.y, 0);
    }
    EXPECT_EQ(FlxTween::globalManager.size(), tweens + 5);
}
