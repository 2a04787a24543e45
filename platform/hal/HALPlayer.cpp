// Audio players on waveOut: WAV and single-track MIDI.

#include "hal/HALPlayer.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "hal/HALList.h"
#include "hal/device.h"
#include "hal/memory.h"
#include "wince/byteorder.h"
#include "wince/file.h"

namespace {

// ---- Shared state -------------------------------------------------------------

// Held by every player operation (they come one at a time under the VM lock;
// this keeps the list whole should they not). Never taken by the callback.
std::recursive_mutex g_playersLock;
HALList* g_players = nullptr;

std::mutex g_listenerLock;
HALPlayerListener g_listener = nullptr;
intptr_t g_listenerContext = 0;

constexpr DWORD kLoopFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
constexpr DWORD kEndlessPlays = 1000000;

// dwLoops for a loop argument: the extra repetitions plus the first play,
// endless (1,000,000 plays) for a negative argument.
DWORD playsOfLoops(int32_t loops)
{
    // Adds the first play to the extra repetitions, so loops 0 gives 1 play and loops 2 gives 3
    // plays. Any negative argument, not only -1, gives the endless count.
    return loops < 0 ? kEndlessPlays : static_cast<DWORD>(loops) + 1;
}

// The wave header of both kinds of player.
WAVEHDR headerFor(void* samples, DWORD length, int32_t loops)
{
    WAVEHDR header{};
    header.lpData = static_cast<LPSTR>(samples);
    header.dwBufferLength = length;
    // The one buffer both begins and ends the loop, so the device replays the whole block dwLoops
    // times.
    header.dwFlags = kLoopFlags;
    header.dwLoops = playsOfLoops(loops);
    return header;
}

// The media time at the device's position; false when the device cannot
// tell. Takes no player lock (the callback uses it).
int32_t mediaTimeOf(HALPlayer* player, int64_t* time)
{
    // Returns 6 with *time set to -1 when the device gives no position. Returns 1 with *time left
    // untouched when the device answers in a unit other than bytes.
    MMTIME position{};
    position.wType = TIME_BYTES;
    if (waveOutGetPosition(player->device, &position, sizeof position) != MMSYSERR_NOERROR) {
        *time = -1;
        return 6;
    }
    if (position.wType != TIME_BYTES) {
        return 1;
    }
    int64_t start = player->mediaTime.load();
    // Converts bytes played to microseconds. For example, 88,200 bytes at 176,400 bytes per second
    // gives 500,000.
    int64_t elapsed = static_cast<int64_t>(position.u.cb) * 1000000 /
                      static_cast<int64_t>(player->format.wfx.nAvgBytesPerSec);
    // One pass is what is left of the sound after the start; the count of
    // whole passes folds the position back into it. A player with nothing
    // left (a MIDI player, or one started at its end) just counts on.
    int64_t pass = player->duration - start;
    // Example: duration 3,000,000 and start 1,000,000 give a pass of 2,000,000. If elapsed is
    // 5,000,000, passes is 2; with 3 plays there is no decrement, so the time is 1,000,000 +
    // 5,000,000 - 4,000,000 = 2,000,000.
    int64_t passes = pass > 0 ? elapsed / pass : 0;
    int64_t plays = player->templateHeader.dwLoops;
    // At an exact multiple of the play count the last pass is not folded back. With 1 play and
    // elapsed exactly one pass, passes drops to 0 and the time reads as the duration, not the
    // start.
    if (plays != 0 && plays <= passes && passes % plays == 0) {
        --passes;
    }
    *time = start + elapsed - passes * (pass > 0 ? pass : 0);
    return 0;
}

// Copies the listener and context under their own lock and calls the listener after the lock is
// released. A listener can therefore call HAL_setPlayerListener, and the device callback never
// waits on g_playersLock.
void sendEvent(HALPlayer* player, int32_t event)
{
    HALPlayerListener listener;
    intptr_t context;
    {
        std::lock_guard<std::mutex> lock(g_listenerLock);
        listener = g_listener;
        context = g_listenerContext;
    }
    if (!listener) {
        return;
    }
    int64_t time = 0;
    // When the device cannot tell its position, the event carries time 0.
    if (mediaTimeOf(player, &time) != 0) {
        time = 0;
    }
    listener(context, player, event, time, 0);
}

// The device's callback, on the audio thread (or inside waveOutReset).
void deviceCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
    // Only the message for a returned buffer matters; open and close messages are ignored.
    if (message != MM_WOM_DONE) {
        return;
    }
    auto player = reinterpret_cast<HALPlayer*>(instance);
    int32_t started = HALPlayer::STARTED;
    // Only a player in STARTED moves to ENDED, and only one caller wins that exchange, so each end
    // of playback sends one end-of-media event. Buffers returned while the player is in any other
    // state, such as RESETTING during a deallocate, send nothing.
    if (player->state.compare_exchange_strong(started, HALPlayer::ENDED)) {
        sendEvent(player, HALPlayer::EVENT_END_OF_MEDIA);
    }
}

