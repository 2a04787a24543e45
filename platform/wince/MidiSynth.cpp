// The MIDI wave device's synthesizer on FluidSynth. The library is loaded
// when the first synthesizer is made, so a program that plays only WAV never
// loads it (nor the many libraries it brings).

#include "wince/MidiSynth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "wince/detail/disk.h"

// The FluidSynth functions the synthesizer calls, typed from its header.
#define VX_FLUID_FUNCTIONS(X)                                                              \
    X(fluid_set_log_function)                                                              \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum)                \
    X(fluid_settings_setint) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) \
    X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_key_pressure)               \
    X(fluid_synth_cc) X(fluid_synth_program_change) X(fluid_synth_channel_pressure)        \
    X(fluid_synth_pitch_bend) X(fluid_synth_count_midi_channels)                           \
    X(fluid_synth_all_notes_off) X(fluid_synth_write_float)                                \
    X(fluid_synth_get_active_voice_count)

// One pointer per name in VX_FLUID_FUNCTIONS, each typed with decltype of the header's
// declaration, so every call through the table is checked against FluidSynth's own signatures.
struct FluidApi {
#define VX_FLUID_POINTER(name) decltype(&::name) name;
    VX_FLUID_FUNCTIONS(VX_FLUID_POINTER)
#undef VX_FLUID_POINTER
};

namespace {

// Used when VEXALON_SOUNDFONT is unset or empty.
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The library's run-time names, newest first.
constexpr const char* kLibraries[] = {"libfluidsynth.so.3", "libfluidsynth.so.2"};

// FluidSynth's warnings and information go nowhere; errors reach stderr.
void quiet(int, const char*, void*) {}

// Guards tried, loaded and libraryOverride between fluid() and useSynthLibrary.
std::mutex loadLock;
// Set at the first attempt whether or not it works, so a missing library is looked for and logged
// once, until useSynthLibrary clears it.
bool tried = false;
const FluidApi* loaded = nullptr; // kept for the process: synthesizers hold it
std::string libraryOverride;

// Opens the library and resolves every function; null (logged once per
// attempt) when the library or one of its functions is missing.
const FluidApi* openLibrary()
{
    void* handle = nullptr;
    std::string names;
    if (!libraryOverride.empty()) {
        names = libraryOverride;
        // RTLD_NOW binds every symbol at load, so a library with a missing dependency fails here
        // and not at its first call.
        handle = dlopen(libraryOverride.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
        // Tried in kLibraries order, stopping at the first that opens; names collects those tried,
        // such as "libfluidsynth.so.3, libfluidsynth.so.2" when neither opens, for the message.
        for (const char* name : kLibraries) {
            names += names.empty() ? name : std::string(", ") + name;
            if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
                break;
        }
    }
    if (!handle) {
        std::fprintf(stderr, "MIDI: FluidSynth not found (%s), no MIDI player\n", names.c_str());
        return nullptr;
    }
    auto* api = new FluidApi{};
    bool complete = true;
#define VX_FLUID_RESOLVE(name)                                                          \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));               \
    complete = complete && api->name != nullptr;
    // Every name is looked up even after one is missing; complete stays true only if all of them
    // are found.
    VX_FLUID_FUNCTIONS(VX_FLUID_RESOLVE)
#undef VX_FLUID_RESOLVE
    if (!complete) {
        std::fprintf(stderr, "MIDI: %s lacks a function the synthesizer needs, no MIDI player\n",
                     names.c_str());
        // A partial table is not kept: the library is closed and null is returned, which fluid()
        // remembers.
        delete api;
        dlclose(handle);
        return nullptr;
    }
    // Warnings, information and debug go to quiet; the error levels keep FluidSynth's default
    // logging.
    api->fluid_set_log_function(FLUID_WARN, quiet, nullptr);
    api->fluid_set_log_function(FLUID_INFO, quiet, nullptr);
    api->fluid_set_log_function(FLUID_DBG, quiet, nullptr);
    return api;
}

const FluidApi* fluid()
{
    // Synthesizers made at the same time on several threads still load the library only once.
    std::lock_guard guard(loadLock);
    if (!tried) {
        tried = true;
        loaded = openLibrary();
    }
    return loaded;
}

}  // namespace

bool MidiSynth::available()
{
    return fluid() != nullptr;
}

namespace wince {

// Null or empty goes back to the kLibraries list. The next fluid() call loads again, and
// synthesizers made earlier keep the table they were given.
void useSynthLibrary(const char* name)
{
    std::lock_guard guard(loadLock);
    libraryOverride = name ? name : "";
    tried = false;
}

}  // namespace wince

MidiSynth::MidiSynth(int sampleRate)
{
    // Any step below may fail and return early; every other method checks synth_ before using it,
    // so such a synthesizer is silent.
    api_ = fluid();
    if (!api_) {
        return;
    }
    settings_ = api_->new_fluid_settings();
    if (!settings_) {
        return;
    }
    api_->fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    // FluidSynth's own API mutex is turned off, so calls on one synthesizer must not overlap
    // across threads.
    api_->fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    api_->fluid_settings_setint(settings_, "synth.chorus.active", 0);
    // Chorus off and at most 64 voices at once bound the work done by each render.
    api_->fluid_settings_setint(settings_, "synth.polyphony", 64);
    synth_ = api_->new_fluid_synth(settings_);
    if (!synth_) {
        return;
    }
    const char* path = std::getenv("VEXALON_SOUNDFONT");
    if (!path || !*path) {
        path = kDefaultSoundFont;
    }
    // FluidSynth opens the file itself: a FIFO there would block it.
    if (!wince_disk::isRegularFile(path) || api_->fluid_synth_sfload(synth_, path, 1) == FLUID_FAILED) {
        // The synthesizer is kept without a sound font; the message is printed once per process
        // across all synthesizers.
        static std::atomic<bool> told{false};
        if (!told.exchange(true)) {
            std::fprintf(stderr, "MIDI: no sound font at %s, MIDI plays silently\n", path);
        }
    }
}

MidiSynth::~MidiSynth()
{
    // The synthesizer is deleted before the settings it was made from.
    if (synth_) {
        api_->delete_fluid_synth(synth_);
    }
    if (settings_) {
        api_->delete_fluid_settings(settings_);
    }
}

void MidiSynth::send(uint32_t message)
{
    if (!synth_) {
        return;
    }
    // A short message packs status in the low byte and the two data bytes above it, each masked to
    // 7 bits: 0x007F3C90 is a note-on on channel 0, key 60, velocity 127.
    int status = message & 0xFF;
    int channel = status & 0x0F;
    int data1 = (message >> 8) & 0x7F;
    int data2 = (message >> 16) & 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        api_->fluid_synth_noteoff(synth_, channel, data1);
        break;
    case 0x90:
        // Velocity 0 is a note-off.
        if (data2 == 0) {
            api_->fluid_synth_noteoff(synth_, channel, data1);
        } else {
            api_->fluid_synth_noteon(synth_, channel, data1, data2);
        }
        break;
    case 0xA0:
        api_->fluid_synth_key_pressure(synth_, channel, data1, data2);
        break;
    case 0xB0:
        api_->fluid_synth_cc(synth_, channel, data1, data2);
        break;
    case 0xC0:
        // Program change and channel pressure use data1 only.
        api_->fluid_synth_program_change(synth_, channel, data1);
        break;
    case 0xD0:
        api_->fluid_synth_channel_pressure(synth_, channel, data1);
        break;
    case 0xE0:
        // Pitch bend is 14 bits, with data1 the low 7 and data2 the high 7: data1 0 and data2 0x40
        // give 8192, the centre.
        api_->fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
        break;
    // A byte below 0x80 in the status position also lands here and is dropped.
    default:
        break;  // system messages are not channel messages
    }
}

