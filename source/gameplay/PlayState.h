#pragma once
// The gameplay screen. State other screens share lives in GameState (reached here as PlayState::SONG and so
// on); the statics below are the screen's own: layout constants, the rating table, the stage and the camera
// handed from one story song to the next.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxPoint.h"
#include "platform/util/Dynamic.h"
#include "platform/util/HeadVector.h"

class AttachedSprite;
class BGSprite;
class BackgroundGirls;
class Boyfriend;
class Character;
class DialogueBox;
class FlxBar;
class FlxCamera;
class FlxGraphic;
class FlxSound;
class FlxSprite;
class FlxSubState;
class FlxText;
class FlxTimer;
class FlxTween;
class HealthIcon;
class Note;
class NoteSplash;
class ScorePopUp;
class ScriptHost;
class StrumNote;
class WiggleEffect;

class PlayState : public MusicBeatState, public GameState {
public:
    const char* className() const override { return "PlayState"; }

    static int32_t STRUM_X;
    static int32_t STRUM_X_MIDDLESCROLL;
    static Dynamic ratingStuff; // rows [name, accuracy bound]
    static std::string curStage;
    static std::string displaySongName;
    // The camera handed from one story song to the next.
    static std::optional<FlxPoint> prevCamFollow;
    static std::shared_ptr<FlxObject> prevCamFollowPos;

    PlayState();
    ~PlayState() override;

    template <typename T> using Group = std::shared_ptr<FlxTypedGroup<T>>;

