#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/dshow/picture_reader.h"
#include "platform/dshow/sound_output.h"
#include "platform/dshow/sound_reader.h"
#include "platform/dshow/video_player.h"
#include "platform/files/file_reader.h"
#include "platform/files/report.h"
#include "platform/win32/clock.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/sdl_session.h"

namespace {

// Packets one step may read before the clock and the window are looked at again.
constexpr int packetBudget = 64;
// Sound queued ahead of the clock, so the device never runs dry between steps.
constexpr double soundLeadSeconds = 0.5;
// Nothing played for this long means a damaged file, not a slow one.
constexpr double stallSeconds = 2.0;

}  // namespace

struct VideoGraph::Playback {
    std::string path;
    VideoRenderer* renderer = nullptr;
    std::unique_ptr<PictureReader> pictures;
    std::unique_ptr<SoundReader> sound;
    SoundOutput output;
    bool running = false;
    bool started = false;
    VideoEvent outcome = VideoEvent::None;
    std::int64_t frequency = 1;
    std::int64_t startCount = 0;
    std::int64_t lastProgress = 0;

    VideoPicture upcoming;
    bool hasUpcoming = false;
    bool picturesEnded = false;
    bool anyShown = false;
    double picturesEnd = 0.0;  // when the latest picture shown has had its time

    std::vector<std::int16_t> chunk;
    bool soundEnded = false;
    std::int64_t soundFramesRead = 0;  // queued or dropped

    double secondsAt(std::int64_t count) const {
        return double(count - startCount) / double(frequency);
    }

    double soundReadSeconds() const {
        return double(soundFramesRead) / double(sound->sampleRate());
    }

    void begin(std::int64_t now) {
        frequency = std::max<std::int64_t>(1, performanceFrequency());
        startCount = now;
        lastProgress = now;
        feedSound(0.0, soundLeadSeconds);
        started = true;
        output.start();
    }

    // Keeps the sound read to `lead` beyond `now`. A device that ran dry (this
    // thread was held up) has fallen behind the clock: the sound that was due
    // meanwhile is dropped, so that it plays in step with the pictures again.
    bool feedSound(double now, double lead) {
        if (!sound || soundEnded) {
            return false;
        }
        const std::int64_t dropUntil = started && output.isOpen() && output.queuedFrames() == 0
                                           ? std::int64_t(now * double(sound->sampleRate()))
                                           : 0;
        bool progressed = false;
        while (soundReadSeconds() < now + lead) {
            const ReadResult result = sound->next(chunk, packetBudget);
            if (result == ReadResult::Later) {
                break;
            }
            progressed = true;
            if (result == ReadResult::End) {
                soundEnded = true;
                break;
            }
            const auto frames = std::int64_t(chunk.size() / SoundReader::channels);
            const std::int64_t dropped =
                std::clamp<std::int64_t>(dropUntil - soundFramesRead, 0, frames);
            output.queue(chunk.data() + dropped * SoundReader::channels,
                         std::size_t(frames - dropped) * SoundReader::channels);
            soundFramesRead += frames;
        }
        return progressed;
    }

    // Shows the latest picture that is due; those it overtook are never drawn.
    bool showDuePictures(double now) {
        if (!pictures) {
            return false;
        }
        bool progressed = false;
        bool due = false;
        VideoPicture latest;
        for (;;) {
            if (!hasUpcoming && !picturesEnded) {
                const ReadResult result = pictures->next(upcoming, packetBudget);
                if (result == ReadResult::Later) {
                    break;
                }
                if (result == ReadResult::End) {
                    picturesEnded = true;
                    progressed = true;
                    if (!anyShown) {
                        reportFault(path, "no picture of the video decodes");
                    }
                    break;
                }
                hasUpcoming = true;
            }
            if (!hasUpcoming || upcoming.seconds > now) {
                break;
            }
            latest = std::move(upcoming);
            hasUpcoming = false;
            due = true;
            picturesEnd = std::max(picturesEnd, latest.seconds + pictures->pictureSeconds());
        }
        if (due) {
            renderer->showPicture(latest.width, latest.height, std::move(latest.rgba));
            anyShown = true;
            progressed = true;
        }
        return progressed;
    }

