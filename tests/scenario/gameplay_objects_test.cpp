// The gameplay screen's objects on the pack's sheets: the screen's by-name table, notes and their hit
// window, receptors and recycled splashes.
#include <pthread.h>

#include "GameplayHarness.h"
#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/StrumNote.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Reflect.h"
#include "platform/reflect/Registry.h"
#include "sprites/Character.h"

using GameplayObjects = GameplayHarness;

TEST_F(GameplayObjects, AFreshScreenReadsItsDefaultsAndConvertsWritesByName) {
    auto ps = std::make_shared<PlayState>();
    Dynamic self = Dynamic(ObjectPtr(ps));
    const ClassInfo* info = ReflectRegistry::get().find("PlayState");
    ASSERT_TRUE(info);
    ASSERT_EQ(info->fields.size(), 146u);
    EXPECT_EQ(info->fields.front().name, "isCameraOnForcedPos");
    EXPECT_EQ(info->fields.back().name, "curLightEvent");
    EXPECT_EQ(info->fields[55].name, "halloweenBG");
    EXPECT_EQ(info->fields[99].name, "songScore");

    struct Want {
        const char* name;
        Dynamic value;
    };
    for (const auto& w :
         {Want{"health", 1.0}, Want{"gfSpeed", 1}, Want{"canPause", true}, Want{"fastCarCanDrive", true},
          Want{"lastBeatHit", -1}, Want{"lastStepHit", -1}, Want{"lightningOffset", 8}, Want{"trainCars", 8},
          Want{"defaultCamZoom", 1.05}, Want{"curSong", ""}, Want{"ratingString", Dynamic()},
          Want{"BF_X", 770.0}, Want{"GF_Y", 130.0}}) {
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(Reflect::getProperty(self, w.name).equals(w.value));
    }
    EXPECT_EQ(Reflect::getPath(self, "dialogue.length").asInt(), 2);
    EXPECT_EQ(Reflect::index(Reflect::getProperty(self, "dialogue"), 1).asString(), "coolswag");
    EXPECT_TRUE(Reflect::getProperty(self, "wiggleShit").isObject());
    EXPECT_EQ(PlayState::storyDifficulty, 1);

    EXPECT_TRUE(Reflect::setProperty(self, "gfSpeed", 2.7));
    EXPECT_EQ(ps->gfSpeed, 2);
    EXPECT_TRUE(Reflect::setProperty(self, "health", 1));
    EXPECT_TRUE(Reflect::getProperty(self, "health").isFloat());
    EXPECT_TRUE(Reflect::setProperty(self, "ratingString", "GREAT!"));
    EXPECT_EQ(ps->ratingString.value_or(""), "GREAT!");
    // A sprite is no character: the opponent is not replaced by it.
    auto bf = std::make_shared<Character>(0, 0, "bf");
    ps->dad = bf;
    Reflect::setProperty(self, "dad", Dynamic(ObjectPtr(std::make_shared<FlxSprite>())));
    EXPECT_EQ(ps->dad, bf);
    // Optional objects take null.
    EXPECT_TRUE(Reflect::setProperty(self, "dreamscape", Dynamic(ObjectPtr(std::make_shared<FlxSprite>()))));
    EXPECT_TRUE(Reflect::setProperty(self, "dreamscape", Dynamic()));
    EXPECT_FALSE(ps->dreamscape);

    Dynamic rows = Reflect::getStatic("PlayState", "ratingStuff");
    EXPECT_TRUE(rows.at(9).at(1).isInt());
    EXPECT_DOUBLE_EQ(rows.at(4).at(1).asFloat(), 0.69);
    for (const char* m :
         {"goodNoteHit", "keyShit", "startCountdown", "sortByShit", "updateTrainPos", "callOnLuas"})
        EXPECT_TRUE(Reflect::getProperty(self, m).isFunction()) << m;
}

// Each note holds the one before it; a long chart's chain must be released without one stack frame per note.
// A small stack shows it with a chain short enough to build quickly.
TEST_F(GameplayObjects, ALongChainOfNotesIsReleasedWithoutDeepRecursion) {
    enter(chart("Objects", 100, 1, {}));
    NotePtr last;
    for (int i = 0; i < 20000; ++i)
        last = std::make_shared<Note>(i, i % 4, last, i % 2 == 1);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto release = [](void* chain) -> void* {
        static_cast<NotePtr*>(chain)->reset();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, release, &last), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_FALSE(last);
}