    // Instance fields, in the order scripts list them (see reflectPlayState).
    bool isCameraOnForcedPos = false;
    std::map<std::string, std::shared_ptr<Boyfriend>> boyfriendMap;
    std::map<std::string, std::shared_ptr<Character>> dadMap;
    std::map<std::string, std::shared_ptr<Character>> dad2Map;
    std::map<std::string, std::shared_ptr<Character>> gfMap;
    double BF_X = 770;
    double BF_Y = 100;
    double DAD_X = 100;
    double DAD_Y = 100;
    double DAD2_X = 100;
    double DAD2_Y = 100;
    double GF_X = 400;
    double GF_Y = 130;
    Group<Boyfriend> boyfriendGroup;
    Group<Character> dadGroup;
    Group<Character> dad2Group; // never made
    Group<Character> gfGroup;
    std::shared_ptr<FlxSound> vocals;
    std::shared_ptr<Character> dad;
    std::shared_ptr<Character> dad2;
    std::shared_ptr<Character> gf;
    std::shared_ptr<Boyfriend> boyfriend;
    Group<Note> notes;
    // Both are taken from the front as the song reaches them.
    HeadVector<std::shared_ptr<Note>> unspawnNotes; // by time
    HeadVector<Dynamic> eventNotes;                 // chart entries [time, lane, name, value1, value2]
    std::shared_ptr<FlxSprite> strumLine;           // marks the receptor row; never drawn
    int32_t curSection = 0;                         // counts score pop-ups
    FlxPoint camFollow;
    std::shared_ptr<FlxObject> camFollowPos;
    Group<StrumNote> strumLineNotes;
    Group<StrumNote> opponentStrums;
    Group<StrumNote> playerStrums;
    Group<NoteSplash> grpNoteSplashes;
    bool camZooming = false;
    std::string curSong = "";
    int32_t gfSpeed = 1;
    double health = 1;
    int32_t combo = 0;
    std::shared_ptr<AttachedSprite> healthBarBG;
    std::shared_ptr<FlxBar> healthBar;
    double songPercent = 0;
    std::shared_ptr<FlxSprite> timeBarBG;
    std::shared_ptr<FlxBar> timeBar;
    bool generatedMusic = false;
    bool endingSong = false;
    bool startingSong = false;
    bool updateTime = false;
    double botplaySine = 0;
    std::shared_ptr<FlxText> botplayTxt;
    std::shared_ptr<HealthIcon> iconP1;
    std::shared_ptr<HealthIcon> iconP2;
    std::shared_ptr<FlxCamera> camHUD;
    std::shared_ptr<FlxCamera> camGame;
    std::shared_ptr<FlxCamera> camOther;
    std::vector<std::string> dialogue{"blah blah blah", "coolswag"};
    // Props of stages this game never builds: names and values scripts can reach.
    std::shared_ptr<BGSprite> halloweenBG;
    std::shared_ptr<BGSprite> halloweenWhite;
    std::shared_ptr<FlxGroup> phillyCityLights;
    std::shared_ptr<BGSprite> phillyTrain;
    std::shared_ptr<BGSprite> phillyBlack;
    std::shared_ptr<FlxTween> phillyBlackTween;
    std::shared_ptr<FlxGroup> phillyCityLightsEvent;
    std::shared_ptr<FlxTween> phillyCityLightsEventTween;
    std::shared_ptr<FlxSound> trainSound;
    int32_t limoKillingState = 0;
    std::shared_ptr<BGSprite> limo;
    std::shared_ptr<BGSprite> limoMetalPole;
    std::shared_ptr<BGSprite> limoLight;
    std::shared_ptr<BGSprite> limoCorpse;
    std::shared_ptr<BGSprite> limoCorpseTwo;
    std::shared_ptr<BGSprite> bgLimo;
    std::shared_ptr<FlxGroup> grpLimoParticles;
    std::shared_ptr<FlxGroup> grpLimoDancers;
    std::shared_ptr<BGSprite> fastCar;
    std::shared_ptr<BGSprite> upperBoppers;
    std::shared_ptr<BGSprite> bottomBoppers;
    std::shared_ptr<BGSprite> santa;
    double heyTimer = 0;
    bool evilTrailisActive = false;
    std::shared_ptr<BackgroundGirls> bgGirls;
    std::shared_ptr<WiggleEffect> wiggleShit;
    std::shared_ptr<BGSprite> bgGhouls;
    // Stage layers; a variant leaves the ones it does not build null.
    std::shared_ptr<BGSprite> stagefrontpast;
    std::shared_ptr<BGSprite> stagebackpast;
    std::shared_ptr<BGSprite> stage_lightpast1;
    std::shared_ptr<BGSprite> stage_lightpast2;
    std::shared_ptr<BGSprite> stagecurtainspast;
    std::shared_ptr<FlxSprite> eyes;
    std::shared_ptr<FlxSprite> theworld1;
    std::shared_ptr<FlxSprite> theworld;
    std::shared_ptr<FlxSprite> wall;
    std::shared_ptr<FlxSprite> stagefrontpresent;
    std::shared_ptr<BGSprite> mics;
    std::shared_ptr<FlxSprite> stagepeople;
    std::shared_ptr<FlxSprite> stage_lightpresent;
    std::shared_ptr<BGSprite> stagecurtainspresent;
    std::shared_ptr<FlxSprite> stagefrontpeople;
    std::shared_ptr<FlxSprite> stagevignette;
    std::shared_ptr<FlxSprite> dreamscape;
    int32_t songScore = 0;
    int32_t songHits = 0;
    int32_t songMisses = 0;
    std::shared_ptr<FlxText> scoreTxt;
    std::shared_ptr<FlxText> timeTxt;
    std::shared_ptr<FlxTween> scoreTxtTween;
    double defaultCamZoom = 1.05;
    bool inCutscene = false;
    double songLength = 0;
    std::string storyDifficultyText = "";
    std::string detailsText = "";
    std::string detailsPausedText = "";
    std::vector<std::shared_ptr<ScriptHost>> luaArray;
    std::vector<bool> keysPressed{false, false, false, false};
    double boyfriendIdleTime = 0;
    bool boyfriendIdled = false;
    std::shared_ptr<FlxGroup> backgroundGroup;
    std::shared_ptr<FlxGroup> foregroundGroup;
    int32_t dialogueCount = 0;
    std::shared_ptr<FlxTimer> startTimer;
    std::shared_ptr<FlxTimer> finishTimer;
    bool perfectMode = false;
    int32_t previousFrameTime = 0;
    int32_t lastReportedPlayheadPosition = 0;
    double songTime = 0;
    int32_t debugNum = 0;
    bool paused = false;
    bool startedCountdown = false;
    bool canPause = true;
    double limoSpeed = 0;
    bool transitioning = false;
    std::shared_ptr<FlxBasic> achievementObj; // the banner on screen
    bool fastCarCanDrive = true;
    bool trainMoving = false;
    double trainFrameTiming = 0;
    int32_t trainCars = 8;
    bool trainFinishing = false;
    int32_t trainCooldown = 0;
    bool startedMoving = false;
    int32_t lastStepHit = -1;
    int32_t lightningStrikeBeat = 0;
    int32_t lightningOffset = 8;
    int32_t lastBeatHit = -1;
    std::optional<std::string> ratingString; // null until the first rating
    double ratingPercent = 0;
    int32_t curLight = 0;
    int32_t curLightEvent = 0;

