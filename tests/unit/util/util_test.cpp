/*
 * Exercises the text, number, dynamic value and JSON helpers at their edges: bytes against code
 * points, NaN and infinity, the int32 limits, and whole floats against integers. Many tests are
 * tables walked by a loop that streams the input into the failure message, so a failing row can be
 * told from the rest. The Json tests read their results through Dynamic and therefore depend on
 * its typed readings. Tests that look at trace output replace a sink shared by the whole program,
 * so it has to be put back with nullptr afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/util/Dynamic.h"
#include "platform/util/Json.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

using namespace StringTools;

TEST(StringTools, TrimRemovesOnlyAsciiBlanks) {
    EXPECT_EQ(trim("\t\n\v\f\r a b \r\n"), "a b");
    // NBSP (U+00A0) stays: only 9-13 and 32 are blanks.
    EXPECT_EQ(trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
    EXPECT_EQ(ltrim("  x "), "x ");
    EXPECT_EQ(rtrim("  x "), "  x");
}

// A separator is matched whole, and one at the end leaves an empty last piece. Empty text gives
// one empty piece, not none. An empty separator cuts between code points, so the two bytes of an
// accented letter stay together.
TEST(StringTools, SplitKeepsEmptyPiecesAndSplitsCodePoints) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {"", ",", {""}},
        {"l1\r\nl2", "\n", {"l1\r", "l2"}},
        {"h\xC3\xA9!", "", {"h", "\xC3\xA9", "!"}},
        {"a--b--", "--", {"a", "b", ""}},
    };
    for (auto& c : cases)
        EXPECT_EQ(split(c.text, c.sep), c.expected) << c.text;
}

TEST(StringTools, SubstrAndCase) {
    // substr takes a position and a length, and a negative position counts from the end.
    EXPECT_EQ(substr("abcdef", -2), "ef");
    EXPECT_EQ(substr("abcdef", 1, 3), "bcd");
    EXPECT_EQ(substr("abc", 5), "");
    // substring takes two positions and swaps them when reversed: (4, 1) reads from 1 up to but
    // not including 4.
    EXPECT_EQ(substring("abcdef", 4, 1), "bcd");
    EXPECT_EQ(toLowerCase("The-Vornhallow"), "the-vornhallow");
    EXPECT_EQ(toUpperCase("evil"), "EVIL");
    EXPECT_EQ(replace("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(lpad("5", '0', 2), "05");
    // The search starts at 3, so the "c" at 2 is passed over.
    EXPECT_EQ(indexOf("abcabc", "c", 3), 5);
    EXPECT_EQ(lastIndexOf("abcabc", "zz"), -1);
}

// A plain C++ cast of NaN or of a double outside the int range is undefined, so these helpers give
// 0 for NaN and stop at the nearest int32 limit. 4294967296 is 2^32, which a wrapping conversion
// would turn into 0.
TEST(Numbers, FloatToIntIsDefinedEverywhere) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        double v;
        // Rounding sends halves upwards and not away from zero: 2.5 gives 3, but -2.5 gives -2 and
        // -0.5 gives 0.
        int32_t trunc, floor, ceil, round;
    } cases[] = {
        {2.5, 2, 2, 3, 3},
        {-0.5, 0, -1, 0, 0},
        {-2.5, -2, -3, -2, -2},
        {nan, 0, 0, 0, 0},
        {inf, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-inf, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {4294967296.0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-2147483649.0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (auto& c : cases) {
        EXPECT_EQ(stdInt(c.v), c.trunc) << c.v;
        EXPECT_EQ(floorInt(c.v), c.floor) << c.v;
        EXPECT_EQ(ceilInt(c.v), c.ceil) << c.v;
        EXPECT_EQ(roundInt(c.v), c.round) << c.v;
    }
    // A zero divisor gives 0. Otherwise the remainder takes the sign of the dividend, so -7 by 3
    // is -1 and not 2.
    EXPECT_EQ(imod(7, 0), 0);
    EXPECT_EQ(imod(-7, 3), -1);
    // INT32_MIN % -1 is undefined in plain C++ because the quotient does not fit, so it needs a
    // case of its own.
    EXPECT_EQ(imod(INT32_MIN, -1), 0);
    EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
}

TEST(Numbers, ParseIntAndParseFloatReadPrefixes) {
    struct IntCase {
        const char* text;
        // No digits at all gives nullopt, which keeps a failed read apart from a real 0. Too large
        // a decimal stops at INT32_MAX, while hex keeps its 32 bits as a signed number: 0xFF9371FD
        // - 2^32 = -7114243.
        std::optional<int32_t> expected;
    } ints[] = {
        {"12abc", 12},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" -7", -7},
        {"0x10", 16},
        {"1.9", 1},
        {"+5", 5},
        {"99999999999", INT32_MAX},
        {"0xFF9371FD", -7114243},
    };
    for (auto& c : ints)
        EXPECT_EQ(parseInt(c.text), c.expected) << c.text;
    EXPECT_EQ(parseFloat("1e3"), 1000);
    EXPECT_EQ(parseFloat(".5"), 0.5);
    EXPECT_EQ(parseFloat("5."), 5);
    EXPECT_EQ(parseFloat("12abc"), 12);
    // The exponent belongs to the prefix, so this reads -2.5 x 0.1 and stops at the "x".
    EXPECT_EQ(parseFloat("-2.5e-1x"), -0.25);
    // The words "inf" and "nan", which strtod would accept, count as unreadable here. NaN never
    // equals itself, hence isnan for the check.
    for (const char* bad : {"abc", "inf", "nan", "", "-", "."})
        EXPECT_TRUE(std::isnan(parseFloat(bad))) << bad;
    EXPECT_EQ(parseFloat("0x10"), 0); // the hex prefix is not read: "0" then stop
}

TEST(StringForm, FloatsPrintAsTheRuntimeDoes) {
    struct Case {
        double v;
        // Whole floats print without a point, negative zero loses its sign, and 0.1 + 0.2 shows as
        // "0.3" because the digits past the fifteenth are rounded away.
        const char* text;
    } cases[] = {
        {2.0, "2"},
        {300.0, "300"},
        {0.5, "0.5"},
        {1.1, "1.1"},
        {0.1 + 0.2, "0.3"},
        {1e21, "1e+21"},
        {-0.0, "0"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (auto& c : cases)
        EXPECT_EQ(stdString(c.v), c.text);
    EXPECT_EQ(stdString(true), "true");
    EXPECT_EQ(stdString(nullptr), "null");
    EXPECT_EQ(Dynamic::array({1, Dynamic(), "x"}).toString(), "[1,null,x]");
}

TEST(Trace, LinesNameTheSourceFileAndLine) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    trace("RESET = ", true, " ", 2.5);
    // The sink holds a reference to the local vector, so it is taken out before an assertion can
    // leave the test early.
    setTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Paths are relative to the source root.
    EXPECT_EQ(lines[0].rfind("tests/unit/util/util_test.cpp:", 0), 0u) << lines[0];
    // The arguments are joined with nothing between them, and the blanks come from the texts
    // passed in.
    EXPECT_NE(lines[0].find(": RESET = true 2.5"), std::string::npos) << lines[0];
}

TEST(Dynamic, TypedReadingsUseRuntimeDefaults) {
    Dynamic rec = Dynamic::record({{"bpm", 150}, {"speed", 2.5}, {"changeBPM", 1}, {"name", "x"}});
    EXPECT_EQ(rec["bpm"].asInt(), 150);
    EXPECT_TRUE(rec["bpm"].isInt());
    EXPECT_EQ(rec["speed"].asInt(), 2);
    EXPECT_TRUE(rec["changeBPM"].asBool());
    EXPECT_FALSE(Dynamic(0.5).asBool()); // integer part is zero
    EXPECT_TRUE(rec["missing"].isNull());
    // A missing member reads as null, and each typed reading has its own default: 0 as an integer
    // and empty as a string, while toString spells out "null".
    EXPECT_EQ(rec["missing"].asInt(), 0);
    EXPECT_EQ(rec["missing"].asString(), "");
    EXPECT_EQ(rec["missing"].toString(), "null");
    // Numbers compare by value whichever kind they are, but a string never equals a number.
    EXPECT_EQ(Dynamic(1), Dynamic(1.0));
    EXPECT_FALSE(Dynamic("1") == Dynamic(1));
}

TEST(Dynamic, ArraysAndRecordsAreSharedHandles) {
    Dynamic notes = Dynamic::array();
    Dynamic section = Dynamic::record({{"sectionNotes", notes}});
    // Copying a Dynamic copies the handle, so a push through the alias also shows in section and
    // in notes.
    Dynamic alias = section;
    alias["sectionNotes"].push(Dynamic::array({0, 1, 0, ""}));
    EXPECT_EQ(section["sectionNotes"].size(), 1u);
    // A deep copy makes new nested arrays too, so the push into it leaves the original at one
    // entry.
    Dynamic copy = section.deepCopy();
    copy["sectionNotes"].push(1);
    EXPECT_EQ(section["sectionNotes"].size(), 1u);
    EXPECT_EQ(copy["sectionNotes"].size(), 2u);
    // The array already holds the entry pushed through the alias, so writing index 3 fills 1 and 2
    // with nulls.
    notes.setAt(3, "x"); // writing past the end lengthens with nulls
    EXPECT_EQ(notes.size(), 4u);
    EXPECT_TRUE(notes[2].isNull());
    EXPECT_TRUE(notes[-1].isNull());
}

TEST(Json, RoundTripKeepsOrderAndIntVersusFloat) {
    const char* text =
        R"({"song":{"song":"Tutorial","bpm":100,"speed":1.0,"z":2.5,"a":[16,16.0,-1,null,true],"n":{}}})";
    Dynamic d = Json::parse(text);
    // The spelling decides the kind: 100 is an integer, while 1.0 and 16.0 are floats although
    // they are whole.
    EXPECT_TRUE(d["song"]["bpm"].isInt());
    EXPECT_TRUE(d["song"]["speed"].isFloat());
    EXPECT_TRUE(d["song"]["a"][1].isFloat());
    EXPECT_EQ(d["song"].recordPtr()->keys(),
              (std::vector<std::string>{"song", "bpm", "speed", "z", "a", "n"}));
    // Plain numbers: whole floats print bare, as the chart files expect.
    EXPECT_EQ(Json::stringify(d),
              R"({"song":{"song":"Tutorial","bpm":100,"speed":1,"z":2.5,"a":[16,16,-1,null,true],"n":{}}})");
    // Exact numbers keep the float kind for save slots.
    std::string exact = Json::stringify(d, Json::Layout::Compact, Json::Numbers::Exact);
    // Reading the plain form back would turn 1.0 into an integer. The exact form keeps the point,
    // so the kind survives.
    Dynamic back = Json::parse(exact);
    EXPECT_TRUE(back["song"]["speed"].isFloat());
    EXPECT_TRUE(back["song"]["a"][1].isFloat());
    EXPECT_TRUE(back["song"]["a"][0].isInt());
}

TEST(Json, PrettyLayoutUsesTabsAndOneMemberPerLine) {
    Dynamic d = Dynamic::record({{"a", Dynamic::array({1, 2})}, {"b", Dynamic::record()}, {"c", "q\"\n"}});
    EXPECT_EQ(Json::stringify(d, Json::Layout::Pretty),
              "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t],\n\t\"b\": {},\n\t\"c\": \"q\\\"\\n\"\n}");
    EXPECT_EQ(Json::stringify(Dynamic(std::nan(""))), "null");
}

namespace {
std::string nestedArrays(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}
} // namespace

TEST(Json, NestingPastTheLimitIsAnErrorNotACrash) {
    // Exactly kMaxDepth levels are still accepted, and the first rejected text below is one level
    // deeper.
    EXPECT_EQ(Json::parse(nestedArrays(Json::kMaxDepth)).size(), 1u);
    const std::string deep[] = {
        nestedArrays(Json::kMaxDepth + 1),
        nestedArrays(50000),
        // Records count as levels too, and the limit holds however the levels mix.
        [] {
            std::string s;
            for (int i = 0; i < 25000; ++i)
                s += "{\"a\":[";
            // The closing brackets do not match the braces, which does not matter because the
            // limit is reached while the levels are still opening.
            return s + std::string(25000, ']');
        }(),
    };
    for (const auto& text : deep) {
        try {
            Json::parse(text);
            ADD_FAILURE() << "parsed " << text.size() << " bytes";
        } catch (const JsonError& e) {
            // The message is checked because an ordinary syntax error is a JsonError as well and
            // must not pass for the depth limit.
            EXPECT_NE(std::string(e.what()).find("deeper than"), std::string::npos) << e.what();
        }
    }
}

TEST(Json, SaveNumbersReadBackAsTheSameDouble) {
    const double awkward[] = {1.0 / 3,
                              0.1 + 0.2,
                              -0.0,
                              2.0 / 3 * 1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              123456789.12345679,
                              1e21,
                              -1e-7,
                              100.0};
    for (double d : awkward) {
        std::string text = Json::stringify(Dynamic::array({d}), Json::Layout::Compact, Json::Numbers::Exact);
        Dynamic back = Json::parse(text)[0];
        ASSERT_TRUE(back.isFloat()) << text;
        EXPECT_EQ(back.asFloat(), d) << text;
        // -0.0 == 0.0 is true, so the sign needs a comparison of its own.
        EXPECT_EQ(std::signbit(back.asFloat()), std::signbit(d)) << text;
    }
    // Fifteen digits cannot tell this sum from 0.3. A double can need seventeen to read back as
    // itself.
    EXPECT_EQ(Json::stringify(Dynamic(0.1 + 0.2), Json::Layout::Compact, Json::Numbers::Exact),
              "0.30000000000000004");
    EXPECT_EQ(Json::stringify(Dynamic(-0.0), Json::Layout::Compact, Json::Numbers::Exact), "-0.0");
    // Files and texts keep the 15-digit form players and chart files see.
    EXPECT_EQ(Json::stringify(Dynamic(0.1 + 0.2)), "0.3");
    EXPECT_EQ(Json::stringify(Dynamic(1.0 / 3)), "0.333333333333333");
    EXPECT_EQ(floatToString(0.1 + 0.2), "0.3");
}

TEST(Json, LatinOneBytesReadWithOneTraceAndAreNeverWrittenBack) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // "Café" and "Noël" saved by an editor in Latin-1, beside proper UTF-8.
    Dynamic d = Json::parse("{\"song\":\"Caf\xE9\",\"by\":\"No\xEBl\",\"ok\":\"\xC3\xA9\"}", "charts/x.json");
    // A lone E9 is not valid UTF-8, so it is read as Latin-1 and becomes U+00E9, the bytes C3 A9.
    // The valid pair in "ok" must not be converted a second time.
    EXPECT_EQ(d["song"].asString(), "Caf\xC3\xA9");
    EXPECT_EQ(d["by"].asString(), "No\xC3\xABl");
    EXPECT_EQ(d["ok"].asString(), "\xC3\xA9");
    // Two strings needed the fallback, yet the whole parse reports once.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("charts/x.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Latin-1"), std::string::npos) << lines[0];

    // Broken sequences of every kind: a lone continuation byte, a cut sequence, an overlong form, a
    // surrogate.
    const char* strays[] = {"\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xFF"};
    for (const char* stray : strays) {
        std::string written = Json::stringify(Dynamic(std::string("a") + stray + "b"));
        // Valid UTF-8 passes through latin1Fallback unchanged, so equality here shows that the
        // written text was valid already.
        EXPECT_EQ(StringTools::latin1Fallback(written), written) << "invalid UTF-8 written for " << stray;
        EXPECT_NO_THROW(Json::parse(written)) << stray;
    }
    setTraceSink(nullptr);
    // Stray bytes are converted one by one: the first letter is repaired and the proper pair after
    // it is kept.
    EXPECT_EQ(Json::stringify(Dynamic("\xE9t\xC3\xA9")), "\"\xC3\xA9t\xC3\xA9\"");
}

TEST(Json, ErrorsAreTypedAndNeverAbort) {
    for (const char* bad : {"", "]", "{\"a\":1} trailing", "{\"a\":", "[1,]"}) {
        EXPECT_THROW(Json::parse(bad), JsonError) << bad;
    }
    // The leading EF BB BF is the UTF-8 byte order mark, which is skipped and not taken for a
    // syntax error.
    EXPECT_EQ(Json::parse("\xEF\xBB\xBF{\"x\":1}")["x"].asInt(), 1);
    // Integers outside int32 become floats rather than wrapping.
    EXPECT_TRUE(Json::parse("[3000000000]")[0].isFloat());
}
