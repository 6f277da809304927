#pragma once
// The first screen. For now an empty black screen; the title and its intro come with the front end.
#include "platform/app/FlxState.h"

class TitleState : public FlxState {
public:
    const char* className() const override { return "TitleState"; }
    FLX_RECREATE(TitleState)
    void create() override;
};
