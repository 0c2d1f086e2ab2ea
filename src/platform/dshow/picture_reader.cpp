#include "platform/dshow/picture_reader.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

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
    out.width = width;
    out.height = height;
    out.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    std::uint8_t* planes[1] = {out.rgba.data()};
    const int strides[1] = {width * 4};
    return sws_scale(converter_, frame->data, frame->linesize, 0, height, planes, strides) ==
           height;
}