    bool finished(double now) const {
        const bool picturesDone = !pictures || (picturesEnded && now >= picturesEnd);
        const bool soundDone = !sound || (soundEnded && now >= soundReadSeconds());
        return picturesDone && soundDone;
    }

    // On the machine's clock, sleeps until the next picture or the time-out;
    // the scripted clock moves as it is read, so there nothing sleeps.
    void rest(std::int64_t now, std::int64_t deadline) const {
        if (scriptedModeActive() || (pictures && !picturesEnded && !hasUpcoming)) {
            return;
        }
        std::int64_t until = deadline;
        if (hasUpcoming) {
            // In doubles: a damaged file's times need not fit the counter.
            const double due = double(startCount) + upcoming.seconds * double(frequency);
            if (due <= double(now)) {
                return;
            }
            until = due < double(until) ? std::int64_t(due) : until;
        }
        if (until > now) {
            std::this_thread::sleep_for(
                std::chrono::duration<double>(double(until - now) / double(frequency)));
        }
    }
};

VideoGraph::VideoGraph() = default;
VideoGraph::~VideoGraph() = default;

void VideoGraph::addRenderer(VideoRenderer* renderer) {
    renderer_ = renderer;
}

bool VideoGraph::renderFile(const std::string& path) {
    playback_.reset();
    FileContents file = readGameFile(path, FileKind::Video);
    if (!file.ok()) {
        reportFault(file.path, "video not played", file.reason);
        return false;
    }
    auto playback = std::make_unique<Playback>();
    playback->path = file.path;
    playback->renderer = renderer_;
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(file.bytes));
    std::string error;
    playback->pictures = std::make_unique<PictureReader>();
    if (renderer_ == nullptr || !playback->pictures->open(bytes, error)) {
        playback->pictures.reset();
    }
    std::string soundError;
    playback->sound = std::make_unique<SoundReader>();
    if (!playback->sound->open(bytes, soundError)) {
        playback->sound.reset();
    }
    if (!playback->pictures && !playback->sound) {
        reportFault(file.path, "video not played", error);
        return false;
    }
    if (!playback->sound && soundError != "has no sound track") {
        reportFault(file.path, "video plays silent", soundError);
    }
    // Without a device the sound is still read, so the video keeps its length.
    if (playback->sound) {
        playback->output.open(playback->sound->sampleRate(), SoundReader::channels);
    }
    playback_ = std::move(playback);
    return true;
}

void VideoGraph::run() {
    if (playback_) {
        playback_->running = true;
    }
}

VideoEvent VideoGraph::getEvent(int timeoutMilliseconds) {
    if (!playback_ || !playback_->running) {
        return VideoEvent::None;
    }
    Playback& p = *playback_;
    if (p.outcome != VideoEvent::None) {
        return p.outcome;
    }
    std::int64_t now = performanceCounter();
    if (!p.started) {
        p.begin(now);
    }
    const std::int64_t deadline =
        now + std::int64_t(std::max(0, timeoutMilliseconds)) * p.frequency / 1000;
    for (;;) {
        pumpPlatformEvents();
        const double seconds = p.secondsAt(now);
        const bool soundMoved = p.feedSound(seconds, soundLeadSeconds);
        const bool picturesMoved = p.showDuePictures(seconds);
        if (soundMoved || picturesMoved) {
            p.lastProgress = now;
        }
        if (p.finished(seconds)) {
            return p.outcome = VideoEvent::Complete;
        }
        if (p.secondsAt(now) - p.secondsAt(p.lastProgress) > stallSeconds) {
            char when[32];
            std::snprintf(when, sizeof when, "%.1f s", seconds);
            reportFault(p.path, std::string("video stopped playing after ") + when,
                        "going on without it");
            return p.outcome = VideoEvent::Stalled;
        }
        if (now >= deadline) {
            return VideoEvent::None;
        }
        p.rest(now, deadline);
        now = performanceCounter();
    }
}

void VideoGraph::stopWhenReady() {
    playback_.reset();
}
