#include "game/world_effects.h"

#include "render/particles.h"

namespace {

// Foam a ship leaves per unit it sails.
constexpr float wakePerUnit = 0.2f;
// Slower than this a ship leaves no foam.
constexpr float wakeSpeed = 4.0f;

}  // namespace

WorldEffects::WorldEffects() : particles_(std::make_unique<ParticleSystem>()) {}

WorldEffects::~WorldEffects() = default;

void WorldEffects::shotFired(ShotLook look, const Vector3& muzzle, const Vector3& direction) {
    if (look == ShotLook::Flame) {
        return;
    }
    particles_->emit(Burst::MuzzleFlash, muzzle, direction);
    particles_->emit(Burst::GunSmoke, muzzle, direction, look == ShotLook::Pellet ? 0.6f : 1.0f);
}

void WorldEffects::shotFlying(ShotLook look, const Vector3& at, const Vector3& velocity) {
    switch (look) {
        case ShotLook::Ball:
            particles_->emit(Burst::BallTrail, at, velocity, 0.5f);
            break;
        case ShotLook::FireBall:
            particles_->emit(Burst::Fire, at, velocity);
            particles_->emit(Burst::BallTrail, at, velocity, 0.5f);
            break;
        case ShotLook::Pellet:
            particles_->emit(Burst::PelletGlow, at, velocity);
            break;
        case ShotLook::Flame:
            particles_->emit(Burst::Fire, at, velocity, 0.6f);
            break;
    }
}

void WorldEffects::shotFell(ShotLook look, const Vector3& at) {
    if (look == ShotLook::Flame) {
        return;
    }
    particles_->emit(Burst::Splash, {at.x, 0.5f, at.z}, Vector3::ZERO,
                     look == ShotLook::Pellet ? 0.4f : 1.0f);
}

void WorldEffects::shotStruck(ShotLook look, const Vector3& at) {
    if (look == ShotLook::Flame || look == ShotLook::FireBall) {
        particles_->emit(Burst::FireBurst, at, Vector3::ZERO);
    }
    if (look != ShotLook::Flame) {
        particles_->emit(Burst::Splinters, at, Vector3::ZERO,
                         look == ShotLook::Pellet ? 0.5f : 1.0f);
    }
}

void WorldEffects::shipSailing(const Vector3& stern, const Vector3& velocity, float dt) {
    const float speed = velocity.length();
    if (speed < wakeSpeed) {
        return;
    }
    particles_->emit(Burst::Wake, {stern.x, 0.4f, stern.z}, velocity * -1.0f,
                     speed * dt * wakePerUnit);
}

void WorldEffects::shipFoundering(const Vector3& at) {
    particles_->emit(Burst::Foundering, {at.x, 0.4f, at.z}, Vector3::ZERO, 0.3f);
}

void WorldEffects::update(float dt) {
    particles_->update(dt);
}

void WorldEffects::draw(Device& device) {
    particles_->draw(device);
}
