#pragma once
// The host of one song script: a LuaJIT state of its own, the globals published to it, the host functions it
// may call and the calls the game makes into it. A script that fails to load shows an alert once and stays
// inert; one that fails inside a callback hands its error message back as the result, and the message is
// traced once with the file, the line and the callback. Every entry into the script runs protected, so no
// Lua error reaches the game, and has a time budget: a script still running past it is stopped with an
// alert, as after a failed load.
//
// Scripts run sandboxed: the base library without file loading, table, string, math, bit and the clock and
// date parts of os; chunks load from text only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gameplay/ScriptHost.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

struct lua_State;
class LuaSprite;
class PlayState;

class TembraLua final : public Object, public ScriptHost {
public:
    const char* className() const override { return "TembraLua"; }

    // Loads and runs the script, publishes the globals, registers the functions, then fires "onCreate". The
    // gameplay screen is the current state when it is a PlayState.
    static std::shared_ptr<TembraLua> create(const std::string& script);
    ~TembraLua() override;

    Dynamic call(const std::string& event, const std::vector<Dynamic>& args) override;
    void set(const std::string& variable, const Dynamic& value) override;
    void stop() override;
    // Sets `active` on every tween the script started. Nothing in the game calls it.
    void setTweensActive(bool value);

    // What the function bodies work on.
    lua_State* lua = nullptr;
    std::weak_ptr<PlayState> lePlayState;
    std::map<std::string, FlxTweenPtr> tweens;
    // Scripts may keep thousands of sprites, each looked up by tag at every call on it.
    std::unordered_map<std::string, std::shared_ptr<LuaSprite>> sprites;
    std::map<std::string, Dynamic> accessedProps;
    std::map<std::string, FlxTimerPtr> timers;

    // Cancels the tween under `tag`, then resolves a tween target: a dotted path (blanks dropped) whose first
    // piece, when the screen has no such field, may be one of the script's sprite tags. Null when it leads
    // nowhere.
    Dynamic tweenShit(const std::string& tag, const std::string& target);
    // Without a completion call; unknown tags do nothing.
    void cancelTween(const std::string& tag);
    void cancelTimer(const std::string& tag);
    // Ease names in any case; anything else, or no name, is linear.
    static EaseFunction getFlxEaseByString(const std::optional<std::string>& name);
    // "0x" followed by ARGB digits, or RGB digits of an opaque colour.
    static uint32_t parseColor(const std::string& text);

    // Takes the sprite under `tag` off the stage and destroys it; unknown tags do nothing.
    void resetSpriteTag(const std::string& tag);

    // The gameplay screen as a value for by-name access; null when there is none.
    Dynamic screen() const;
    bool isOpen() const { return lua != nullptr && !closePending_; }
    // Values on the Lua stack; a call leaves it as it found it.
    int stackDepth() const;

    // How long one entry into a script (its top level, a callback and all it calls back into) may run.
    static constexpr std::chrono::milliseconds kTimeBudget{5000};
    // Tests shorten it; a zero or negative budget restores kTimeBudget.
    static void setTimeBudget(std::chrono::milliseconds budget);

private:
    explicit TembraLua(std::string script);
    void load();
    void publishGlobals();
    void registerFunctions();
    // The state the innermost call runs on: a host function called from a coroutine calls back on that
    // coroutine's stack.
    lua_State* active() const;
    void close();
    // Runs fn(L) in a protected call on L. Zero when it returned; otherwise the error value is left on top
    // of the stack, one above where it was.
    template <typename Fn> int protect(lua_State* L, Fn&& fn);
    // A call into the script failed: traced once per distinct message.
    void reportError(const std::string& during, std::string message);
    // Past the time budget: the alert, then the script stops.
    void abandon(const std::string& during);
    // "<where>: <during> ran longer than N seconds".
    std::string overBudgetMessage(const std::string& during) const;
    void startBudget();

    friend struct TembraLuaAccess;
    std::string script_;
    int depth_ = 0;
    bool closePending_ = false;
    std::vector<lua_State*> running_;
    int handlerRef_ = 0;
    int runnerRef_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    bool overBudget_ = false;
    std::string overBudgetAt_;
    // Where the last error was raised ("file:line"), as the message handler found it.
    std::string errorAt_;
    std::set<std::string> reported_;
    size_t memoryUsed_ = 0;
};

// Reflection tables of the scripting classes.
void reflectTembraLua();
