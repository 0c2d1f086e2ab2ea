#pragma once

#include <string>

#include "math/quaternion.h"
#include "math/vector3.h"

class Device;
class GameWorld;

struct EntityBounds {
    Vector3 boxMin;
    Vector3 boxMax;
    float radius = 0.0f;
};

// Root of everything in the world. Entities are pooled by the game world and
// never freed during a game; they refer to one another by id only.
class StaticEntity {
  public:
    explicit StaticEntity(GameWorld* world);
    virtual ~StaticEntity() = default;
    StaticEntity(const StaticEntity&) = delete;
    StaticEntity& operator=(const StaticEntity&) = delete;

    virtual void reset();
    virtual void update(float dt) = 0;
    virtual void collide(StaticEntity* other) = 0;

    int getType() const { return type; }
    int getId() const { return id; }
    void setId(int value) { id = value; }
    int getLinkedId() const { return linkedId; }
    void setLinkedId(int value) { linkedId = value; }
    bool isInactive() const { return inactive; }
    void activate() { inactive = false; }
    void deactivate();
    bool isPersistent() const { return persistent; }
    void setPersistent(bool value) { persistent = value; }
    Vector3& getPosition() { return position; }
    const Vector3& getPosition() const { return position; }
    void setPosition(const Vector3& value) { position = value; }
    Quaternion& getOrientation() { return orientation; }
    const Quaternion& getOrientation() const { return orientation; }
    void setOrientation(const Quaternion& value) { orientation = value; }
    const std::string& getModelName() const { return modelName; }
    void setModelName(const char* name) { modelName = name; }
    void setRadius(float value) { radius = value; }
    void setBox(const Vector3& min, const Vector3& max) {
        boxMin = min;
        boxMax = max;
    }
    EntityBounds getBounds() const { return {boxMin, boxMax, radius}; }
    void draw(Device* device);

  protected:
    GameWorld* world;
    int type = 0;
    Vector3 boxMin;
    Vector3 boxMax;
    float radius = 0.0f;
    int id = 0;
    int linkedId = 0;
    bool inactive = true;
    bool persistent = false;
    Vector3 position;
    Quaternion orientation;
    std::string modelName;
};
