#pragma once

#include <cstdint>
#include <string>

#include "entities/obstacle.h"

// A wall that opens when its lock count reaches 0, or for a player with a key.
class Gate : public StaticEntity {
  public:
    explicit Gate(GameWorld* world);

    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity* other) override;

    void unlockOne();
    // Bars the way: locks left, and a box of some size (not the open look's).
    bool isClosed() const { return lockCount > 0 && boxMin != boxMax; }
    std::int16_t getLockCount() const { return lockCount; }
    void setLockCount(std::int16_t value) { lockCount = value; }
    bool getNeedsKey() const { return needsKey; }
    void setNeedsKey(bool value) { needsKey = value; }
    bool getRamProof() const { return ramProof; }
    void setRamProof(bool value) { ramProof = value; }

  private:
    std::int16_t lockCount = 1;
    bool needsKey = false;
    bool ramProof = false;
};

// The exit of a stage: shuts the linked gate behind the players and loads the
// next stage.
class Transition : public Obstacle {
  public:
    explicit Transition(GameWorld* world);

    void reset() override;
    void collide(StaticEntity* other) override;

    void setNextStage(const std::string& value) { nextStage = value; }
    const std::string& getNextStage() const { return nextStage; }

  private:
    std::string nextStage;
};