// Writes one parsed MIDI event to the console, one character at a time.
void echoMessage(int32_t index, uint32_t status, uint32_t data1, uint32_t data2)
{
    char line[128];
    int n = std::snprintf(line, sizeof line,
                          "%d - ) ORIGINAL - Event type + channel: %x, par1: %x, par2: %x\n", index,
                          status, data1, data2);
    // snprintf returns the length it would have written, which can exceed the buffer, so the loop
    // stops at the last byte actually formatted. A negative return writes nothing.
    for (int i = 0; i < n && i < static_cast<int>(sizeof line) - 1; ++i) {
        HAL_writeConsole(static_cast<unsigned char>(line[i]));
    }
}

// The caller holds g_playersLock. The list is created on first use, and 5 is returned when it
// cannot be created or the add fails.
int32_t appendToList(HALPlayer* player)
{
    if (!g_players) {
        g_players = HALList::create();
    }
    return g_players && g_players->add(player) ? 0 : 5;
}

// Reads a whole file into a block from the platform heap.
int32_t loadFile(const std::u16string& path, uint8_t** block, int32_t* size)
{
    // Returns 4 when the file cannot be opened, 7 for an empty or oversized file or a short read,
    // and 5 when allocation fails. On success the caller owns *block and frees it with HAL_free.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) {
        return 4;
    }
    DWORD length = GetFileSize(file, nullptr);
    int32_t result = 0;
    // Rejects empty files and lengths above 2^31 - 1, so the size fits in an int32_t.
    if (length == INVALID_FILE_SIZE || length < 1 || length > 0x7FFFFFFFu) {
        result = 7;
    } else if (!(*block = static_cast<uint8_t*>(HAL_malloc(length)))) {
        result = 5;
    } else {
        DWORD read = 0;
        if (!ReadFile(file, *block, length, &read, nullptr) || read != length) {
            HAL_free(*block);
            *block = nullptr;
            result = 7;
        } else {
            *size = static_cast<int32_t>(length);
        }
    }
    CloseHandle(file);
    return result;
}

// Reads a whole resource file of the application's resource folder.
int32_t loadResourceFile(const char16_t* name, int32_t length, uint8_t** block, int32_t* size)
{
    HALResource* resource = nullptr;
    // Any error from opening the resource is passed to the caller unchanged.
    int32_t result = HAL_openResource(&resource, name, length);
    if (result != 0) {
        return result;
    }
    int32_t total = HAL_getResourceSize(resource);
    if (total < 1) {
        result = 7;
    } else if (!(*block = static_cast<uint8_t*>(HAL_malloc(static_cast<uint32_t>(total))))) {
        result = 5;
    } else {
        int32_t read = total;
        // read holds the room on entry and the count read on return; anything short of the whole
        // resource frees the block.
        if (HAL_readResource(resource, *block, 0, &read) != 0 || read != total) {
            HAL_free(*block);
            *block = nullptr;
            result = 7;
        } else {
            *size = total;
        }
    }
    HAL_closeResource(resource);
    return result;
}

}  // namespace

// ---- Records ------------------------------------------------------------------

HALPlayer* HALPlayer::allocate()
{
    // The record lives in the platform heap and is built with placement new. It must be released
    // with destroy, never with delete.
    void* block = HAL_malloc(sizeof(HALPlayer));
    return block ? new (block) HALPlayer() : nullptr;
}

void HALPlayer::destroy(HALPlayer* player)
{
    // Runs the destructor and then returns the block to the same heap that allocate used.
    player->~HALPlayer();
    HAL_free(player);
}

// ---- Reading the sound ----------------------------------------------------------