void MidiSynth::releaseAll()
{
    if (!synth_) {
        return;
    }
    // Lift the sustain and sostenuto pedals first, or the notes they hold
    // would ring on.
    for (int channel = 0; channel < api_->fluid_synth_count_midi_channels(synth_); ++channel) {
        api_->fluid_synth_cc(synth_, channel, 64, 0);
        api_->fluid_synth_cc(synth_, channel, 66, 0);
    }
    // Channel -1 turns off the notes on all channels at once.
    api_->fluid_synth_all_notes_off(synth_, -1);
}

void MidiSynth::renderAdd(float* mix, uint32_t frames, float leftGain, float rightGain)
{
    if (!synth_) {
        return;
    }
    while (frames > 0) {
        // Rendered 512 frames at a time into scratch_: 1200 frames go as 512, 512 and 176.
        uint32_t chunk = std::min<uint32_t>(frames, 512);
        // Left samples land at even indexes and right samples at odd ones, the same interleaving
        // as mix.
        api_->fluid_synth_write_float(synth_, static_cast<int>(chunk), scratch_, 0, 2, scratch_, 1, 2);
        for (uint32_t i = 0; i < chunk; ++i) {
            // Added rather than stored, so several sources mix into one buffer, each with its own
            // gain per side.
            mix[2 * i] += scratch_[2 * i] * leftGain;
            mix[2 * i + 1] += scratch_[2 * i + 1] * rightGain;
        }
        mix += 2 * chunk;
        frames -= chunk;
    }
}

bool MidiSynth::isSounding() const
{
    return synth_ && api_->fluid_synth_get_active_voice_count(synth_) > 0;
}
