#pragma once
// The gameplay screen. State other screens share lives in GameState (reached here as PlayState::SONG and so
// on); the statics below are the screen's own: layout constants, the rating table, the stage and the camera
// handed from one story song to the next.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MusicBeatState.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxPoint.h"
#include "platform/util/Dynamic.h"

class PlayState : public MusicBeatState, public GameState {
public:
    const char* className() const override { return "PlayState"; }
    FLX_RECREATE(PlayState)

    static int32_t STRUM_X;
    static int32_t STRUM_X_MIDDLESCROLL;
    static Dynamic ratingStuff; // rows [name, accuracy bound]
    static std::string curStage;
    static std::string displaySongName;
    // The camera handed from one story song to the next.
    static std::optional<FlxPoint> prevCamFollow;
    static std::shared_ptr<FlxObject> prevCamFollowPos;

    PlayState();
};