    // Screen hooks ---------------------------------------------------------------------------------------
    void create() override;
    void update(double elapsed) override;
    void stepHit() override;
    void beatHit() override;
    void openSubState(std::shared_ptr<FlxSubState> s) override;
    void closeSubState() override;
    void onFocus() override;
    void onFocusLost() override;
    void destroy() override;
    // Faded score pop-ups leave the display list here, at the end of the frame, and wait to be shown again.
    void sweepDestroyed() override;

    // Set-up (PlayStateCreate.cpp) -----------------------------------------------------------------------
    void addCharacterToList(const std::string& name, int32_t side);
    void startCharacterPos(const std::shared_ptr<Character>& c, bool gfCheck = false);
    void reloadHealthBarColors();

    // Scripts (PlayStateScripts.cpp) ---------------------------------------------------------------------
    // The last result that reads differently from Function_Continue; null when a callback returned nothing.
    Dynamic callOnLuas(const std::string& event, const std::vector<Dynamic>& args = {});
    void setOnLuas(const std::string& variable, const Dynamic& value);
    // A control flag by name ("NOTE_LEFT_P"); false for a name that is none.
    bool getControl(const std::string& name);

    // Chart (PlayStateChart.cpp) -------------------------------------------------------------------------
    void generateSong(const std::string& dataPath);
    double eventNoteEarlyTrigger(const Dynamic& event);
    void eventPushed(const Dynamic& event);
    static int32_t sortByShit(const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b);
    int32_t sortByTime(const Dynamic& a, const Dynamic& b);
    void KillNotes();

    // Receptors and splashes (PlayStateStrums.cpp) -------------------------------------------------------
    void generateStaticArrows(int32_t player);
    void spawnNoteSplash(double x, double y, int32_t data, int32_t type = 0);
    void spawnNoteSplashOnNote(const std::shared_ptr<Note>& note);
    void StrumPlayAnim(bool isOpponent, int32_t index, double time);

    // Countdown (PlayStateCountdown.cpp) -----------------------------------------------------------------
    void startCountdown();
    void startSong();

    // Frame (PlayStateUpdate.cpp) ------------------------------------------------------------------------
    void resyncVocals();

    // Judgement (PlayStateInput.cpp) and score (PlayStateScore.cpp) ---------------------------------------
    void keyShit();
    void goodNoteHit(const std::shared_ptr<Note>& note);
    void noteMiss(int32_t direction = 1);
    void badNoteHit();
    void popUpScore(const std::shared_ptr<Note>& note);
    void RecalculateRating();

    // Camera and beat (PlayStateCamera.cpp) --------------------------------------------------------------
    void moveCameraSection(int32_t id);
    void moveCamera(bool isDad);
    void snapCamFollowToPos(double x, double y);
    void tweenCamIn();

    // Chart events (PlayStateEvents.cpp) -----------------------------------------------------------------
    // A value may be null (a script's nil); the effects read it as an empty one, and it reaches "onEvent" as
    // null.
    void triggerEventNote(const std::string& eventName, const std::optional<std::string>& value1,
                          const std::optional<std::string>& value2, const Dynamic& fromScript = {});

    // End of song (PlayStateEnd.cpp) ---------------------------------------------------------------------
    void finishSong();
    void endSong();

    // Intros and dialogue (PlayStateIntro.cpp) -----------------------------------------------------------
    void schoolIntro(const std::shared_ptr<DialogueBox>& dialogueBox);
    void startNextDialogue();
    void dialogueIntro(const Dynamic& dialogueFile, const Dynamic& song = {});