int32_t HALPlayer::readWav(const uint8_t* data, int32_t length, WavInfo* info)
{
    // Reads the header fields at fixed offsets without walking the file's chunks: channels at 22,
    // rate at 24, bits at 34 and the declared data length at 40.
    if (!data || length < kWavHeaderBytes) {
        return 6;
    }
    uint32_t channels = readLE16(data + 22);
    uint32_t rate = readLE32(data + 24);
    uint32_t bits = readLE16(data + 34);
    // The declared data length only has to fit within the bytes after the header. The player
    // itself is given every byte after the header.
    uint32_t declared = readLE32(data + 40);
    uint32_t samples = static_cast<uint32_t>(length - kWavHeaderBytes);
    // Example: 2 channels × 16 bits × 44,100 Hz / 8 gives 176,400 bytes per second.
    uint32_t bytesPerSecond = channels * bits * rate / 8;
    // Only what the mixer plays: 8- or 16-bit PCM, mono or stereo, at a
    // sound's usual rates (a rate far below them is resampled into minutes).
    bool playable = (bits == 8 || bits == 16) && (channels == 1 || channels == 2) && rate >= kWavMinRate &&
                    rate <= kWavMaxRate;
    if (!playable || declared > samples) {
        return 6;
    }
    WAVEFORMATEX& format = info->format;
    format = WAVEFORMATEX{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = bytesPerSecond;
    // Example: 16-bit stereo gives 16 / 8 × 2 = 4 bytes per frame.
    format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
    format.wBitsPerSample = static_cast<WORD>(bits);
    format.cbSize = 0;
    info->sampleBytes = samples;
    return 0;
}

// Called twice. With messages null it only counts the kept events; with a buffer it fills in each
// event and can echo it to the console.
int32_t HALPlayer::readMidi(const uint8_t* data, int32_t length, MIDIWAVEMESSAGE* messages,
                            int32_t* count, uint32_t* division, bool echo)
{
    if (!data || length < kMidiHeaderBytes) {
        return 6;
    }
    *division = readBE16(data + 12);
    // A division with the top bit set, or a value other than 1 in the word at offset 10, returns
    // 1.
    if (*division > 32767 || readBE16(data + 10) != 1) {
        return 1;
    }
    uint32_t trackLength = readBE32(data + 18);
    // The length of the single track, read at offset 18, must fit in the bytes after the header.
    if (trackLength > static_cast<uint32_t>(length - kMidiHeaderBytes)) {
        return 6;
    }
    const int64_t end = kMidiHeaderBytes + static_cast<int64_t>(trackLength);
    int32_t kept = 0;
    int64_t p = kMidiHeaderBytes;
    while (p < end) {
        // The delta: up to four bytes with the top bit set, then the last.
        uint32_t delta = 0;
        int64_t n = 0;
        bool complete = false;
        // Example: bytes 0x81 0x00 give delta (1 << 7) | 0 = 128 with n = 2.
        while (n < 4 && p + n < end) {
            uint8_t b = data[p + n++];
            delta = delta << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                complete = true;
                break;
            }
        }
        if (!complete) {
            if (n < 4) {
                break;  // the data ends inside the delta
            }
            // After four bytes that all have the top bit set, the fifth byte is stepped over
            // without being read into the delta.
            n = 5;
        }
        // No room for a status byte ends the scan with the events counted so far.
        if (p + n >= end) {
            break;
        }
        uint32_t status = data[p + n];
        uint32_t kind = status & 0xF0;
        int64_t dataBytes = 0;
        // Keeps note-on (0x90), key pressure (0xA0) and control (0xB0) with two data bytes, and
        // program (0xC0) and channel pressure (0xD0) with one. Every other byte in the status
        // position is dropped.
        if (kind == 0x90 || kind == 0xA0 || kind == 0xB0) {
            dataBytes = 2;
        } else if (kind == 0xC0 || kind == 0xD0) {
            dataBytes = 1;
        }
        if (dataBytes == 0) {
            // Advances only one byte past where this delta began, so the bytes of a dropped event
            // are scanned again as deltas.
            ++p;  // not kept: look again from the next byte
            continue;
        }
        // The last data byte must lie inside the track; otherwise the whole read fails with 6.
        if (p + n + dataBytes >= end) {
            return 6;  // a kept event runs past the end
        }
        uint32_t data1 = data[p + n + 1];
        uint32_t data2 = dataBytes == 2 ? data[p + n + 2] : 0;
        if (messages) {
            messages[kept].deltaTicks = delta;
            // Packs status, data1 and data2 from low byte to high. For example, 0x90, 0x3C, 0x64
            // gives 0x00643C90.
            messages[kept].message = status | data1 << 8 | data2 << 16;
            if (echo) {
                echoMessage(kept, status, data1, data2);
            }
        }
        ++kept;
        p += n + 1 + dataBytes;
    }
    *count = kept;
    return 0;
}

