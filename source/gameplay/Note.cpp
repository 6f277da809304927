/*
 * Builds a note's sprite from its lane, kind and stage, and tracks its hit state against the song
 * position. The constructor picks the pixel or the atlas sheet, places the note by lane and, for a
 * tail piece, also restyles the piece before it, so notes have to be built in chart order.
 * set_noteType() and reloadNote() can change the look later. update() then sets canBeHit, tooLate
 * and wasGoodHit from Conductor's position through the Judgement rules.
 */
#include "gameplay/Note.h"

#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "gameplay/Judgement.h"
#include "gameplay/PlayState.h"
#include "platform/reflect/Builder.h"
#include "platform/util/Numbers.h"

// The spacing between lanes: the constructor moves a note right by this much per lane, and
// NoteSplash uses it to place its burst.
double Note::swagWidth = 112;
int32_t Note::PURP_NOTE = 0;
int32_t Note::BLUE_NOTE = 1;
int32_t Note::GREEN_NOTE = 2;
int32_t Note::RED_NOTE = 3;

namespace {
const char* const COLOURS[4] = {"purple", "blue", "green", "red"};

bool pixelStage() {
    return PlayState::curStage == "school" || PlayState::curStage == "schoolEvil";
}

// The chart's skin when it is a non-empty string, else the default sheet.
std::string noteSkin() {
    Dynamic skin = PlayState::SONG.get("arrowSkin");
    if (skin.isString() && !skin.asString().empty()) return skin.asString();
    return "NOTE_assets";
}
} // namespace

// Returns null outside lanes 0 to 3, so callers test the result before building a std::string from
// it.
const char* Note::colourName(int lane) {
    return lane >= 0 && lane < 4 ? COLOURS[lane] : nullptr;
}

void applyArrowHSV(ColorSwap& swap, int lane) {
    // The second modulo brings negative lanes into range: -1 becomes 3, and 5 becomes 1.
    lane = ((lane % 4) + 4) % 4;
    const auto& rows = ClientPrefs::arrowHSV;
    // A preference list that is too short reads as 0, which means no shift for that component.
    auto at = [&](size_t i) -> double {
        if (static_cast<size_t>(lane) >= rows.size() || i >= rows[lane].size()) return 0;
        return rows[lane][i];
    };
    // The preference holds degrees and percentages while the swap takes fractions: a hue of 180
    // becomes 0.5 and a saturation of 50 also becomes 0.5.
    swap.set_hue(at(0) / 360);
    swap.set_saturation(at(1) / 100);
    swap.set_brightness(at(2) / 100);
}

void clearColourShift(ColorSwap& swap) {
    swap.set_hue(0);
    swap.set_saturation(0);
    swap.set_brightness(0);
}

// A chart chains every note to the one before it: release a long chain in a loop, since letting each link
// free the next would recurse once per note and overflow the stack on a big chart.
Note::~Note() {
    std::shared_ptr<Note> link = std::move(prevNote);
    // The walk stops at the first link with another owner, because that note is still alive and
    // needs its own prevNote.
    while (link && link.use_count() == 1) {
        // The predecessor is moved out before the link is dropped, so the link's own destructor
        // finds a null prevNote and does not recurse.
        std::shared_ptr<Note> before = std::move(link->prevNote);
        link = std::move(before);
    }
}

