#include "render/particles.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "platform/d3d9/device.h"

namespace {

struct Range {
    float low;
    float high;
};

// One part of a burst: a burst may throw several kinds of particle at once.
struct Part {
    Burst burst;
    int count;
    bool glows;             // added to what lies behind, not laid over it
    bool flat;              // lies on the water instead of facing the eye
    bool sinks;             // gone once it falls under the surface
    Range along;            // speed along the burst's direction
    float scatter;          // largest random speed in any direction
    Range rise;             // upward speed
    float gravity;          // units a second squared, down
    float keep;             // share of its speed a particle keeps each second
    Range life;             // seconds
    Range size;             // half the quad's side at birth and at death
    std::uint32_t colour0;  // ARGB at birth and at death
    std::uint32_t colour1;
};

// clang-format off
constexpr Part parts[] = {
    // burst             n  glows  flat   sinks  along     scat rise      grav keep   life           size          colours
    {Burst::MuzzleFlash, 2, true,  false, false, {15, 40}, 4,   {0, 2},   0,   0.05f, {0.09f, 0.13f}, {6, 12},     0xFFFFEC9C, 0x00FF5A08},
    {Burst::GunSmoke,    6, false, false, false, {12, 40}, 7,   {4, 12},  -3,  0.25f, {1.2f, 2.0f},   {5, 20},     0xD0F2F2EE, 0x00C0C0BC},
    {Burst::BallTrail,   1, false, false, false, {0, 0},   1.5f,{1, 3},   0,   0.5f,  {0.25f, 0.35f}, {1.6f, 3.5f}, 0x90F0F0EC, 0x00D0D0CC},
    {Burst::PelletGlow,  1, true,  false, false, {0, 0},   0,   {0, 0},   0,   1,     {0.1f, 0.12f},  {3.2f, 1.2f}, 0xFFFFF4C8, 0x00FF9030},
    {Burst::Fire,        1, true,  false, false, {0, 6},   5,   {8, 20},  -6,  0.4f,  {0.22f, 0.34f}, {3.5f, 8},   0xF0FFD050, 0x00E02000},
    // droplets, a spout and a ring on the water
    {Burst::Splash,     14, false, false, true,  {0, 0},   16,  {35, 60}, 120, 0.8f,  {0.5f, 0.9f},   {2.6f, 4},   0xFFF8FCFF, 0x80D8E8F4},
    {Burst::Splash,      1, false, false, false, {0, 0},   0,   {12, 16}, 0,   0.2f,  {0.5f, 0.6f},   {4, 10},     0xE0FFFFFF, 0x00F0F8FF},
    {Burst::Splash,      1, false, true,  false, {0, 0},   0,   {0, 0},   0,   1,     {0.7f, 0.8f},   {5, 22},     0xE0FFFFFF, 0x00FFFFFF},
    // a flash, wood and a little smoke
    {Burst::Splinters,   1, true,  false, false, {0, 0},   0,   {0, 0},   0,   1,     {0.12f, 0.16f}, {9, 16},     0xFFFFE0A0, 0x00FF6010},
    {Burst::Splinters,  10, false, false, true,  {-10, 10},34,  {16, 40}, 100, 0.7f,  {0.6f, 1.0f},   {1.8f, 1.8f}, 0xFF5A3A1E, 0xC05A3A1E},
    {Burst::Splinters,   2, false, false, false, {0, 0},   5,   {5, 10},  -2,  0.3f,  {0.8f, 1.2f},   {5, 14},     0xA0404040, 0x00606060},
    {Burst::FireBurst,   6, true,  false, false, {0, 0},   16,  {10, 25}, -6,  0.4f,  {0.25f, 0.45f}, {4, 9},      0xF0FFD050, 0x00E02000},
    {Burst::Wake,        1, false, true,  false, {0, 0},   4,   {0, 0},   0,   0.5f,  {1.3f, 1.9f},   {3.5f, 12},  0x90FFFFFF, 0x00FFFFFF},
    {Burst::Foundering,  1, false, true,  false, {0, 0},   30,  {0, 0},   0,   0.3f,  {1.2f, 1.8f},   {4, 12},     0x90FFFFFF, 0x00FFFFFF},
};
// clang-format on

// A world-space vertex as the device takes it: position, colour, texture.
struct ParticleVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
constexpr std::uint32_t particleFormat = fvf::XYZ | fvf::DIFFUSE | fvf::TEX1;
constexpr int puffSize = 32;

std::uint32_t mix(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(from + (to - from) * t + 0.5f) << shift;
    }
    return out;
}

