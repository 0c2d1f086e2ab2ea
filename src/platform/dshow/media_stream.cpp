#include "platform/dshow/media_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr int ioBufferSize = 1 << 15;

// FFmpeg's own messages would fill the terminal for one damaged file; the
// player names the fault itself, in one line.
void quietenLibraries() {
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
}

}  // namespace

struct MediaStream::Input {
    MediaBytes bytes;
    std::size_t position = 0;
    AVIOContext* io = nullptr;

    ~Input() {
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    static int read(void* opaque, std::uint8_t* out, int size) {
        auto* in = static_cast<Input*>(opaque);
        const std::size_t left = in->bytes->size() - in->position;
        if (left == 0 || size <= 0) {
            return AVERROR_EOF;
        }
        const std::size_t count = std::min(left, static_cast<std::size_t>(size));
        std::memcpy(out, in->bytes->data() + in->position, count);
        in->position += count;
        return static_cast<int>(count);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* in = static_cast<Input*>(opaque);
        const auto size = static_cast<std::int64_t>(in->bytes->size());
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                break;
            case SEEK_CUR:
                offset += static_cast<std::int64_t>(in->position);
                break;
            case SEEK_END:
                offset += size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        if (offset < 0 || offset > size) {
            return AVERROR(EINVAL);
        }
        in->position = static_cast<std::size_t>(offset);
        return offset;
    }
};

MediaStream::MediaStream() = default;

MediaStream::~MediaStream() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&decoder_);
    avformat_close_input(&format_);
}

bool MediaStream::open(MediaBytes bytes, StreamKind kind, std::string& error) {
    quietenLibraries();
    const char* what = kind == StreamKind::Picture ? "picture" : "sound track";
    input_ = std::make_unique<Input>();
    input_->bytes = std::move(bytes);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(ioBufferSize));
    input_->io = buffer != nullptr ? avio_alloc_context(buffer, ioBufferSize, 0, input_.get(),
                                                        &Input::read, nullptr, &Input::seek)
                                   : nullptr;
    format_ = input_->io != nullptr ? avformat_alloc_context() : nullptr;
    if (format_ == nullptr) {
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    format_->pb = input_->io;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only the one container: guessing at others would let any file open files of its own.
    if (avformat_open_input(&format_, nullptr, av_find_input_format("avi"), nullptr) < 0) {
        error = "not an AVI file";
        return false;
    }
    const AVMediaType type = kind == StreamKind::Picture ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    streamIndex_ = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
    if (streamIndex_ < 0) {
        error = std::string("has no ") + what;
        return false;
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (static_cast<int>(i) != streamIndex_) {
            format_->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    const AVStream* stream = format_->streams[streamIndex_];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        error = std::string("no decoder for its ") + what + " (" +
                avcodec_get_name(stream->codecpar->codec_id) + ")";
        return false;
    }
    decoder_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (decoder_ == nullptr || packet_ == nullptr || frame_ == nullptr ||
        avcodec_parameters_to_context(decoder_, stream->codecpar) < 0) {
        error = "out of memory";
        return false;
    }
    decoder_->thread_count = 1;
    decoder_->max_pixels = std::int64_t(maxPictureSide) * maxPictureSide;
    decoder_->pkt_timebase = stream->time_base;
    if (avcodec_open2(decoder_, codec, nullptr) < 0) {
        error = std::string("cannot decode its ") + what;
        return false;
    }
    return true;
}

ReadResult MediaStream::next(int packetBudget) {
    for (;;) {
        const int received = avcodec_receive_frame(decoder_, frame_);
        if (received == 0) {
            return ReadResult::Frame;
        }
        if (received == AVERROR_EOF || drained_) {
            return ReadResult::End;
        }
        // A frame that failed to decode is passed over; the next packet follows.
        if (packetBudget-- <= 0) {
            return ReadResult::Later;
        }
        if (av_read_frame(format_, packet_) < 0) {
            avcodec_send_packet(decoder_, nullptr);
            drained_ = true;
            continue;
        }
        if (packet_->stream_index == streamIndex_) {
            avcodec_send_packet(decoder_, packet_);
        }
        av_packet_unref(packet_);
    }
}

double MediaStream::frameSeconds() const {
    const std::int64_t at = frame_->best_effort_timestamp;
    const double seconds = at == AV_NOPTS_VALUE
                               ? std::numeric_limits<double>::quiet_NaN()
                               : double(at) * av_q2d(format_->streams[streamIndex_]->time_base);
    return std::isfinite(seconds) ? seconds : std::numeric_limits<double>::quiet_NaN();
}

double MediaStream::pictureSeconds() const {
    constexpr double fallback = 1.0 / 25.0;
    AVStream* stream = format_->streams[streamIndex_];
    // The guess needs the rate that only a look through the packets finds, which
    // the player never takes; the container's own average, from its header, is
    // there from the start.
    AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) {
        rate = stream->avg_frame_rate;
    }
    if (rate.num <= 0 || rate.den <= 0) {
        return fallback;
    }
    const double seconds = double(rate.den) / double(rate.num);
    return std::isfinite(seconds) && seconds > 0.0 ? std::min(seconds, 10.0) : fallback;
}
