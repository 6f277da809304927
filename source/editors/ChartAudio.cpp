// The chart editor's audio: the instrumental as the music, the voices beside it, what happens when the
// instrumental ends, and the metronome.
#include <cmath>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "editors/ChartingState.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Trace.h"

// Loads the chart editor's sound and keeps it in step with Conductor::songPosition, the clock
// shared by these methods. loadSong prepares the voices, has generateSong start the instrumental,
// then pauses it at the section's start. When the instrumental ends, its callback runs
// onInstrumentalEnd, which loads it again and rewinds to zero.
void ChartingState::loadSong() {
    if (FlxG::sound.music) FlxG::sound.music->stop();
    // The voices of a previous load would play on with nothing left to pause them.
    if (vocals) vocals->destroy();
    vocals = std::make_shared<FlxSound>();
    std::string voices = Paths::voices(currentSongName);
    if (Assets::exists(voices)) {
        vocals->loadEmbedded(voices);
        FlxG::sound.list.add(vocals);
    } else {
        trace("no voices for \"", currentSongName, "\"; the editor plays the instrumental alone");
    }
    generateSong();
    auto& music = FlxG::sound.music;
    music->pause();
    Conductor::songPosition = sectionStartTime();
    music->setTime(Conductor::songPosition);
}

void ChartingState::generateSong() {
    auto music = FlxG::sound.playMusic(Paths::inst(currentSongName), 0.6, false);
    if (music->length() <= 0)
        trace("no instrumental for \"", currentSongName, "\"; the editor runs on a silent one");
    if (instVolume) music->volume = instVolume->value();
    // Checked after the volume is set, so that mute wins.
    if (check_mute_inst && check_mute_inst->checked) music->volume = 0;
    // The music belongs to FlxG and may outlive the editor, so the callback holds only a weak
    // reference.
    std::weak_ptr<ChartingState> self = std::static_pointer_cast<ChartingState>(shared_from_this());
    music->onComplete = [self] {
        if (auto s = self.lock()) s->onInstrumentalEnd();
    };
}

void ChartingState::onInstrumentalEnd() {
    generateSong();
    FlxG::sound.music->pause();
    Conductor::songPosition = 0;
    if (vocals) {
        vocals->play();
        vocals->pause();
        vocals->setTime(0);
    }
    changeSection();
    curSection = 0;
    updateGrid();
    updateSectionUI();
}

void ChartingState::tickMetronome() {
    if (!metronome || !metronome->checked || lastConductorPos == Conductor::songPosition) return;
    double interval = 60 / (metronomeStepper ? metronomeStepper->value() : 100);
    double offset = metronomeOffsetStepper ? metronomeOffsetStepper->value() : 0;
    // Positions are in milliseconds, the interval in seconds. At 100 beats a minute it is 0.6, so
    // moving from 590 to 610 changes the beat from 0 to 1 and clicks.
    double a = std::floor((Conductor::songPosition + offset) / interval / 1000);
    double b = std::floor((lastConductorPos + offset) / interval / 1000);
    // A jump over several beats clicks once, backwards too.
    if (a != b) FlxG::sound.play(metronomeId_);
}
