#pragma once
// Frame animations of a sprite. The controller (sprite->animation) holds the named animations and the one
// playing (curAnim, which may be null); each animation steps through indices into the sprite's frames.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/util/Object.h"

class FlxSprite;
class FlxAnimationController;

class FlxAnimation : public Object {
public:
    FlxAnimation(FlxAnimationController* parent, std::string name, std::vector<int> frames,
                 double frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
    const char* className() const override { return "flixel.animation.FlxAnimation"; }

    std::string name;
    std::vector<int> frames; // indices into the sprite's frames
    // Frames per second; 0 or less never advances (and a play of it is finished at once).
    double frameRate = 30;
    bool looped = true;
    bool reversed = false;
    bool paused = true;
    bool finished = true;
    bool flipX = false;
    bool flipY = false;
    // The position in `frames`. Written directly it is clamped at the next update or draw; setCurFrame
    // applies it at once.
    int curFrame = 0;

    int numFrames() const { return static_cast<int>(frames.size()); }
    double delay() const { return frameRate > 0 ? 1.0 / frameRate : 0; }
    void setFrameRate(double fps) { frameRate = fps; }
    // Looped animations wrap; others clamp, and past the end they sit finished on the last frame.
    void setCurFrame(int frame);
    // The sprite frame shown now, or -1 without frames.
    int frameIndex() const;

    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart();
    void stop();
    void pause() { paused = true; }
    void resume() { paused = false; }
    void finish();
    void reset();
    // Flips the direction; a finished animation plays again that way.
    void reverse();
    void update(double elapsed);

    double frameTimer = 0;

private:
    friend class FlxAnimationController;
    FlxAnimationController* parent_;
};

using FlxAnimationPtr = std::shared_ptr<FlxAnimation>;

class FlxAnimationController {
public:
    explicit FlxAnimationController(FlxSprite* sprite) : sprite_(sprite) {}
    FlxAnimationController(const FlxAnimationController&) = delete;
    FlxAnimationController& operator=(const FlxAnimationController&) = delete;

    // May be null: guard every read.
    std::shared_ptr<FlxAnimation> curAnim;

    // Indices past the sprite's frames are dropped; nothing is added when none remain. A name in use is
    // replaced.
    void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // Frames whose name starts with prefix, ordered (stably) by the number between the prefix and the
    // postfix (from the first "." after the prefix in the first match); unparsable numbers count as 0.
    void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30,
                     bool looped = true, bool flipX = false, bool flipY = false);
    // For each index, the first frame (file order) named prefix + a number equal to it + postfix.
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                      const std::string& postfix, double frameRate = 30, bool looped = true,
                      bool flipX = false, bool flipY = false);
    // Frames by exact name, in the order given; unknown names are skipped.
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                    double frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
    // Adds another prefix's frames, in the same order rule, to an existing animation.
    void appendByPrefix(const std::string& name, const std::string& prefix);
    void remove(const std::string& name);
    // Drops every animation (a new frames collection makes the old indices meaningless).
    void destroyAnimations();

    // An empty name stops and clears curAnim. An unknown name does nothing (with a rate-limited warning).
    // The same animation, unforced, unfinished and in the same direction, keeps running; otherwise it
    // restarts at `frame`, counted from the end when reversed.
    void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    void stop();
    void pause();
    void resume();
    void finish();
    void reset();

    std::shared_ptr<FlxAnimation> getByName(const std::string& name) const;
    bool exists(const std::string& name) const { return getByName(name) != nullptr; }
    std::vector<std::string> getNameList() const;

    // The current animation's name, or "" without one.
    std::string name() const { return curAnim ? curAnim->name : ""; }
    bool finished() const { return curAnim ? curAnim->finished : true; }
    bool paused() const { return curAnim ? curAnim->paused : true; }
    // The sprite frame shown now; setting it stops nothing but moves the current animation there.
    int frameIndex() const;
    void setFrameIndex(int index);
    std::string frameName() const;
    void setFrameName(const std::string& name);
    int numFrames() const;

    void update(double elapsed);
    // Picks up direct writes to curAnim->curFrame and shows the right sprite frame.
    void sync();

    // Called by animations when their frame changes.
    void frameChanged();

private:
    std::vector<int> framesByPrefix(const std::string& prefix) const;
    std::vector<std::shared_ptr<FlxAnimation>> animations_;
    FlxSprite* sprite_;
};
