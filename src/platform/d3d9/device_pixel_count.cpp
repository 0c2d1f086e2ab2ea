#include "platform/d3d9/device_pixel_count.h"

#include "platform/d3d9/device_state.h"

void PixelCounter::begin() {
    counting_ = true;
    used_ = 0;
}

void PixelCounter::startDraw(Kind kind) {
    if (used_ == queries_.size()) {
        GLuint query = 0;
        glGenQueries(1, &query);
        queries_.push_back(query);
        kinds_.push_back(kind);
    }
    kinds_[used_] = kind;
    glBeginQuery(GL_SAMPLES_PASSED, queries_[used_]);
}

void PixelCounter::endDraw() {
    glEndQuery(GL_SAMPLES_PASSED);
    ++used_;
}

PixelCounts PixelCounter::end() {
    PixelCounts counts;
    for (std::size_t i = 0; i < used_; ++i) {
        GLuint64 samples = 0;
        glGetQueryObjectui64v(queries_[i], GL_QUERY_RESULT, &samples);
        switch (kinds_[i]) {
            case Kind::Opaque:
                counts.opaque += samples;
                break;
            case Kind::Blended:
                counts.blended += samples;
                break;
            case Kind::Unseen:
                counts.unseen += samples;
                break;
        }
    }
    counting_ = false;
    used_ = 0;
    return counts;
}

void PixelCounter::release() {
    if (!queries_.empty()) {
        glDeleteQueries(GLsizei(queries_.size()), queries_.data());
    }
    queries_.clear();
    kinds_.clear();
    counting_ = false;
    used_ = 0;
}

void Device::beginPixelCount() {
    if (isLive()) {
        state_->pixelCounter.begin();
    }
}

PixelCounts Device::endPixelCount() {
    if (!isLive() || !state_->pixelCounter.counting()) {
        return {};
    }
    return state_->pixelCounter.end();
}
