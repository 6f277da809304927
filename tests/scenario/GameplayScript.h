#pragma once
// A stand-in song script for scenarios: it records every callback and pushed variable, and can answer or act
// inside a callback, as a script would.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/PlayState.h"
#include "gameplay/ScriptHost.h"

class RecordingScript : public ScriptHost {
public:
    struct Call {
        std::string event;
        std::vector<Dynamic> args;
    };
    std::vector<Call> calls;
    std::map<std::string, Dynamic> vars;
    bool stopped = false;
    // Runs inside each callback; its result is the callback's (null: Function_Continue).
    std::function<Dynamic(const std::string&, const std::vector<Dynamic>&)> onCall;

    Dynamic call(const std::string& event, const std::vector<Dynamic>& args) override {
        if (stopped) return ScriptHost::Function_Continue;
        calls.push_back({event, args});
        if (onCall) {
            Dynamic r = onCall(event, args);
            if (!r.isNull()) return r;
        }
        return ScriptHost::Function_Continue;
    }
    void set(const std::string& variable, const Dynamic& value) override {
        if (!stopped) vars[variable] = value;
    }
    void stop() override { stopped = true; }

    int count(const std::string& event) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.event == event;
        return n;
    }
    std::vector<std::string> firstArgs(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.event == event && !c.args.empty()) out.push_back(c.args[0].asString());
        return out;
    }

    static std::shared_ptr<RecordingScript> attach(PlayState& ps) {
        auto s = std::make_shared<RecordingScript>();
        ps.luaArray.push_back(s);
        return s;
    }
};

// A chart record of one section per entry list: {mustHitSection, entries}. Made in code, so its score is not
// one to save unless validScore is set on it.
inline Dynamic makeChart(const std::string& name, double bpm,
                         std::vector<std::pair<bool, std::vector<Dynamic>>> sections,
                         const char* player2 = "dad") {
    Dynamic notes = Dynamic::array();
    for (auto& [mustHit, entries] : sections) {
        Dynamic list = Dynamic::array();
        for (auto& e : entries)
            list.push(e);
        notes.push(
            Dynamic::record({{"sectionNotes", list}, {"mustHitSection", mustHit}, {"lengthInSteps", 16}}));
    }
    return Dynamic::record({{"song", name},
                            {"notes", notes},
                            {"bpm", bpm},
                            {"needsVoices", false},
                            {"speed", 1.0},
                            {"player1", "bf"},
                            {"player2", player2},
                            {"player3", "gf"}});
}