// A soft white disc whose alpha falls off to nothing at its rim.
std::vector<std::uint8_t> puffPicture() {
    std::vector<std::uint8_t> rgba(puffSize * puffSize * 4);
    for (int y = 0; y < puffSize; ++y) {
        for (int x = 0; x < puffSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (puffSize / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (puffSize / 2.0f) - 1.0f;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1.0f - r * r) * (1.0f - r * r);
            std::uint8_t* texel = &rgba[(y * puffSize + x) * 4];
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    }
    return rgba;
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

float ParticleSystem::random(float low, float high) {
    // xorshift32: the game's own generator must not see these draws.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return low + (high - low) * static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::emit(Burst burst, const Vector3& at, const Vector3& direction, float share) {
    Vector3 along = direction;
    if (along.length() > 0.0f) {
        along.normalise();
    }
    for (std::size_t index = 0; index < std::size(parts); ++index) {
        const Part& part = parts[index];
        if (part.burst != burst) {
            continue;
        }
        const int count = static_cast<int>(static_cast<float>(part.count) * share + random(0, 1));
        for (int i = 0; i < count; ++i) {
            Particle& p = particles_[next_];
            next_ = (next_ + 1) % capacity;
            const Vector3 scatter(random(-1, 1), random(-1, 1), random(-1, 1));
            p.position = at;
            p.velocity = along * random(part.along.low, part.along.high) + scatter * part.scatter;
            p.velocity.y += random(part.rise.low, part.rise.high);
            if (part.flat) {
                p.velocity.y = 0.0f;
            }
            p.age = 0.0f;
            p.life = random(part.life.low, part.life.high);
            p.part = static_cast<std::uint8_t>(index);
        }
    }
}

void ParticleSystem::update(float dt) {
    for (Particle& p : particles_) {
        if (!(p.age < p.life)) {
            continue;
        }
        const Part& part = parts[p.part];
        p.age += dt;
        p.velocity.y -= part.gravity * dt;
        p.velocity *= std::pow(part.keep, dt);
        p.position += p.velocity * dt;
        if (part.sinks && p.position.y < 0.0f) {
            p.age = p.life;
        }
    }
}

int ParticleSystem::liveCount() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                          [](const Particle& p) { return p.age < p.life; }));
}

Burst ParticleSystem::burstOf(const Particle& p) {
    return parts[p.part].burst;
}

bool ParticleSystem::createResources(Device& device) {
    if (resourcesTried_) {
        return vertices_ && indices_ && puff_;
    }
    resourcesTried_ = true;
    const std::uint32_t vertexBytes = capacity * 4 * sizeof(ParticleVertex);
    const std::uint32_t indexBytes = capacity * 6 * sizeof(std::uint16_t);
    static_assert(capacity * 4 <= 65536, "16-bit indices");
    if (device.createVertexBuffer(vertexBytes, usageWriteOnly, particleFormat, Pool::Default,
                                  vertices_) != deviceOk ||
        device.createIndexBuffer(indexBytes, usageWriteOnly, IndexFormat::Index16, Pool::Managed,
                                 indices_) != deviceOk) {
        return false;
    }
    void* data = nullptr;
    if (indices_->lock(0, 0, &data) != deviceOk) {
        return false;
    }
    auto* index = static_cast<std::uint16_t*>(data);
    for (int q = 0; q < capacity; ++q) {
        const auto v = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {v,
                                       static_cast<std::uint16_t>(v + 1),
                                       static_cast<std::uint16_t>(v + 2),
                                       static_cast<std::uint16_t>(v + 2),
                                       static_cast<std::uint16_t>(v + 1),
                                       static_cast<std::uint16_t>(v + 3)};
        std::copy(std::begin(quad), std::end(quad), index + q * 6);
    }
    indices_->unlock();
    const std::vector<std::uint8_t> picture = puffPicture();
    return device.createTextureRgba(puffSize, puffSize, picture.data(), puff_) == deviceOk;
}

