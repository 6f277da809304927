// The loading screen's job counter.
#include <gtest/gtest.h>

#include "core/LoadingState.h"
#include "platform/util/Trace.h"

namespace {

TEST(MultiCallback, KeysCountFromZeroAndTheCallbackWaitsForTheLastJob) {
    int done = 0;
    auto counter = std::make_shared<MultiCallback>([&] { ++done; });
    auto intro = counter->add("introComplete");
    auto song = counter->add("song:x");
    auto third = counter->add("x");
    EXPECT_EQ(counter->getUnfired(), (std::vector<std::string>{"0:introComplete", "1:song:x", "2:x"}));
    EXPECT_EQ(counter->length, 3);

    third();
    intro();
    EXPECT_EQ(done, 0);
    // A second firing changes nothing, and the count always matches what is left.
    intro();
    EXPECT_EQ(counter->numRemaining, 1);
    EXPECT_EQ(counter->unfired.size(), 1u);
    song();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(counter->getUnfired().empty());
    EXPECT_EQ(counter->getFired(), (std::vector<std::string>{"2:x", "0:introComplete", "1:song:x"}));

    // A counter that gets new work after finishing calls back again when that is done.
    auto late = counter->add();
    EXPECT_EQ(counter->getUnfired(), std::vector<std::string>{"3:untitled"});
    late();
    EXPECT_EQ(done, 2);
}

TEST(MultiCallback, TracesOnlyWithALogIdAndIgnoresFiresAfterItIsGone) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l.substr(l.find(": ") + 2)); });
    auto quiet = std::make_shared<MultiCallback>(nullptr);
    auto q = quiet->add("a");
    q();
    q();
    EXPECT_TRUE(lines.empty());

    auto loud = std::make_shared<MultiCallback>(nullptr, std::string("load"));
    auto a = loud->add("a");
    a();
    a();
    setTraceSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"load: fired 0:a, 0 remaining", "load: all callbacks fired",
                                               "load: already fired 0:a"}));

    // The screen drops its counter in destroy; a load finishing later must not touch it.
    auto orphan = loud->add("b");
    loud.reset();
    orphan();
}

} // namespace
