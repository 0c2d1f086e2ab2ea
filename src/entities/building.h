#pragma once

#include <memory>
#include <vector>

#include "entities/state_machine.h"
#include "entities/static_entity.h"
#include "entities/weapon_mount.h"

// A tower: turns its first gun toward a player within range and fires. The
// boss buildings derive from it.
class Building : public StaticEntity {
  public:
    using Machine = StateMachine<Building>;
    using State = Machine::State;

    explicit Building(GameWorld* world);
    ~Building() override;

    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity*) override {}

    void setRange(float r);
    float getRangeSq() const { return rangeSq; }
    float getHealth() const { return health; }
    void setHealth(float h);
    int getLastAttackerId() const { return lastAttackerId; }
    void setLastAttackerId(int value) { lastAttackerId = value; }
    int getTargetId() const { return targetId; }
    void addMount(const Vector3& offset, const Quaternion& rotation,
                  std::unique_ptr<Weapon> weapon);
    std::size_t mountCount() const { return mounts.size(); }
    WeaponMount* mount(std::size_t index) const {
        return index < mounts.size() ? mounts[index].get() : nullptr;
    }
    const char* stateName() const { return machine.currentName(); }

    // The mount a tower turns and fires, and the Fortress aims.
    static constexpr std::size_t mainGun = 0;

  protected:
    // The target while it is in range; otherwise null, with lostState entered.
    StaticEntity* keepTargetOr(const State& lostState);
    // Turns the mount from where it points to the target, in one step, and
    // fires it.
    void aimAndFire(std::size_t index, const StaticEntity& target);
    void fireMount(std::size_t index);
    void bossSearch(const State& attack);

    Machine machine{*this};
    int targetId = 0;
    float rangeSq = 0.0f;
    float health = 0.0f;
    int lastAttackerId = 0;
    std::vector<std::unique_ptr<WeaponMount>> mounts;

  private:
    void towerSearch(float dt);
    void towerAttack(float dt);

    static const State towerSearchState;
    static const State towerAttackState;
};

template <auto Handler>
constexpr auto asBuildingHandler() {
    return static_cast<void (Building::*)(float)>(Handler);
}
