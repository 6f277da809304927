#pragma once
// A short red line an editor shows when something the modder asked for could not be done (a chart or a
// character file that does not read, say). It stays a few seconds, fades and hides; a new notice replaces
// the one showing.
#include <string>

#include "platform/text/FlxText.h"

class EditorNotice : public FlxText {
public:
    static constexpr double SHOWN_SECONDS = 5;

    EditorNotice(double x, double y, double fieldWidth, const std::string& alignment);
    const char* className() const override { return "EditorNotice"; }

    void show(const std::string& message);
    void update(double elapsed) override;

    double timeLeft = 0;
};
