#include "scenario.h"

#include <gtest/gtest.h>

#include <cmath>

ProcessResult runScript(const GameFolder& folder, const std::string& script,
                        const std::vector<std::string>& args) {
    return startScript(folder, script, args)->finish();
}

std::unique_ptr<ChildProgram> startScript(const GameFolder& folder, const std::string& script,
                                          const std::vector<std::string>& args) {
    folder.write("script.txt", script);
    std::vector<std::string> all = {"script.txt", "--data", folder.path()};
    all.insert(all.end(), args.begin(), args.end());
    return startRunner(all, folder.path());
}

RgbaImage readShot(const GameFolder& folder, const std::string& name) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(readScreenshotPng(folder.read(name), image, error)) << name << ": " << error;
    return image;
}

Vec3 vec3(const JsonValue& array) {
    return {array[0].number, array[1].number, array[2].number};
}

double length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 forwardOf(const JsonValue& q) {
    const double x = q[0].number, y = q[1].number, z = q[2].number, w = q[3].number;
    return {-2 * (x * z + y * w), -2 * (y * z - x * w), -(1 - 2 * (x * x + y * y))};
}

std::vector<const JsonValue*> entitiesOfType(const JsonValue& dump, int type) {
    std::vector<const JsonValue*> found;
    for (const JsonValue& entity : dump["entities"].items) {
        if (entity["type"].number == type) {
            found.push_back(&entity);
        }
    }
    return found;
}

const JsonValue* entityWithId(const JsonValue& dump, int id) {
    for (const JsonValue& entity : dump["entities"].items) {
        if (entity["id"].number == id) {
            return &entity;
        }
    }
    return nullptr;
}
