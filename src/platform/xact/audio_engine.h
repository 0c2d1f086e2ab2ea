#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The audio engine behind the game's music and effects. It mixes on threads of
// its own into the machine's default audio output, which it holds alone: any
// other sound, such as a video's, plays through one of its streams. Its wave banks are held in
// memory; its sound banks hold cues, started and stopped by index, that play the
// waves. Each bank is made from a whole bank file that the caller keeps alive as
// long as the bank lives; it is checked before the engine reads it, and refused
// when anything in it lies outside the file or refers to nothing. A cue index
// the bank does not hold is rejected and plays nothing. Shutting the engine down
// destroys every bank it made. Operations return audioOk, or a negative code with
// the reason in lastFault(). All calls come from one thread.

using AudioResult = std::int32_t;
inline constexpr AudioResult audioOk = 0;
inline constexpr AudioResult audioInvalidCall = -1;
inline constexpr AudioResult audioNoDevice = -2;  // no audio output to play into
inline constexpr AudioResult audioBadBank = -3;   // the bank's check refused it
inline constexpr AudioResult audioRefused = -4;   // the engine refused the bank

inline constexpr std::uint16_t invalidCueIndex = 0xFFFF;
inline constexpr std::uint16_t invalidCategory = 0xFFFF;

struct AudioRuntimeParameters {
    std::uint32_t lookAheadMilliseconds = 0;
    // A global settings file's bytes, or none: its categories, variables,
    // runtime parameter curves and effect presets then take the place of the
    // engine's own few, and the sound banks may use them.
    const void* globalSettings = nullptr;
    std::uint32_t globalSettingsSize = 0;
};

class WaveBank {
  public:
    // Stops whatever plays from the bank and destroys it; the pointer is then invalid.
    virtual AudioResult destroy() = 0;

  protected:
    ~WaveBank() = default;
};

class SoundBank {
  public:
    // invalidCueIndex when the bank has no cue of that name.
    virtual std::uint16_t cueIndex(const char* name) const = 0;
    // Starts a new instance of the cue; the caller keeps no reference to it. Also
    // rejected while a wave bank the cue plays from has been destroyed.
    virtual AudioResult play(std::uint16_t cue, std::uint32_t flags, std::int32_t timeOffset) = 0;
    // Stops every playing instance of the cue.
    virtual AudioResult stop(std::uint16_t cue, std::uint32_t flags) = 0;
    // How many instances of the cue play has started since the bank was made.
    virtual std::uint32_t instancesStarted(std::uint16_t cue) const = 0;
    virtual AudioResult destroy() = 0;

  protected:
    ~SoundBank() = default;
};

// Sound its caller writes ahead of time, played beside the cues from start() on.
class AudioStream {
  public:
    // Samples with the channels interleaved, played after those queued before.
    virtual void queue(const std::int16_t* samples, std::size_t count) = 0;
    // Queued and not yet played, in samples per channel.
    virtual std::size_t queuedFrames() = 0;
    virtual void start() = 0;
    // What is queued plays out, then the engine frees the stream, in the
    // doWork that finds it done or at shutdown; the pointer is invalid at once.
    virtual void finish() = 0;

  protected:
    ~AudioStream() = default;
};

// What an engine holds alive, for checks that nothing piles up.
struct AudioCensus {
    std::uint32_t cueInstances = 0;  // playing or stopping, in every sound bank
    std::uint32_t voices = 0;        // the mixer's, for cues and streams
    std::uint32_t streams = 0;       // not yet freed
    std::uint32_t waveBanks = 0;     // not yet destroyed
    std::uint32_t soundBanks = 0;
};

class AudioEngine {
  public:
    // Opens the audio output. audioNoDevice when there is none or it cannot be
    // opened; the engine then makes no banks. Global settings are checked as
    // the banks are: audioBadBank, with the engine left as it was, when refused.
    virtual AudioResult initialize(const AudioRuntimeParameters& parameters) = 0;
    virtual AudioResult createInMemoryWaveBank(const void* data, std::uint32_t size,
                                               std::uint32_t flags,
                                               std::uint32_t allocationAttributes,
                                               WaveBank** bank) = 0;
    // Its cues may play only waves of wave banks made before it.
    virtual AudioResult createSoundBank(const void* data, std::uint32_t size, std::uint32_t flags,
                                        std::uint32_t allocationAttributes, SoundBank** bank) = 0;
    // A stream of 16-bit sound at its own rate, not yet started. It lives until
    // it has finished or the engine shuts down.
    virtual AudioResult createStream(int sampleRate, int channels, AudioStream** stream) = 0;
    // The engine's categories of sounds, by name: invalidCategory for a name
    // it does not know. Without global settings it knows "Global", "Default"
    // and "Music", the first holding the other two; with them, theirs.
    virtual std::uint16_t categoryIndex(const char* name) const = 0;
    // Every sound of the category and of those it holds plays at volume (0 to 1)
    // times its own, from the engine's next update on.
    virtual AudioResult setCategoryVolume(std::uint16_t category, float volume) = 0;
    // The engine's work for this pass of the caller's loop: also frees the
    // streams that have played out.
    virtual AudioResult doWork() = 0;
    virtual AudioResult shutDown() = 0;
    // Frees the engine; it is shut down first if it was not.
    virtual void release() = 0;
    virtual const std::string& lastFault() const = 0;
    virtual AudioCensus census() const = 0;

  protected:
    ~AudioEngine() = default;
};

// The engine that holds the audio output, from its initialisation to its shutdown;
// null while there is none.
AudioEngine* audioOutputEngine();

// A new engine, not yet initialised. audioNoDevice, with no engine, when the
// machine's audio cannot be started at all.
AudioResult createAudioEngine(std::uint32_t creationFlags, AudioEngine** engine,
                              std::string& fault);