Note::Note(double strumTime_, int32_t noteData_, std::shared_ptr<Note> prev, bool sustainNote, bool inEditor_)
    : prevNote(std::move(prev)), isSustainNote(sustainNote), inEditor(inEditor_) {
    x += (ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X) + 50;
    y -= 2000;
    strumTime = strumTime_;
    // The editor keeps the chart's own time; elsewhere the player's offset is added once here, so
    // later comparisons with the song position already include it.
    if (!inEditor) strumTime += ClientPrefs::noteOffset;
    noteData = noteData_;

    if (pixelStage()) {
        loadGraphic(
            Paths::image(isSustainNote ? "weeb/pixelUI/NOTE_assetsENDS" : "weeb/pixelUI/NOTE_assets"));
        // The first load is only there to measure the whole sheet. Its size is divided into 4
        // columns and 2 rows (tails) or 5 rows (heads), and the second load cuts the sheet into
        // cells of that size.
        width /= 4;
        height /= isSustainNote ? 2 : 5;
        loadGraphic(Paths::image(isSustainNote ? "weeb/pixelUI/NOTE_assetsENDS" : "weeb/pixelUI/NOTE_assets"),
                    true, static_cast<int>(std::floor(width)), static_cast<int>(std::floor(height)));
        loadPixelNoteAnims();
        setGraphicSize(stdInt(width * PlayState::daPixelZoom));
        updateHitbox();
        isPixel = true;
    } else {
        setFrames(Paths::getSparrowAtlas("NOTE_assets"));
        loadNoteAnims();
        antialiasing = ClientPrefs::globalAntialiasing;
    }

    // A negative noteData gets no colour swap, lane offset or scroll animation, so code that uses
    // colorSwap has to allow for null.
    if (noteData >= 0) {
        colorSwap = std::make_shared<ColorSwap>();
        shader = colorSwap->shader;
        applyLaneColour();
        x += swagWidth * (noteData % 4);
        if (!isSustainNote) animation.play(std::string(COLOURS[noteData % 4]) + "Scroll");
    }

    if (isSustainNote) {
        setAlpha(0.6);
        if (ClientPrefs::downScroll) flipY = true;
        // Adding half the old width and subtracting half the new one keeps the centre in place
        // when the hitbox changes. Going from 100 to 36 wide moves x by 50 - 18 = 32.
        x += width / 2;
        if (const char* c = colourName(noteData)) animation.play(std::string(c) + "holdend");
        updateHitbox();
        x -= width / 2;
        // rfind from position 0 is a prefix test, so it matches both stages named in pixelStage().
        if (PlayState::curStage.rfind("school", 0) == 0) x += 30;
        // Every tail piece starts out as the end cap. When another piece follows, the earlier one
        // becomes a body piece and is stretched to cover its step: at a stepCrochet of 100 and
        // speed 2 its scale.y is multiplied by 3.
        if (prevNote && prevNote->isSustainNote) {
            if (const char* c = colourName(prevNote->noteData))
                prevNote->animation.play(std::string(c) + "hold");
            prevNote->scale.y *= Conductor::stepCrochet / 100 * 1.5 * PlayState::SONG.get("speed").asFloat();
            prevNote->updateHitbox();
        }
    }

    // The atlas branch above loaded the default sheet; this puts the song's own skin on and
    // replays the current animation.
    if (!isPixel && noteData >= 0) reloadNote();
}

std::shared_ptr<Note> Note::prevOrSelf() {
    if (prevNote) return prevNote;
    // shared_from_this() needs the note to be owned by a shared_ptr already, so this cannot be
    // called from the constructor.
    return std::static_pointer_cast<Note>(shared_from_this());
}

void Note::applyLaneColour() {
    if (colorSwap) applyArrowHSV(*colorSwap, noteData);
}

int32_t Note::set_noteType(int32_t value) {
    // An unchanged type returns early and avoids loading the sheet again. A note with negative
    // noteData keeps its stored type, though the value is still returned.
    if (noteData < 0 || value == noteType_) return value;
    // Type 3 has its own sheet, and zeroing the shift keeps the player's lane colours from tinting
    // it.
    if (value == 3) {
        reloadNote("HURT");
        if (colorSwap) clearColourShift(*colorSwap);
    } else {
        applyLaneColour();
    }
    noteType_ = value;
    return value;
}

void Note::reloadNote(const std::string& prefix, const std::string& suffix) {
    std::string key = prefix + noteSkin() + suffix;
    // The name is read before the sheet is replaced, so the same animation can be started again on
    // the new frames.
    std::string animName = animation.name();
    if (isPixel) {
        // "HURT" with the default skin gives "weeb/pixelUI/HURTNOTE_assets"; a tail adds "ENDS"
        // after any suffix.
        const std::string id = "weeb/pixelUI/" + key + (isSustainNote ? "ENDS" : "");
        loadGraphic(Paths::image(id));
        width /= 4;
        height /= isSustainNote ? 2 : 5;
        loadGraphic(Paths::image(id), true, static_cast<int>(std::floor(width)),
                    static_cast<int>(std::floor(height)));
        loadPixelNoteAnims();
    } else {
        setFrames(Paths::getSparrowAtlas(key));
        loadNoteAnims();
    }
    if (!animName.empty()) animation.play(animName, true);
    if (inEditor) {
        // The chart editor's grid cell.
        setGraphicSize(40, 40);
        updateHitbox();
    }
}