// The song takes its notes from the front of the waiting list; by name, the list reads as the notes still
// waiting, in order, at every point of the song, and a script's edit of it reaches the game.
TEST_F(GameplayObjects, TheWaitingNotesReadByNameAreThoseStillWaitingInOrder) {
    // The opponent's notes, every 150 ms from 1 s to 7.9 s, four sections of 2.4 s.
    std::vector<std::pair<bool, std::vector<Dynamic>>> sections(4);
    for (int i = 0; i < 47; ++i) {
        const double t = 1000 + 150.0 * i;
        sections[static_cast<size_t>(t / 2400)].second.push_back(Dynamic::array({t, i % 4, 0}));
    }
    enter(chart("Waiting", 100, 1, sections));
    std::vector<NotePtr> all(play->unspawnNotes.begin(), play->unspawnNotes.end());
    ASSERT_EQ(all.size(), 47u);
    Dynamic self = Dynamic(ObjectPtr(play));
    // Taken before the song starts, it stays live.
    Dynamic view = Reflect::getProperty(self, "unspawnNotes");
    auto expectWaiting = [&](size_t taken, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(play->unspawnNotes.size(), all.size() - taken);
        ASSERT_EQ(view.size(), all.size() - taken);
        EXPECT_EQ(Reflect::getPath(self, "unspawnNotes.length").asInt(),
                  static_cast<int>(all.size() - taken));
        for (size_t i = 0; taken + i < all.size(); ++i) {
            EXPECT_EQ(Reflect::index(view, static_cast<int32_t>(i)).as<Note>(), all[taken + i]) << i;
            EXPECT_DOUBLE_EQ(Reflect::getMember(view, static_cast<int32_t>(i), "strumTime").asFloat(),
                             all[taken + i]->strumTime)
                << i;
        }
        EXPECT_TRUE(Reflect::index(view, static_cast<int32_t>(all.size() - taken)).isNull())
            << "past the end";
    };
    expectWaiting(0, "before the song");

    size_t lastTaken = 0;
    for (double at : {1500.0, 3000.0, 4500.0}) {
        runUntil(at);
        const size_t taken = all.size() - play->unspawnNotes.size();
        EXPECT_GT(taken, lastTaken) << at;
        lastTaken = taken;
        expectWaiting(taken, "during the song");
    }

    // A script takes out the next note to come: it never reaches the screen, the one after it comes next.
    NotePtr dropped = all[lastTaken];
    Reflect::callMethod(view, "remove", {Reflect::index(view, 0)});
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(lastTaken));
    expectWaiting(lastTaken, "after a script's removal");
    runUntil(9000);
    EXPECT_TRUE(play->unspawnNotes.empty());
    EXPECT_EQ(view.size(), 0u);
    EXPECT_FALSE(dropped->wasGoodHit) << "the note taken out was never played";
    EXPECT_TRUE(all.back()->wasGoodHit);

    // Emptied, the list takes a note a script puts back, at its start.
    EXPECT_TRUE(Reflect::storeIndex(view, 0, Dynamic(ObjectPtr(dropped))));
    ASSERT_EQ(play->unspawnNotes.size(), 1u);
    EXPECT_EQ(play->unspawnNotes.front(), dropped);
}

