#include "avi_writer.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int ioBufferSize = 1 << 16;
constexpr int jpegScale = 3;  // 2 is the finest, 31 the coarsest

// The muxer writes into memory and goes back to fill in sizes and the index.
struct MemoryOutput {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

int writeBytes(void* opaque, std::uint8_t* data, int size) {
    auto* out = static_cast<MemoryOutput*>(opaque);
    const std::size_t end = out->position + static_cast<std::size_t>(size);
    if (end > out->bytes.size()) {
        out->bytes.resize(end);
    }
    std::copy(data, data + size, out->bytes.begin() + static_cast<std::ptrdiff_t>(out->position));
    out->position = end;
    return size;
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence) {
    auto* out = static_cast<MemoryOutput*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return static_cast<std::int64_t>(out->bytes.size());
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += static_cast<std::int64_t>(out->position);
            break;
        case SEEK_END:
            offset += static_cast<std::int64_t>(out->bytes.size());
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (offset < 0) {
        return AVERROR(EINVAL);
    }
    out->position = static_cast<std::size_t>(offset);
    return offset;
}

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct AviWriter::Encoder {
    int width;
    int height;
    int framesPerSecond;
    SoundTrack sound;
    AviCodecs codecs;
    std::int64_t framesWritten = 0;
    std::int64_t soundFramesWritten = 0;
    MemoryOutput output;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* converter = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    std::string error;

    Encoder(int w, int h, int fps, SoundTrack track, AviCodecs chosen)
        : width(w), height(h), framesPerSecond(fps), sound(std::move(track)), codecs(chosen) {
        av_log_set_level(AV_LOG_QUIET);
        if (start()) {
            return;
        }
        if (error.empty()) {
            error = "cannot set up the encoder";
        }
    }

    ~Encoder() {
        if (format != nullptr && format->pb != nullptr) {
            av_freep(&format->pb->buffer);
            avio_context_free(&format->pb);
        }
        avformat_free_context(format);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(converter);
        av_frame_free(&picture);
        av_packet_free(&packet);
    }

    bool fail(const std::string& what, int code) {
        error = what + ": " + describe(code);
        return false;
    }

    bool hasSound() const { return !sound.samples.empty() && sound.channels > 0; }

    bool start() {
        if (width <= 0 || height <= 0 || framesPerSecond <= 0) {
            error = "no picture size or frame rate";
            return false;
        }
        int code = avformat_alloc_output_context2(&format, nullptr, "avi", nullptr);
        if (code < 0) {
            return fail("no AVI muxer", code);
        }
        // No version strings or dates: the bytes depend on the frames alone.
        format->flags |= AVFMT_FLAG_BITEXACT;
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(ioBufferSize));
        format->pb =
            avio_alloc_context(buffer, ioBufferSize, 1, &output, nullptr, writeBytes, seekBytes);
        if (format->pb == nullptr) {
            av_free(buffer);
            return false;
        }
        if (!openVideo() || (hasSound() && !openAudio())) {
            return false;
        }
        code = avformat_write_header(format, nullptr);
        if (code < 0) {
            return fail("cannot write the header", code);
        }
        converter = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, video->pix_fmt,
                                   SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr,
                                   nullptr);
        picture = av_frame_alloc();
        packet = av_packet_alloc();
        if (converter == nullptr || picture == nullptr || packet == nullptr) {
            return false;
        }
        picture->format = video->pix_fmt;
        picture->width = width;
        picture->height = height;
        code = av_frame_get_buffer(picture, 0);
        return code >= 0 || fail("no picture buffer", code);
    }

    void commonFlags(AVCodecContext* context) const {
        context->flags |= AV_CODEC_FLAG_BITEXACT;
        context->thread_count = 1;
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
    }

    AVStream* addStream(AVCodecContext* context) {
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, context) < 0) {
            return nullptr;
        }
        stream->time_base = context->time_base;
        return stream;
    }

    bool openVideo() {
        const AVCodec* codec = avcodec_find_encoder(
            codecs.bidirectionalPictures ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MJPEG);
        video = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        if (video == nullptr) {
            error = std::string("no ") + (codecs.bidirectionalPictures ? "MPEG-4" : "motion-JPEG") +
                    " encoder";
            return false;
        }
        video->width = width;
        video->height = height;
        video->time_base = AVRational{1, framesPerSecond};
        video->framerate = AVRational{framesPerSecond, 1};
        if (codecs.bidirectionalPictures) {
            video->pix_fmt = AV_PIX_FMT_YUV420P;
            video->max_b_frames = 2;
            video->gop_size = framesPerSecond;
        } else {
            video->pix_fmt = AV_PIX_FMT_YUVJ420P;
        }
        video->flags |= AV_CODEC_FLAG_QSCALE;
        video->global_quality = FF_QP2LAMBDA * jpegScale;
        // The plain C transform, so no processor's own code changes a coefficient.
        video->dct_algo = FF_DCT_INT;
        commonFlags(video);
        const int code = avcodec_open2(video, codec, nullptr);
        if (code < 0) {
            return fail("cannot open the picture encoder", code);
        }
        videoStream = addStream(video);
        return videoStream != nullptr;
    }

    bool openAudio() {
        const AVCodec* codec =
            avcodec_find_encoder(codecs.layerTwoSound ? AV_CODEC_ID_MP2 : AV_CODEC_ID_PCM_S16LE);
        audio = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        if (audio == nullptr) {
            error = std::string("no ") + (codecs.layerTwoSound ? "MPEG audio" : "PCM") + " encoder";
            return false;
        }
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = sound.sampleRate;
        if (codecs.layerTwoSound) {
            audio->bit_rate = 192000;
        }
        av_channel_layout_default(&audio->ch_layout, sound.channels);
        audio->time_base = AVRational{1, sound.sampleRate};
        commonFlags(audio);
        const int code = avcodec_open2(audio, codec, nullptr);
        if (code < 0) {
            return fail("cannot open the sound encoder", code);
        }
        audioStream = addStream(audio);
        return audioStream != nullptr;
    }

    bool drain(AVCodecContext* context, AVStream* stream) {
        for (;;) {
            const int code = avcodec_receive_packet(context, packet);
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
                return true;
            }
            if (code < 0) {
                return fail("cannot encode", code);
            }
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) {
                return fail("cannot write a packet", written);
            }
        }
    }

    bool encode(AVCodecContext* context, AVStream* stream, const AVFrame* frame) {
        const int code = avcodec_send_frame(context, frame);
        return (code >= 0 || fail("cannot encode", code)) && drain(context, stream);
    }

    std::int64_t soundFrameCount() const {
        return static_cast<std::int64_t>(sound.samples.size()) / sound.channels;
    }

    // Sound frames up to `end`, in chunks no longer than one picture's time. An
    // encoder of fixed frames gets whole ones, the last filled out with silence.
    bool writeSoundUntil(std::int64_t end) {
        if (!hasSound()) {
            return true;
        }
        const bool last = end >= soundFrameCount();
        end = std::min(end, soundFrameCount());
        const bool fixed = audio->frame_size > 0 &&
                           (audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) == 0;
        const std::int64_t chunk =
            fixed ? audio->frame_size : std::max(1, sound.sampleRate / framesPerSecond);
        while (soundFramesWritten < end && (!fixed || last || end - soundFramesWritten >= chunk)) {
            const std::int64_t held = std::min(chunk, end - soundFramesWritten);
            const auto count = static_cast<int>(fixed ? chunk : held);
            AVFrame* frame = av_frame_alloc();
            if (frame == nullptr) {
                return false;
            }
            frame->format = AV_SAMPLE_FMT_S16;
            frame->sample_rate = sound.sampleRate;
            frame->nb_samples = count;
            frame->pts = soundFramesWritten;
            bool ok = av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout) >= 0 &&
                      av_frame_get_buffer(frame, 0) >= 0;
            if (ok) {
                const std::size_t frameBytes = std::size_t(sound.channels) * sizeof(std::int16_t);
                std::memset(frame->data[0], 0, std::size_t(count) * frameBytes);
                std::memcpy(frame->data[0],
                            sound.samples.data() + soundFramesWritten * sound.channels,
                            std::size_t(held) * frameBytes);
                ok = encode(audio, audioStream, frame);
            }
            av_frame_free(&frame);
            if (!ok) {
                return false;
            }
            soundFramesWritten += held;
        }
        return true;
    }

    bool addFrame(const std::uint8_t* rgba) {
        if (!error.empty()) {
            return false;
        }
        const int code = av_frame_make_writable(picture);
        if (code < 0) {
            return fail("no picture buffer", code);
        }
        const std::uint8_t* planes[1] = {rgba};
        const int strides[1] = {width * 4};
        sws_scale(converter, planes, strides, 0, height, picture->data, picture->linesize);
        picture->pts = framesWritten;
        picture->quality = video->global_quality;
        if (!encode(video, videoStream, picture)) {
            return false;
        }
        ++framesWritten;
        return writeSoundUntil(framesWritten * sound.sampleRate / framesPerSecond);
    }

    bool finish(std::vector<std::uint8_t>& out) {
        if (!error.empty() || !writeSoundUntil(soundFrameCount()) ||
            !encode(video, videoStream, nullptr) ||
            (audio != nullptr && !encode(audio, audioStream, nullptr))) {
            return false;
        }
        const int code = av_write_trailer(format);
        if (code < 0) {
            return fail("cannot write the index", code);
        }
        avio_flush(format->pb);
        out = std::move(output.bytes);
        return true;
    }
};

AviWriter::AviWriter(int width, int height, int framesPerSecond, SoundTrack sound, AviCodecs codecs)
    : encoder_(
          std::make_unique<Encoder>(width, height, framesPerSecond, std::move(sound), codecs)) {}

AviWriter::~AviWriter() = default;

bool AviWriter::addFrame(const std::uint8_t* rgba) {
    return encoder_->addFrame(rgba);
}

bool AviWriter::finish(std::vector<std::uint8_t>& out) {
    return encoder_->finish(out);
}

const std::string& AviWriter::error() const {
    return encoder_->error;
}
