// Sounds and the global sound front end (music, master volume, mute).
#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"

// Properties go through accessors, fields straight to the member. Assigning a sound's volume
// therefore runs setVolume, while reading it returns the stored value.
void reflectSound() {
    REFLECT_CLASS(FlxSound, "flixel.sound.FlxSound", FlxBasic)
        .property("time", &FlxSound::time, &FlxSound::setTime)
        .property(
            "volume", [](const FlxSound& s) { return s.volume; }, &FlxSound::setVolume)
        .readOnly("length", &FlxSound::length)
        .readOnly("playing", &FlxSound::playing)
        .field("pitch", &FlxSound::pitch)
        .field("looped", &FlxSound::looped)
        .field("persist", &FlxSound::persist)
        .field("autoDestroy", &FlxSound::autoDestroy)
        .method("play", &FlxSound::play)
        .method("pause", &FlxSound::pause)
        .method("resume", &FlxSound::resume)
        .method("stop", &FlxSound::stop)
        .instantiable();

    // The master volume is a plain field, so a value written here is stored unclamped;
    // SoundFrontEnd::gain limits it when it is read.
    REFLECT_STRUCT(SoundFrontEnd, "flixel.system.frontEnds.SoundFrontEnd")
        .field("music", &SoundFrontEnd::music)
        .field("volume", &SoundFrontEnd::volume)
        .field("muted", &SoundFrontEnd::muted);

    // Read-only covers the reference: the front end cannot be replaced, but its fields above stay
    // writable.
    REFLECT_CLASS(FlxG, "flixel.FlxG").staticReadOnly("sound", &FlxG::sound);
}