TEST_F(GameplayObjects, NotesKeepTheirHitWindowAndPlayTheirParts) {
    enter(chart("Objects", 100, 1, {}));
    ClientPrefs::noteOffset = 20;
    Note shifted(1000, 0);
    Note editor(1000, 0, nullptr, false, true);
    ClientPrefs::noteOffset = 0;
    EXPECT_DOUBLE_EQ(shifted.strumTime, 1020);
    EXPECT_DOUBLE_EQ(editor.strumTime, 1000);
    EXPECT_DOUBLE_EQ(editor.width, 40);

    auto n = std::make_shared<Note>(1000, 1);
    n->mustPress = true;
    struct Case {
        double pos;
        bool hit, late;
    };
    for (auto c : {Case{900, false, false}, Case{917, true, false}, Case{1166, true, false},
                   Case{1167, false, true}, Case{1100, true, true}}) {
        Conductor::songPosition = c.pos;
        n->update(0);
        EXPECT_EQ(n->canBeHit, c.hit) << c.pos;
        EXPECT_EQ(n->tooLate, c.late) << c.pos; // once late, always late
    }
    EXPECT_DOUBLE_EQ(n->alpha, 0.3);
    auto hit = std::make_shared<Note>(1000, 1);
    hit->mustPress = true;
    hit->wasGoodHit = true;
    Conductor::songPosition = 2000;
    hit->update(0);
    EXPECT_FALSE(hit->tooLate);

    auto opponent = std::make_shared<Note>(1000, 2);
    Conductor::songPosition = 999.9;
    opponent->update(0);
    EXPECT_FALSE(opponent->wasGoodHit);
    Conductor::songPosition = 1000;
    opponent->update(0);
    EXPECT_TRUE(opponent->wasGoodHit);
    EXPECT_FALSE(opponent->canBeHit);

    // Placement, picture and colour by lane; the hurt type takes the hurt sheet once and no shift.
    EXPECT_DOUBLE_EQ(n->x, 42 + 50 + 112);
    EXPECT_EQ(n->animation.name(), "blueScroll");
    n->set_noteType(3);
    ASSERT_TRUE(n->frames());
    EXPECT_NE(n->frames()->parent->key.find("HURTNOTE_assets"), std::string::npos);
    auto hurtFrames = n->frames();
    n->set_noteType(3);
    EXPECT_EQ(n->frames(), hurtFrames);
    EXPECT_EQ(n->noteType(), 3);
    EXPECT_EQ(n->animation.name(), "blueScroll");
    Note event(500, -1);
    event.set_noteType(2);
    EXPECT_EQ(event.noteType(), 0);
}

TEST_F(GameplayObjects, ReceptorsReCentreBeforeTheirConfirmOffsetAndSplashesAreRecycled) {
    enterSong("tutorial");
    auto& r = play->playerStrums->members[2];
    r->playAnim("confirm", true);
    const double ox = r->offset.x, oy = r->offset.y;
    r->playAnim("confirm", true);
    EXPECT_DOUBLE_EQ(r->offset.x, ox);
    EXPECT_DOUBLE_EQ(r->offset.y, oy);
    r->centerOffsets();
    EXPECT_DOUBLE_EQ(r->offset.x, ox + 13);
    // A timed flash falls back to static by itself.
    r->resetAnim = 0.1;
    frames(9);
    EXPECT_EQ(r->animation.name(), "static");
    EXPECT_DOUBLE_EQ(r->resetAnim, 0);

    // Two splashes in one frame are two objects; a finished one is revived rather than a new one made.
    play->spawnNoteSplash(732, 50, 0);
    play->spawnNoteSplash(844, 50, 1);
    const int made = play->grpNoteSplashes->length();
    EXPECT_GE(made, 2);
    frames(90);
    for (auto& s : play->grpNoteSplashes->members)
        EXPECT_FALSE(s->exists);
    play->spawnNoteSplash(956, 50, 2, 3);
    EXPECT_EQ(play->grpNoteSplashes->length(), made);
    int alive = 0;
    for (auto& s : play->grpNoteSplashes->members)
        if (s->exists) {
            ++alive;
            EXPECT_EQ(s->lastNoteType, 3);
            EXPECT_DOUBLE_EQ(s->x, 956 - 106.4);
            EXPECT_NE(s->frames()->parent->key.find("HURTnoteSplashes"), std::string::npos);
            EXPECT_EQ(s->animation.name().rfind("note2-", 0), 0u);
        }
    EXPECT_EQ(alive, 1);
    // Splashes follow the preference; a missing receptor shows none.
    ClientPrefs::noteSplashes = false;
    auto note = std::make_shared<Note>(0, 1);
    play->spawnNoteSplashOnNote(note);
    ClientPrefs::noteSplashes = true;
    play->playerStrums->members.clear();
    play->spawnNoteSplashOnNote(note);
    int after = 0;
    for (auto& s : play->grpNoteSplashes->members)
        after += s->exists;
    EXPECT_EQ(after, 1);
}
