#include "platform/dshow/picture_reader.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {

// Wider than the widest block the converter writes at once.
constexpr std::size_t rowAlignment = 64;

}  // namespace

PictureReader::~PictureReader() {
    sws_freeContext(converter_);
}

bool PictureReader::open(MediaBytes bytes, std::string& error) {
    return stream_.open(std::move(bytes), StreamKind::Picture, error);
}

ReadResult PictureReader::next(VideoPicture& out, int packetBudget) {
    const ReadResult result = stream_.next(packetBudget);
    if (result != ReadResult::Frame) {
        return result;
    }
    if (!convert(out)) {
        return ReadResult::Later;
    }
    const double seconds = stream_.frameSeconds();
    out.seconds = std::isnan(seconds) ? (any_ ? lastSeconds_ + pictureSeconds() : 0.0) : seconds;
    lastSeconds_ = out.seconds;
    any_ = true;
    return ReadResult::Frame;
}

bool PictureReader::convert(VideoPicture& out) {
    const AVFrame* frame = stream_.frame();
    const int width = frame->width;
    const int height = frame->height;
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide) {
        return false;
    }
    converter_ = sws_getCachedContext(converter_, width, height,
                                      static_cast<AVPixelFormat>(frame->format), width, height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (converter_ == nullptr) {
        return false;
    }
    // The converter writes whole blocks of pixels, past the end of a row whose
    // width is not a multiple of its block: it gets rows with room for that.
    const std::size_t row = std::size_t(width) * 4;
    const std::size_t stride = (row + rowAlignment - 1) / rowAlignment * rowAlignment;
    scaled_.resize(stride * std::size_t(height));
    std::uint8_t* planes[1] = {scaled_.data()};
    const int strides[1] = {static_cast<int>(stride)};
    if (sws_scale(converter_, frame->data, frame->linesize, 0, height, planes, strides) != height) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(row * std::size_t(height));
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
        std::memcpy(out.rgba.data() + y * row, scaled_.data() + y * stride, row);
    }
    return true;
}