void Note::loadNoteAnims() {
    // The trailing 0 keeps this prefix from also matching the "green hold piece" and "green hold
    // end" frames.
    animation.addByPrefix("greenScroll", "green0");
    animation.addByPrefix("redScroll", "red0");
    animation.addByPrefix("blueScroll", "blue0");
    animation.addByPrefix("purpleScroll", "purple0");
    if (isSustainNote) {
        // Prefixes are matched against the frame names in the atlas, so their spelling has to
        // follow the sheet.
        animation.addByPrefix("purpleholdend", "pruple end hold");
        animation.addByPrefix("greenholdend", "green hold end");
        animation.addByPrefix("redholdend", "red hold end");
        animation.addByPrefix("blueholdend", "blue hold end");
        animation.addByPrefix("purplehold", "purple hold piece");
        animation.addByPrefix("greenhold", "green hold piece");
        animation.addByPrefix("redhold", "red hold piece");
        animation.addByPrefix("bluehold", "blue hold piece");
    }
    setGraphicSize(stdInt(width * 0.7));
    updateHitbox();
}

void Note::loadPixelNoteAnims() {
    if (isSustainNote) {
        // Tail sheets hold the bodies in row 0 and the ends in row 1, four lanes to a row: green,
        // lane 2, uses frame 2 for its body and 6 for its end.
        for (int lane = 0; lane < 4; ++lane) {
            animation.add(std::string(COLOURS[lane]) + "holdend", {lane + 4});
            animation.add(std::string(COLOURS[lane]) + "hold", {lane});
        }
    } else {
        for (int lane = 0; lane < 4; ++lane)
            animation.add(std::string(COLOURS[lane]) + "Scroll", {lane + 4});
    }
}

void Note::update(double elapsed) {
    FlxSprite::update(elapsed);
    double p = Conductor::songPosition;
    if (mustPress) {
        canBeHit = Judgement::canBeHit(strumTime, p, Conductor::safeZoneOffset);
        // tooLate is never cleared here, and a note already hit cannot become late.
        if (Judgement::isTooLate(strumTime, p, Conductor::safeZoneOffset) && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        // An opponent's note counts as hit as soon as its time arrives, with no window.
        if (strumTime <= p) wasGoodHit = true;
    }
    if (tooLate && alpha > 0.3) setAlpha(0.3);
}

void reflectNote() {
    REFLECT_CLASS(Note, "Note", FlxSprite)
        .staticField("swagWidth", &Note::swagWidth)
        .staticField("PURP_NOTE", &Note::PURP_NOTE)
        .staticField("BLUE_NOTE", &Note::BLUE_NOTE)
        .staticField("GREEN_NOTE", &Note::GREEN_NOTE)
        .staticField("RED_NOTE", &Note::RED_NOTE)
        .field("strumTime", &Note::strumTime)
        .field("mustPress", &Note::mustPress)
        .field("noteData", &Note::noteData)
        .field("canBeHit", &Note::canBeHit)
        .field("tooLate", &Note::tooLate)
        .field("wasGoodHit", &Note::wasGoodHit)
        .field("ignoreNote", &Note::ignoreNote)
        .property(
            "prevNote", [](Note& n) { return n.prevOrSelf(); },
            [](Note& n, std::shared_ptr<Note> p) {
                // Returning false refuses a null write and leaves the chain unchanged.
                if (!p) return false;
                // A note given itself is stored as null, because a shared_ptr to itself would keep
                // it from ever being freed. The getter turns null back into the note.
                n.prevNote = p.get() == &n ? nullptr : p;
                return true;
            })
        .field("sustainLength", &Note::sustainLength)
        .field("isSustainNote", &Note::isSustainNote)
        .property("noteType", &Note::noteType, &Note::set_noteType)
        .field("eventName", &Note::eventName)
        .field("eventVal1", &Note::eventVal1)
        .field("eventVal2", &Note::eventVal2)
        .field("colorSwap", &Note::colorSwap, NullWrite::StoreNull)
        .field("inEditor", &Note::inEditor)
        .field("isPixel", &Note::isPixel)
        .method("reloadNote", &Note::reloadNote)
        .method("loadNoteAnims", &Note::loadNoteAnims)
        .method("loadPixelNoteAnims", &Note::loadPixelNoteAnims)
        .method("set_noteType", &Note::set_noteType)
        .method("update", &Note::update);
}