    // Overlays and achievements (PlayStateOverlays.cpp) --------------------------------------------------
    // The pause overlay at the player character's screen position; null until one exists.
    std::shared_ptr<FlxSubState> makePauseSubState(double x, double y);
    std::shared_ptr<FlxSubState> makeGameOverSubstate(double x, double y, double camX, double camY);
    // The rare pause screen, switched to one time in a thousand.
    std::shared_ptr<FlxState> makeRarePauseScreen();
    // The editors the SEVEN and EIGHT keys open; null until they exist.
    std::shared_ptr<FlxState> makeChartEditor();
    std::shared_ptr<FlxState> makeCharacterEditor(const std::string& character);
    int32_t checkForAchievement(const std::vector<int32_t>& achievesToCheck);
    void startAchievement(int32_t achieve);
    void achievementEnd();

    // Props of stages this game never builds; nothing calls them (PlayStateStage.cpp).
    void fastCarDrive();
    void resetFastCar();
    void lightningStrikeShit();
    void trainStart();
    void trainReset();
    void updateTrainPos();

private:
    // The stage variant chosen by the song name, then the characters (PlayStateCreate.cpp).
    void buildStage();
    void buildCharacters(FlxPoint& camPos);
    void buildHud();
    void loadSongScript();
    void adjustStageAfterScript();
    void startSongIntro();
    void cutsceneWhite();
    void cutsceneBlack();
    // The frame's work after the base update (PlayStateUpdate.cpp).
    void updateIcons(double elapsed);
    void advanceSongClock(double elapsedMs);
    void spawnNotes();
    void updateNotes();
    void updateNote(const std::shared_ptr<Note>& note, double roundedSpeed, double fakeCrochet);
    void missPassedNote(const std::shared_ptr<Note>& note);
    void fireDueEvents();
    void songMoments();
    void checkDeath();
    // Removes a note from the live group and destroys it.
    void removeNote(const std::shared_ptr<Note>& note);
    // The receptor of a lane on a side; null when a script removed it.
    std::shared_ptr<StrumNote> strumOf(bool player, int32_t lane) const;

    int countdownTick_ = 0;
    // How far the clock ran ahead of the music at the last resync; eased off so the clock never steps back.
    double clockLead_ = 0;
    // Song-moment rows already run (each runs once, when its step is first reached).
    std::vector<bool> momentsDone_;
    // Reused every frame, so the per-note pass does not allocate.
    std::vector<std::shared_ptr<Note>> pass_;
    std::vector<std::shared_ptr<Note>> candidates_, duplicates_;
    bool inNotePass_ = false;
    size_t notesLeaving_ = 0;
    std::shared_ptr<DialogueBox> dialogueBox_;
    // Score pop-ups (PlayStateScore.cpp): every one made so far, those free to show again, those that faded
    // out this frame; and the grade and digit pictures, found once by name.
    friend class ScorePopUp;
    std::shared_ptr<ScorePopUp> takePopUp();
    std::shared_ptr<FlxGraphic> popUpPicture(bool pixel, std::string_view name);
    std::vector<std::shared_ptr<ScorePopUp>> popUps_, freePopUps_;
    std::vector<ScorePopUp*> fadedPopUps_;
    struct PopUpPicture {
        bool pixel;
        std::string name;
        std::shared_ptr<FlxGraphic> graphic;
    };
    std::vector<PopUpPicture> popUpPictures_;
    // Made when the song starts, as many as its busiest moments show at once, so that hits make none.
    void reserveHitEffects();
    std::vector<std::shared_ptr<NoteSplash>> spareSplashes_;
    // What the score text shows now.
    int32_t shownScore_ = INT32_MIN, shownMisses_ = 0, shownPercent_ = 0;
    std::string shownRating_;

    // End of song, intros, camera (PlayStateEnd.cpp, PlayStateIntro.cpp, PlayStateCamera.cpp)
    // ---------------- Set once "onEndSong" has fired: the song's ending runs only once.
    bool songEnded_ = false;
    // The white fade the death scene of the pixel intro schedules; dropped when the scene ends first.
    std::shared_ptr<FlxTimer> introFadeTimer_;
};

// The gameplay screen's by-name tables: its fields and methods, and its statics (PlayState.cpp).
void reflectPlayState();
void reflectPlayStateStatics();