int ParticleSystem::writeQuads(void* data, int first, bool glowing, const Vector3& right,
                               const Vector3& up) const {
    auto* vertex = static_cast<ParticleVertex*>(data) + first * 4;
    int written = 0;
    for (const Particle& p : particles_) {
        if (!(p.age < p.life)) {
            continue;
        }
        const Part& part = parts[p.part];
        if (part.glows != glowing) {
            continue;
        }
        const float t = p.age / p.life;
        const float size = part.size.low + (part.size.high - part.size.low) * t;
        const std::uint32_t colour = mix(part.colour0, part.colour1, t);
        const Vector3 across = (part.flat ? Vector3::UNIT_X : right) * size;
        const Vector3 over = (part.flat ? Vector3::UNIT_Z : up) * size;
        const Vector3 corners[4] = {p.position - across + over, p.position + across + over,
                                    p.position - across - over, p.position + across - over};
        constexpr float us[4] = {0, 1, 0, 1};
        constexpr float vs[4] = {0, 0, 1, 1};
        for (int c = 0; c < 4; ++c) {
            *vertex++ = {corners[c].x, corners[c].y, corners[c].z, colour, us[c], vs[c]};
        }
        ++written;
    }
    return written;
}

void ParticleSystem::draw(Device& device) {
    if (liveCount() == 0 || !createResources(device)) {
        return;
    }
    float view[16];
    device.getTransform(TransformState::View, view);
    // Row vectors: the eye's right and up in the world are the view's first
    // two columns.
    const Vector3 right(view[0], view[4], view[8]);
    const Vector3 up(view[1], view[5], view[9]);

    void* data = nullptr;
    if (vertices_->lock(0, 0, &data) != deviceOk) {
        return;
    }
    const int blended = writeQuads(data, 0, false, right, up);
    const int glowing = writeQuads(data, blended, true, right, up);
    vertices_->unlock();

    const DrawState saved = device.captureDrawState();
    const std::pair<RenderState, std::uint32_t> states[] = {
        {RenderState::AlphaBlendEnable, 1},
        {RenderState::SrcBlend, blend::SrcAlpha},
        {RenderState::DestBlend, blend::InvSrcAlpha},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::ZWriteEnable, 0},
        {RenderState::CullMode, cull::None},
        {RenderState::Lighting, 0},
        {RenderState::StencilEnable, 0},
        {RenderState::FillMode, fill::Solid},
    };
    for (const auto& [state, value] : states) {
        device.setRenderState(state, value);
    }
    constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.setTransform(TransformState::World, identity);
    device.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::Modulate);
    device.setTexture(0, puff_.get());
    device.setFVF(particleFormat);
    device.setStreamSource(0, vertices_.get(), 0, sizeof(ParticleVertex));
    device.setIndices(indices_.get());
    device.beginScene();
    if (blended > 0) {
        device.drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, blended * 4, 0, blended * 2);
    }
    if (glowing > 0) {
        device.setRenderState(RenderState::DestBlend, blend::One);
        device.drawIndexedPrimitive(PrimitiveType::TriangleList, blended * 4, 0, glowing * 4, 0,
                                    glowing * 2);
    }
    device.endScene();
    device.restoreDrawState(saved);
}
