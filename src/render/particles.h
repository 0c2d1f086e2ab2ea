#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "math/vector3.h"

class Device;
class IndexBuffer;
class Texture;
class VertexBuffer;

// The kinds of puff the world asks for; each is a small recipe of particles.
enum class Burst {
    MuzzleFlash,  // a cannon's or shotgun's flash, along the shot
    GunSmoke,     // the smoke a cannon leaves, drifting along the shot and up
    BallTrail,    // a wisp behind a flying ball, so that it can be followed
    PelletGlow,   // a hot spark on a shotgun pellet, bright at any height
    Fire,         // a tongue of flame rising from a flame or a burning ball
    Splash,       // droplets thrown up and a ring where a shot falls into the sea
    Splinters,    // a flash and wood flying where a shot strikes
    FireBurst,    // a flame striking something
    Wake,         // foam spreading on the water behind a ship
    Foundering,   // foam boiling up over a ship going down
};

// Short-lived billboards over the world, from a fixed pool: a burst that
// finds the pool full takes the places of the oldest particles. Drawing only:
// it draws on its own random numbers and nothing it does reaches the game.
class ParticleSystem {
  public:
    static constexpr int capacity = 1536;

    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Direction is the way the burst throws its particles (the shot's flight,
    // a ship's wake); its length does not matter, and zero throws them at random.
    // A share below 1 throws that share of the burst's particles, on average.
    void emit(Burst burst, const Vector3& at, const Vector3& direction, float share = 1.0f);
    void update(float dt);
    // Over what is drawn, with the device's view and projection; the device's
    // states are put back afterwards.
    void draw(Device& device);

    int liveCount() const;
    // The live particles' positions, for tests: calls visit(position, burst).
    template <class Visit>
    void forEachLive(Visit visit) const {
        for (const Particle& p : particles_) {
            if (p.age < p.life) {
                visit(p.position, burstOf(p));
            }
        }
    }

  private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float life = 0.0f;      // dead once age reaches it
        std::uint8_t part = 0;  // its recipe
    };

    static Burst burstOf(const Particle& p);

    float random(float low, float high);
    // Writes the quads of the glowing or the other particles from the quad
    // first on; returns how many.
    int writeQuads(void* vertices, int first, bool glowing, const Vector3& right,
                   const Vector3& up) const;
    bool createResources(Device& device);

    std::array<Particle, capacity> particles_{};
    int next_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;
    std::unique_ptr<VertexBuffer> vertices_;
    std::unique_ptr<IndexBuffer> indices_;
    std::unique_ptr<Texture> puff_;
    bool resourcesTried_ = false;
};
