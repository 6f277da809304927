// Which achievement a moment of play earns, and the banner that announces it.
#include <algorithm>

#include "core/ClientPrefs.h"
#include "core/CoolUtil.h"
#include "core/WeekData.h"
#include "gameplay/AchievementObject.h"
#include "gameplay/Achievements.h"
#include "gameplay/PlayState.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Character.h"

// Unlocks at most one achievement per call: the first in the caller's order whose condition holds.
// With {8, 12} and both earned, 8 is unlocked and returned, and 12 has to wait for another call.
// Returns -1 when none is earned.
int32_t PlayState::checkForAchievement(const std::vector<int32_t>& achievesToCheck) {
    for (int32_t id : achievesToCheck) {
        if (id < 1 || id > 15 || Achievements::isUnlocked(id)) continue;
        bool earned = false;
        switch (id) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            // Ids 1 to 7 double as week numbers. The misses of this song and of the campaign are
            // added with saturation, since a sum that wrapped to a negative number would pass the
            // "< 1" test.
            earned = isStoryMode && saturatingAdd(songMisses, campaignMisses) < 1 &&
                     CoolUtil::difficultyString() == "EVIL" && storyPlaylist.size() <= 1 &&
                     WeekData::getCurrentWeekNumber() == id && !changedDifficulty && !usedPractice;
            break;
        case 8:
            earned = ratingPercent < 0.2 && !practiceMode && !cpuControlled;
            break;
        case 9:
            earned = ratingPercent >= 1 && !usedPractice && !cpuControlled;
            break;
        case 10:
            earned = Achievements::henchmenDeath >= 100;
            break;
        case 11:
            earned = boyfriend && boyfriend->holdTimer >= 20 && !usedPractice;
            break;
        case 12:
            earned = !boyfriendIdled && !usedPractice;
            break;
        case 13:
            // Two or fewer flags set is enough, so a song with none set passes too.
            earned = !usedPractice && std::count(keysPressed.begin(), keysPressed.end(), true) <= 2;
            break;
        case 14:
            earned = ClientPrefs::framerate <= 60 && ClientPrefs::lowQuality &&
                     !ClientPrefs::globalAntialiasing && !ClientPrefs::imagesPersist;
            break;
        case 15:
            earned = StringTools::toLowerCase(SONG.get("song").asString()) == "test" && !usedPractice;
            break;
        }
        if (earned) {
            Achievements::unlockAchievement(id);
            return id;
        }
    }
    return -1;
}

void PlayState::startAchievement(int32_t achieve) {
    auto banner = std::make_shared<AchievementObject>(achieve, camOther);
    // The screen holds the banner, so a strong pointer in the callback would make an ownership
    // cycle. With a weak one, a banner that finishes after the screen is gone does nothing.
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    banner->onFinish = [self] {
        if (auto s = self.lock()) s->achievementEnd();
    };
    achievementObj = banner;
    add(banner);
    trace("Giving achievement ", achieve);
}

// Clears the banner first, so endSong runs with none recorded. The song's ending continues from
// here only if it had already begun and no cutscene is playing.
void PlayState::achievementEnd() {
    achievementObj = nullptr;
    if (endingSong && !inCutscene) endSong();
}
