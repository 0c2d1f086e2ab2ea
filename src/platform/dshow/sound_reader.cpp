#include "platform/dshow/sound_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int lowestRate = 8000;
constexpr int highestRate = 192000;

bool playableRate(int rate) {
    return rate >= lowestRate && rate <= highestRate;
}

}  // namespace

SoundReader::~SoundReader() {
    swr_free(&converter_);
}

bool SoundReader::open(MediaBytes bytes, std::string& error) {
    if (!stream_.open(std::move(bytes), StreamKind::Sound, error)) {
        return false;
    }
    rate_ = stream_.decoder()->sample_rate;
    if (!playableRate(rate_)) {
        error = "its sound track has a rate of " + std::to_string(rate_) + " a second";
        return false;
    }
    return true;
}

// Made anew whenever the decoded sound changes form, which a damaged file may do.
bool SoundReader::convertFrom(const AVFrame& frame) {
    const int channelCount = frame.ch_layout.nb_channels;
    if (converter_ != nullptr && frame.format == inputFormat_ && frame.sample_rate == inputRate_ &&
        channelCount == inputChannels_) {
        return true;
    }
    swr_free(&converter_);
    if (!playableRate(frame.sample_rate) || channelCount <= 0) {
        return false;
    }
    AVChannelLayout input{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_copy(&input, &frame.ch_layout) < 0) {
        av_channel_layout_default(&input, channelCount);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const bool made = swr_alloc_set_opts2(&converter_, &stereo, AV_SAMPLE_FMT_S16, rate_, &input,
                                          static_cast<AVSampleFormat>(frame.format),
                                          frame.sample_rate, 0, nullptr) >= 0 &&
                      swr_init(converter_) >= 0;
    av_channel_layout_uninit(&input);
    if (!made) {
        swr_free(&converter_);
        return false;
    }
    inputFormat_ = frame.format;
    inputRate_ = frame.sample_rate;
    inputChannels_ = channelCount;
    return true;
}

ReadResult SoundReader::next(std::vector<std::int16_t>& samples, int packetBudget) {
    const ReadResult result = stream_.next(packetBudget);
    if (result == ReadResult::Later) {
        return result;
    }
    const AVFrame* frame = result == ReadResult::Frame ? stream_.frame() : nullptr;
    if (frame == nullptr) {
        // What the converter still holds of a changed rate comes out at the end.
        if (flushed_ || converter_ == nullptr) {
            return ReadResult::End;
        }
        flushed_ = true;
    } else if (!convertFrom(*frame)) {
        return ReadResult::Later;
    }
    const int inputCount = frame != nullptr ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(converter_, inputCount);
    if (room <= 0) {
        return frame != nullptr ? ReadResult::Later : ReadResult::End;
    }
    samples.resize(std::size_t(room) * channels);
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
    const int made = swr_convert(
        converter_, &out, room,
        frame != nullptr ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
        inputCount);
    if (made <= 0) {
        return frame != nullptr ? ReadResult::Later : ReadResult::End;
    }
    samples.resize(std::size_t(made) * channels);
    return ReadResult::Frame;
}