// ---- Opening --------------------------------------------------------------------

int32_t HALPlayer::openWav(HALPlayer** out, const uint8_t* data, int32_t length, int32_t loops, bool copy)
{
    // When copy is false, the caller's heap block belongs to this call from here on and is freed
    // on every failure. When copy is true, the caller's bytes are only read, and a copy is made
    // after the header checks out.
    auto owned = copy ? nullptr : const_cast<uint8_t*>(data);
    WavInfo info{};
    int32_t result = readWav(data, length, &info);
    if (result != 0) {
        HAL_free(owned);
        return result;
    }
    if (copy) {
        owned = static_cast<uint8_t*>(HAL_malloc(static_cast<uint32_t>(length)));
        if (!owned) {
            // Nothing has been allocated yet, so there is nothing to free.
            return 5;
        }
        std::memcpy(owned, data, static_cast<size_t>(length));
    }
    HALPlayer* player = allocate();
    if (!player) {
        HAL_free(owned);
        return 5;
    }
    player->format.wfx = info.format;
    // The header points past the file header into the owned block. That block stays in
    // player->data until HAL_closePlayer frees it.
    player->templateHeader = headerFor(owned + kWavHeaderBytes, info.sampleBytes, loops);
    player->liveHeader = player->templateHeader;
    // The player pointer is the callback's instance value, which is how deviceCallback finds its
    // record.
    if (waveOutOpen(&player->device, WAVE_MAPPER, &player->format.wfx,
                    reinterpret_cast<DWORD_PTR>(&deviceCallback), reinterpret_cast<DWORD_PTR>(player),
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        HAL_free(owned);
        destroy(player);
        return 6;
    }
    player->data = owned;
    player->contentType = 2;
    // Duration in microseconds. For example, 176,400 sample bytes at 176,400 bytes per second
    // gives 1,000,000.
    player->duration = static_cast<int64_t>(info.sampleBytes) * 1000000 / info.format.nAvgBytesPerSec;
    *out = player;
    return 0;
}

int32_t HALPlayer::openMidi(HALPlayer** out, const uint8_t* data, int32_t length, int32_t loops)
{
    int32_t count = 0;
    uint32_t division = 0;
    // The first pass only counts events, so the buffer can be sized before any event is stored.
    int32_t result = readMidi(data, length, nullptr, &count, &division, false);
    if (result != 0) {
        return result;
    }
    uint32_t bytes = static_cast<uint32_t>(count) * sizeof(MIDIWAVEMESSAGE);
    // Allocates at least one byte so that a track with no kept events still gets a block.
    auto messages = static_cast<MIDIWAVEMESSAGE*>(HAL_malloc(bytes > 0 ? bytes : 1));
    if (!messages) {
        return 5;
    }
    // The second pass reads the same bytes that have already passed, fills the buffer and echoes
    // each event to the console.
    readMidi(data, length, messages, &count, &division, true);
    HALPlayer* player = allocate();
    if (!player) {
        HAL_free(messages);
        return 5;
    }
    MIDIWAVEFORMAT& format = player->format;
    format.wfx.wFormatTag = WAVE_FORMAT_MIDI;
    format.wfx.nChannels = 1;
    format.wfx.nSamplesPerSec = 32;
    format.wfx.nAvgBytesPerSec = 32;
    format.wfx.nBlockAlign = 8;
    format.wfx.wBitsPerSample = 16;
    format.wfx.cbSize = 10;
    // Example: a division of 480 gives 480,000 here.
    format.usPerQuarterNote = division * 1000;
    format.ticksPerQuarterNote = division;
    player->templateHeader = headerFor(messages, bytes, loops);
    player->liveHeader = player->templateHeader;
    if (waveOutOpen(&player->device, WAVE_MAPPER, &format.wfx, reinterpret_cast<DWORD_PTR>(&deviceCallback),
                    reinterpret_cast<DWORD_PTR>(player), CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        HAL_free(messages);
        destroy(player);
        return 6;
    }
    player->data = messages;
    player->contentType = 6;
    // A duration of 0 means HAL_setPlayerMediaTime accepts only 0 for MIDI, and mediaTimeOf counts
    // time on without folding passes.
    player->duration = 0;
    *out = player;
    return 0;
}

// ---- Tables -----------------------------------------------------------------------

int32_t HAL_isContentTypeSupported(int32_t contentType)
{
    // Answers 1 for content type 2 only.
    return contentType == 2 ? 1 : 0;
}

int32_t HAL_isProtocolSupported(int32_t protocol)
{
    // Protocols 4 and 5 are the file and resource locators that HAL_createPlayerWithLocator
    // handles.
    return protocol == 4 || protocol == 5 ? 1 : 0;
}

// ---- Creating ---------------------------------------------------------------------

int32_t HAL_createPlayerWithData(HALPlayer** out, const int8_t* data, int32_t length, int32_t contentType,
                                 int32_t loopCount)
{
    // Null data is allowed only with length 0; such a player then fails in readWav with 6.
    if (!out || (!data && length > 0) || length < 0) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    auto bytes = reinterpret_cast<const uint8_t*>(data);
    HALPlayer* player = nullptr;
    int32_t result;
    // Types 1 and 2 are both opened as WAV from a copy, so the caller keeps its buffer. Type 6 is
    // opened as MIDI.
    if (contentType == 1 || contentType == 2) {
        result = HALPlayer::openWav(&player, bytes, length, loopCount, true);
    } else if (contentType == 6) {
        result = HALPlayer::openMidi(&player, bytes, length, loopCount);
    } else {
        return 1;
    }
    if (result != 0) {
        return result;
    }
    // If the player cannot be listed, it is closed so that its device and block are released.
    if (appendToList(player) != 0) {
        HAL_closePlayer(player);
        return 5;
    }
    *out = player;
    return 0;
}

int32_t HAL_createPlayerWithLocator(HALPlayer** out, int32_t protocol, const char16_t* name, int32_t length,
                                    int32_t contentType, int32_t loopCount)
{
    // Locators open WAV sounds only.
    if (contentType != 1 && contentType != 2) {
        return 1;
    }
    if (!out || !name || length < 0) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    uint8_t* block = nullptr;
    int32_t size = 0;
    int32_t result;
    if (protocol == 4) {
        // "//path": the path follows the two slashes.
        if (length <= 2) {
            return 4;
        }
        // Example: a name "//a.wav" of length 7 gives the path "a.wav".
        result = loadFile(std::u16string(name + 2, name + length), &block, &size);
    } else if (protocol == 5) {
        result = loadResourceFile(name, length, &block, &size);
    } else {
        return 2;
    }
    if (result != 0) {
        return result;
    }
    HALPlayer* player = nullptr;
    // copy is false, so openWav takes the loaded block and frees it if opening fails.
    result = HALPlayer::openWav(&player, block, size, loopCount, false);
    if (result != 0) {
        return result;
    }
    if (appendToList(player) != 0) {
        HAL_closePlayer(player);
        return 5;
    }
    *out = player;
    return 0;
}

// ---- Playing ------------------------------------------------------------------------

int32_t HAL_prefetchPlayer(HALPlayer* player)
{
    if (!player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    // From OPEN or RESETTING, the live header is prepared and queued on a paused device, so
    // nothing sounds until HAL_startPlayer restarts it. Any other state only takes the PREFETCHED
    // mark.
    int32_t state = player->state.load();
    if (state == HALPlayer::STARTED) {
        return 0;  // already playing: stays started
    }
    if (state == HALPlayer::OPEN || state == HALPlayer::RESETTING) {
        if (waveOutPrepareHeader(player->device, &player->liveHeader, sizeof(WAVEHDR)) != MMSYSERR_NOERROR ||
            waveOutPause(player->device) != MMSYSERR_NOERROR ||
            waveOutWrite(player->device, &player->liveHeader, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            // A failure leaves the stored state as it was.
            return 6;
        }
    }
    player->state.store(HALPlayer::PREFETCHED);
    return 0;
}

int32_t HAL_startPlayer(HALPlayer* player)
{
    if (!player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    int64_t start = player->mediaTime.load();
    // Deallocation stores 0 and HAL_setPlayerMediaTime rejects negative times, so this branch
    // rebuilds the live header on each start.
    if (start >= 0) {
        // Every start plays from the stored media time: a WAV player moves its
        // block by whole seconds.
        WAVEHDR header = player->templateHeader;
        if (player->contentType == 2) {
            // Example: a start of 2,500,000 µs at 176,400 bytes per second skips 2 × 176,400 =
            // 352,800 bytes. The skip is capped at the buffer length, which leaves an empty
            // buffer.
            uint64_t skip = static_cast<uint64_t>(start / 1000000) * player->format.wfx.nAvgBytesPerSec;
            if (skip > header.dwBufferLength) {
                skip = header.dwBufferLength;
            }
            header.lpData += skip;
            header.dwBufferLength -= static_cast<DWORD>(skip);
            header.dwFlags = kLoopFlags;
        }
        // Resetting and unpreparing must come before the live header is replaced. Deallocation
        // zeroes the media time, so the start time is stored again afterwards.
        int32_t result = HAL_deallocatePlayer(player);
        if (result != 0) {
            return result;
        }
        player->liveHeader = header;
        player->mediaTime.store(start);
    }
    int32_t state = player->state.load();
    // After the deallocate above the state is OPEN, so the sound is queued again by
    // HAL_prefetchPlayer.
    if (state == HALPlayer::OPEN || state == HALPlayer::ENDED || state == HALPlayer::RESETTING) {
        if (state == HALPlayer::ENDED && waveOutReset(player->device) != MMSYSERR_NOERROR) {
            return 6;
        }
        if (state == HALPlayer::ENDED) {
            player->state.store(HALPlayer::OPEN);
        }
        if (HAL_prefetchPlayer(player) != 0) {
            return 6;
        }
        state = player->state.load();
    }
    if (state == HALPlayer::PREFETCHED || state == HALPlayer::STOPPED) {
        // Started before the device runs, so that a sound ending at once is
        // seen by the callback; its ENDED is not stored over afterwards.
        player->state.store(HALPlayer::STARTED);
        // If the device will not run, the state is set back to PREFETCHED or STOPPED.
        if (waveOutRestart(player->device) != MMSYSERR_NOERROR) {
            player->state.store(state);
            return 6;
        }
    }
    // The started event is sent even when the player was already started.
    sendEvent(player, HALPlayer::EVENT_STARTED);
    return 0;
}

int32_t HAL_stopPlayer(HALPlayer* player)
{
    if (!player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    // Only a started device is paused. Any state is then marked STOPPED and the stopped event is
    // sent.
    if (player->state.load() == HALPlayer::STARTED && waveOutPause(player->device) != MMSYSERR_NOERROR) {
        return 6;
    }
    player->state.store(HALPlayer::STOPPED);
    sendEvent(player, HALPlayer::EVENT_STOPPED);
    return 0;
}

int32_t HAL_deallocatePlayer(HALPlayer* player)
{
    if (!player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    // RESETTING is stored before the reset, so buffers returned by waveOutReset fail the
    // callback's exchange from STARTED and send no end-of-media event.
    player->state.store(HALPlayer::RESETTING);
    if (waveOutReset(player->device) != MMSYSERR_NOERROR ||
        waveOutUnprepareHeader(player->device, &player->liveHeader, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        return 6;
    }
    // The media time goes back to 0, so a later start plays from the beginning unless a time is
    // set again.
    player->mediaTime.store(0);
    player->state.store(HALPlayer::OPEN);
    sendEvent(player, HALPlayer::EVENT_DEALLOCATED);
    return 0;
}

int32_t HAL_closePlayer(HALPlayer* player)
{
    if (!player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    // Deallocates and closes the device before the event, then unlists the player and frees its
    // data and record. The pointer must not be used after this returns 0.
    if (HAL_deallocatePlayer(player) != 0 || waveOutClose(player->device) != MMSYSERR_NOERROR) {
        return 6;
    }
    sendEvent(player, HALPlayer::EVENT_CLOSED);
    if (g_players) {
        g_players->remove(player);
    }
    HAL_free(player->data);
    HALPlayer::destroy(player);
    return 0;
}

void HAL_pauseAllPlayers()
{
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    if (!g_players) {
        return;
    }
    // HAL_stopPlayer does not change the list, so the index walk stays valid. The recursive lock
    // lets each stop take g_playersLock again.
    for (int32_t i = 0; i < g_players->size(); ++i) {
        HAL_stopPlayer(static_cast<HALPlayer*>(g_players->get(i)));
    }
}

// ---- Settings and questions ---------------------------------------------------------

int32_t HAL_setPlayerLoopCount(HALPlayer* player, int32_t count)
{
    // -1 is the only negative count accepted; it makes playback endless.
    if (!player || count < -1) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    player->templateHeader.dwFlags = kLoopFlags;
    // Only the template changes, so the new count takes effect at the next HAL_startPlayer, which
    // copies the template into the live header.
    player->templateHeader.dwLoops = playsOfLoops(count);
    return 0;
}

int32_t HAL_setPlayerMediaTime(HALPlayer* player, int64_t time)
{
    // The time must lie from 0 to the duration, which allows only 0 for a MIDI player. The stored
    // value is used at the next start.
    if (!player || time < 0 || time > player->duration) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    player->mediaTime.store(time);
    sendEvent(player, HALPlayer::EVENT_MEDIA_TIME_SET);
    return 0;
}

int32_t HAL_getPlayerMediaTime(int64_t* time, HALPlayer* player)
{
    if (!time || !player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    return mediaTimeOf(player, time);
}

int32_t HAL_getPlayerDuration(int64_t* duration, HALPlayer* player)
{
    if (!duration || !player) {
        return 2;
    }
    // The platform answers milliseconds.
    *duration = player->duration / 1000;
    return 0;
}

int32_t HAL_getPlayerContentType(int32_t* contentType, HALPlayer* player)
{
    if (!contentType || !player) {
        return 2;
    }
    *contentType = player->contentType;
    return 0;
}

int32_t HAL_getPlayerState(int32_t* state, HALPlayer* player)
{
    if (!state || !player) {
        return 2;
    }
    int32_t s = player->state.load();
    *state = s == HALPlayer::OPEN ? 0 : s == HALPlayer::STARTED ? 2 : 1;
    return 0;
}

int32_t HAL_getPlayerVolume(int32_t* volume, HALPlayer* player)
{
    if (!volume || !player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    DWORD value = 0;
    if (waveOutGetVolume(player->device, &value) != MMSYSERR_NOERROR) {
        *volume = -1;
        return 6;
    }
    // Half up: (high word x 100 / 65535) + 0.5, in integers.
    *volume = static_cast<int32_t>(((value >> 16) * 200 + 65535) / (2 * 65535));
    return 0;
}

int32_t HAL_setPlayerVolume(HALPlayer* player, int32_t volume)
{
    if (!player) {
        return 2;
    }
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    WAVEOUTCAPS caps{};
    // The open device handle is passed where a device id is taken.
    if (waveOutGetDevCaps(reinterpret_cast<UINT_PTR>(player->device), &caps, sizeof caps) !=
        MMSYSERR_NOERROR) {
        return 1;
    }
    if (!(caps.dwSupport & WAVECAPS_VOLUME)) {
        return 1;
    }
    // Clamps the level to 0 to 100; for example, 50 gives 50 × 65,535 / 100 = 32,767.
    int32_t level = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    DWORD value = static_cast<DWORD>(level) * 65535 / 100;
    if (caps.dwSupport & WAVECAPS_LRVOLUME) {
        // Multiplying by 0x10001 repeats the level in both words, so both channels get it; for
        // example, 32,767 becomes 0x7FFF7FFF.
        value *= 0x10001;
    }
    if (waveOutSetVolume(player->device, value) != MMSYSERR_NOERROR) {
        return 6;
    }
    sendEvent(player, HALPlayer::EVENT_VOLUME_CHANGED);
    return 0;
}

// ---- Listener slot --------------------------------------------------------------------

void HAL_setPlayerListener(HALPlayerListener listener, intptr_t context)
{
    // Setting a null listener stops all events; the context is handed back with each call.
    std::lock_guard<std::mutex> lock(g_listenerLock);
    g_listener = listener;
    g_listenerContext = context;
}

int32_t HAL_countPlayers()
{
    std::lock_guard<std::recursive_mutex> lock(g_playersLock);
    // No list has been created before the first player is listed, so the count is 0.
    return g_players ? g_players->size() : 0;
}
