#pragma once
// The gameplay screen. What outlives one screen lives in its statics: the chart to play, story-week progress,
// the flags toggled from the pause overlay, layout constants and the rating table.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxPoint.h"
#include "platform/util/Dynamic.h"

class PlayState : public MusicBeatState {
public:
    const char* className() const override { return "PlayState"; }
    FLX_RECREATE(PlayState)

    static int32_t STRUM_X;
    static int32_t STRUM_X_MIDDLESCROLL;
    static Dynamic ratingStuff; // rows [name, accuracy bound]
    static Dynamic SONG;        // the chart record, or null
    static bool isStoryMode;
    static int32_t storyWeek;
    static std::vector<std::string> storyPlaylist;
    static int32_t storyDifficulty;
    static bool practiceMode;
    static bool usedPractice;
    static bool changedDifficulty;
    static bool cpuControlled;
    static int32_t campaignScore;
    static int32_t campaignMisses;
    static bool seenCutscene;
    static int32_t deathCounter;
    static double daPixelZoom;
    static std::string curStage;
    static std::string displaySongName;
    // The camera handed from one story song to the next.
    static std::optional<FlxPoint> prevCamFollow;
    static std::shared_ptr<FlxObject> prevCamFollowPos;

    PlayState();
};
