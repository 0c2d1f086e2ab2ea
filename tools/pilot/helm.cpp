#include "helm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "entities/player.h"
#include "formats/input_codes.h"

const HelmKeys helmKeysOf[2] = {
    {'W', 'A', 'D', 'T', 'Y', 'U', 'G'},
    {key::Up, key::Left, key::Right, key::Numpad1, key::Numpad2, key::Numpad3, key::Numpad0},
};

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Heading error to turn rate per frame, and the fastest turn asked for.
constexpr float turnGain = 0.06f;
constexpr float fastestTurn = 0.1f;
// The rudder a ship holds at most; the game stops adding at 0.5.
constexpr float widestRudder = 0.45f;
constexpr float rudderSlack = 0.003f;

}  // namespace

float wrapAngle(float a) {
    while (a > pi) {
        a -= 2 * pi;
    }
    while (a <= -pi) {
        a += 2 * pi;
    }
    return a;
}

float headingOf(const Player& ship) {
    const Vector3 f = ship.getOrientation().forward();
    return std::atan2(-f.x, -f.z);
}

float headingTowards(SeaPoint from, SeaPoint to) {
    return std::atan2(-(to.x - from.x), -(to.z - from.z));
}

std::vector<int> helmKeys(Player& ship, int which, const HelmOrder& order) {
    const HelmKeys& k = helmKeysOf[which];
    std::vector<int> keys;
    const SeaPoint at{ship.getPosition().x, ship.getPosition().z};
    const float error = wrapAngle(headingTowards(at, order.steerTo) - headingOf(ship));
    // A turn of yaw radians a frame takes a rudder of -yaw over the speed's
    // share of the top speed times the turn rate.
    const float speedShare = std::max(0.3f, ship.getVelocity().length() / ship.getMaxSpeed());
    const float yaw = std::clamp(error * turnGain, -fastestTurn, fastestTurn);
    const float rudder =
        std::clamp(-yaw / (speedShare * ship.getTurnRate()), -widestRudder, widestRudder);
    if (ship.getRudder() < rudder - rudderSlack) {
        keys.push_back(k.left);
    } else if (ship.getRudder() > rudder + rudderSlack) {
        keys.push_back(k.right);
    }
    if (!order.hold) {
        keys.push_back(k.thrust);
    }
    if (order.boost) {
        keys.push_back(k.boost);
    }
    if (order.starboard) {
        keys.push_back(k.starboard);
    }
    if (order.port) {
        keys.push_back(k.port);
    }
    if (order.special) {
        keys.push_back(k.special);
    }
    return keys;
}
