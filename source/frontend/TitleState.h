#pragma once
// The first screen. For now an empty black screen; the title and its intro come with the front end.
#include "core/MusicBeatState.h"

class TitleState : public MusicBeatState {
public:
    const char* className() const override { return "TitleState"; }
    FLX_RECREATE(TitleState)
    void create() override;
};
