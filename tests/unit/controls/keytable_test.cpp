#include <gmock/gmock.h>

#include "core/ClientPrefs.h"
#include "core/KeyTable.h"
#include "platform/input/FlxKey.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Json.h"
#include "platform/util/Trace.h"

namespace {

// The saved head, then the default keys for the positions the table lacks.
std::vector<int> withTail(std::vector<int> head) {
    for (size_t i = head.size(); i < ClientPrefs::defaultKeys.size(); ++i)
        head.push_back(ClientPrefs::defaultKeys[i]);
    return head;
}

// The default key of a position.
int dflt(size_t i) {
    return ClientPrefs::defaultKeys[i];
}

} // namespace

TEST(KeyTableFromSave, DamagedTablesKeepTheDefaultKeysWhereTheyAreDamaged) {
    auto defaults = Json::stringify(Dynamic::arrayOf([] {
        std::vector<Dynamic> v;
        for (int k : ClientPrefs::defaultKeys)
            v.push_back(k);
        return v;
    }()));
    struct Case {
        std::string json;
        std::optional<std::vector<int>> keys;
        int traces;
    } cases[] = {
        {defaults, ClientPrefs::defaultKeys, 0},
        // Short: the missing positions keep their default keys, so the player is never left with none.
        {"[65, 37, 83]", withTail({65, 37, 83}), 1},
        // Long: the extra entries are dropped.
        {"[" + defaults.substr(1, defaults.size() - 2) + ", 70, 71]", ClientPrefs::defaultKeys, 1},
        // Unknown codes, wrong types and fractions take their default key one by one; -1 stays unbound.
        {"[65, 300, \"W\", null, 38.0, 38.5, -2, -1]",
         withTail({65, dflt(1), dflt(2), dflt(3), 38, dflt(5), dflt(6), -1}), 1 + 5},
        {"[]", withTail({}), 1},
        {"{\"a\": 1}", std::nullopt, 1},
        {"\"65,37\"", std::nullopt, 1},
    };
    for (auto& c : cases) {
        int traces = 0;
        setTraceSink([&](const std::string&) { ++traces; });
        auto got = keyTableFromSave(Json::parse(c.json));
        setTraceSink(nullptr);
        EXPECT_EQ(got, c.keys) << c.json;
        EXPECT_EQ(traces, c.traces) << c.json;
    }
}
