/*
 * Checks how two shader effects pass their parameters to the uniform arrays of the shader each one
 * owns. Setters called from C++ and writes made by name through reflection must end in the same
 * arrays, so the tests write one way and read the uniform back. Colour swap packs three components
 * into one array, while the wiggle effect uses a one-element array for each parameter. The arrays
 * are open to change from outside, so setters are also tried on emptied or shortened ones.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Reflect.h"
#include "sprites/ColorSwap.h"
#include "sprites/WiggleEffect.h"

namespace {
// The wrapper shares the object instead of copying it, so a write through the Dynamic shows up in
// the test's own pointer.
Dynamic obj(const std::shared_ptr<Object>& o) {
    return Dynamic(ObjectPtr(o));
}
} // namespace

TEST(ColorSwap, StartsNeutralAndEachSetterFillsItsComponent) {
    ColorSwap swap;
    // One array carries hue, saturation and brightness in slots 0, 1 and 2; zero in each means no
    // change of colour.
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(swap.shader->awesomeOutline().value, (std::vector<bool>{false}));

    // The arrow colour triple as every user converts it: degrees and hundredths.
    EXPECT_DOUBLE_EQ(swap.set_hue(90.0 / 360), 0.25);
    swap.set_saturation(-50.0 / 100);
    swap.set_brightness(20.0 / 100);
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{0.25, -0.5, 0.2}));
    EXPECT_DOUBLE_EQ(swap.hue(), 0.25);
    EXPECT_DOUBLE_EQ(swap.saturation(), -0.5);
    EXPECT_DOUBLE_EQ(swap.brightness(), 0.2);
}

// A setter grows the array only as far as its own slot and fills the gap with zeros. Brightness on
// an empty array gives {0, 0, 0.5}, while saturation on {7} gives {7, 0.1}: the 7 is kept and no
// third element is added.
TEST(ColorSwap, SettersGrowAShortenedUniform) {
    ColorSwap swap;
    swap.shader->uTime().value.clear();
    swap.set_brightness(0.5);
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{0, 0, 0.5}));
    swap.shader->uTime().value = {7};
    swap.set_saturation(0.1);
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{7, 0.1}));
}

TEST(ColorSwap, ScriptWritesRunTheSetters) {
    auto swap = std::make_shared<ColorSwap>();
    Dynamic d = obj(swap);
    EXPECT_TRUE(Reflect::setProperty(d, "hue", 0.5));
    // A whole number is accepted where the effect stores a floating-point value.
    EXPECT_TRUE(Reflect::setPath(d, "saturation", -1));
    EXPECT_TRUE(Reflect::setPath(d, "brightness", "0.25")); // strings convert as numbers do
    EXPECT_EQ(swap->shader->uTime().value, (std::vector<double>{0.5, -1, 0.25}));
    EXPECT_DOUBLE_EQ(Reflect::getProperty(d, "hue").asFloat(), 0.5);
    EXPECT_TRUE(Reflect::getProperty(d, "shader").isObject());
    // Calling the setter by name must reach the same slot as assigning the property, here
    // replacing the 0.5 in slot 0.
    Reflect::callMethod(d, "set_hue", {Dynamic(-0.125)});
    EXPECT_DOUBLE_EQ(swap->shader->uTime().value[0], -0.125);
}

TEST(ColorSwap, ShadersShareOneSourceSoTheyShareOneProgram) {
    ColorSwap a, b;
    // Each effect owns its shader object, so changing one sprite's colours leaves the other's
    // alone; only the source text is equal.
    EXPECT_NE(a.shader, b.shader);
    EXPECT_EQ(a.shader->source(), b.shader->source());
    // Both parameters travel with each sprite, so notes with their own values still draw together.
    const auto& values = a.shader->spriteValues();
    // This has to stop the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "uTime");
    EXPECT_EQ(values[0].kind, SpriteValue::Kind::Float);
    EXPECT_EQ(values[0].components, 3);
    EXPECT_EQ(values[1].name, "awesomeOutline");
    EXPECT_EQ(values[1].kind, SpriteValue::Kind::Bool);
    EXPECT_EQ(values[1].components, 1);
}

TEST(WiggleEffect, StartsWithOnlyTheTimeSet) {
    WiggleEffect w;
    EXPECT_EQ(w.shader->uTime().value, (std::vector<double>{0}));
    // The others stay unset, which the renderer uploads as zero: no distortion.
    EXPECT_TRUE(w.shader->valuesOf("uWaveAmplitude").empty());
    EXPECT_TRUE(w.shader->valuesOf("effectType").empty());
    // The getter already reports DREAMY although nothing was sent. The two agree, because DREAMY
    // has index 0 and an unset uniform counts as zero.
    EXPECT_EQ(w.effectType(), WiggleEffectType::DREAMY);
    EXPECT_EQ(w.waveAmplitude(), 0);
}

// update() adds the elapsed seconds, 0.5 + 0.5 = 1.0, while setValue() replaces the total. After
// the array is cleared, update() counts from zero again and restores the element instead of
// reading past the end.
TEST(WiggleEffect, TimeAdvancesOnUpdateAndResetsOnSetValue) {
    WiggleEffect w;
    w.update(0.5);
    w.update(0.5);
    EXPECT_DOUBLE_EQ(w.shader->uTime().value[0], 1.0);
    w.setValue(0);
    EXPECT_EQ(w.shader->uTime().value, (std::vector<double>{0}));
    w.shader->uTime().value.clear();
    w.update(0.25);
    EXPECT_EQ(w.shader->uTime().value, (std::vector<double>{0.25}));
}

TEST(WiggleEffect, SettersSendOneElementArrays) {
    WiggleEffect w;
    w.set_waveSpeed(2);
    w.set_waveFrequency(10);
    w.set_waveAmplitude(0.01);
    // The second write must replace the first; appending would leave {0.01, 0.02}.
    w.set_waveAmplitude(0.02);
    EXPECT_EQ(w.shader->uSpeed().value, (std::vector<double>{2}));
    EXPECT_EQ(w.shader->uFrequency().value, (std::vector<double>{10}));
    EXPECT_EQ(w.shader->uWaveAmplitude().value, (std::vector<double>{0.02}));
    EXPECT_DOUBLE_EQ(w.waveAmplitude(), 0.02);

    struct Case {
        std::optional<WiggleEffectType> type;
        int index;
    };
    // The shader receives the pattern as a number from 0 to 4. No pattern and a value outside the
    // enumeration, such as 9, both become -1, so the shader never sees an index that is neither a
    // known pattern nor -1.
    for (auto c : {Case{WiggleEffectType::DREAMY, 0}, Case{WiggleEffectType::WAVY, 1},
                   Case{WiggleEffectType::HEAT_WAVE_HORIZONTAL, 2},
                   Case{WiggleEffectType::HEAT_WAVE_VERTICAL, 3}, Case{WiggleEffectType::FLAG, 4},
                   Case{std::nullopt, -1}, Case{static_cast<WiggleEffectType>(9), -1}}) {
        w.set_effectType(c.type);
        EXPECT_EQ(w.shader->effectType().value, (std::vector<int>{c.index})) << c.index;
    }
}

TEST(WiggleEffect, ScriptWritesRunTheSetters) {
    auto w = std::make_shared<WiggleEffect>();
    Dynamic d = obj(w);
    Reflect::setPath(d, "waveSpeed", 3);
    Reflect::setPath(d, "waveFrequency", 4.5);
    Reflect::setPath(d, "waveAmplitude", 0.1);
    EXPECT_EQ(w->shader->uSpeed().value, (std::vector<double>{3}));
    EXPECT_EQ(w->shader->uFrequency().value, (std::vector<double>{4.5}));
    EXPECT_EQ(w->shader->uWaveAmplitude().value, (std::vector<double>{0.1}));

    // A constructor name picks that pattern; a value read back can be written again; anything else is none.
    Reflect::setPath(d, "effectType", "FLAG");
    EXPECT_EQ(w->shader->effectType().value, (std::vector<int>{4}));
    Dynamic flag = Reflect::getPath(d, "effectType");
    // Moving to WAVY in between makes the next write do real work, since FLAG would otherwise
    // still be in place.
    Reflect::setPath(d, "effectType", "WAVY");
    Reflect::setPath(d, "effectType", flag);
    EXPECT_EQ(w->effectType(), WiggleEffectType::FLAG);
    // Patterns are chosen by exact name only. The number 2 is refused even though it is the index
    // of HEAT_WAVE_HORIZONTAL, "flag" fails on its case, and null clears the pattern.
    for (Dynamic bad : {Dynamic(2), Dynamic("flag"), Dynamic()}) {
        Reflect::setPath(d, "effectType", bad);
        EXPECT_EQ(w->shader->effectType().value, (std::vector<int>{-1}));
        EXPECT_FALSE(w->effectType().has_value());
        // No pattern reads back as null, the same value a script can write to clear it.
        EXPECT_TRUE(Reflect::getPath(d, "effectType").isNull());
    }

    Reflect::callMethod(d, "update", {Dynamic(0.75)});
    EXPECT_DOUBLE_EQ(w->shader->uTime().value[0], 0.75);
    Reflect::callMethod(d, "setValue", {Dynamic(0)});
    EXPECT_DOUBLE_EQ(w->shader->uTime().value[0], 0);
}
