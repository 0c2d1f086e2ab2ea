#include "x_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int ticksPerSecond = 4800;
constexpr int spinKeys = 8;

class Writer {
  public:
    std::string text;

    void line(int depth, const std::string& s) {
        text.append(static_cast<std::size_t>(depth) * 2, ' ');
        text += s;
        text += '\n';
    }

    static std::string number(float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.6f", std::fabs(v) < 5e-7f ? 0.0f : v);
        return buffer;
    }

    // Elements of an array: "," between them, ";" after the last.
    static const char* separator(std::size_t i, std::size_t count) {
        return i + 1 < count ? "," : ";";
    }

    void frame(const ModelFrame& f, int depth) {
        line(depth, "Frame " + f.name + " {");
        line(depth + 1, "FrameTransformMatrix {");
        std::string m;
        for (std::size_t i = 0; i < 16; ++i) {
            m += number(f.transform[i]) + (i < 15 ? "," : ";;");
        }
        line(depth + 2, m);
        line(depth + 1, "}");
        for (std::size_t i = 0; i < f.meshes.size(); ++i) {
            mesh(f.meshes[i], f.name + "_mesh" + std::to_string(i), depth + 1);
        }
        for (const ModelFrame& child : f.children) {
            frame(child, depth + 1);
        }
        line(depth, "}");
    }

    void vectors(const std::vector<Vec3>& v, int depth) {
        line(depth, std::to_string(v.size()) + ";");
        for (std::size_t i = 0; i < v.size(); ++i) {
            line(depth, number(v[i].x) + ";" + number(v[i].y) + ";" + number(v[i].z) + ";" +
                            separator(i, v.size()));
        }
    }

    void faces(const Mesh& m, int depth) {
        const auto& t = m.triangles;
        line(depth, std::to_string(t.size()) + ";");
        for (std::size_t i = 0; i < t.size(); ++i) {
            line(depth, "3;" + std::to_string(t[i][0]) + "," + std::to_string(t[i][1]) + "," +
                            std::to_string(t[i][2]) + ";" + separator(i, t.size()));
        }
    }

    static std::string colour3(const RGBA& c) {
        return number(c.r) + ";" + number(c.g) + ";" + number(c.b) + ";;";
    }

    void mesh(const Mesh& m, const std::string& name, int depth) {
        line(depth, "Mesh " + name + " {");
        vectors(m.positions, depth + 1);
        faces(m, depth + 1);

        line(depth + 1, "MeshNormals {");
        vectors(m.normals, depth + 2);
        faces(m, depth + 2);  // normals are stored per vertex, so the faces repeat
        line(depth + 1, "}");

        line(depth + 1, "MeshTextureCoords {");
        line(depth + 2, std::to_string(m.uvs.size()) + ";");
        for (std::size_t i = 0; i < m.uvs.size(); ++i) {
            line(depth + 2, number(m.uvs[i][0]) + ";" + number(m.uvs[i][1]) + ";" +
                                separator(i, m.uvs.size()));
        }
        line(depth + 1, "}");

        line(depth + 1, "MeshMaterialList {");
        line(depth + 2, std::to_string(m.materials.size()) + ";");
        line(depth + 2, std::to_string(m.triangleMaterials.size()) + ";");
        // The list ends ";;" as the format's own examples write it.
        for (std::size_t i = 0; i < m.triangleMaterials.size(); ++i) {
            const bool last = i + 1 == m.triangleMaterials.size();
            line(depth + 2, std::to_string(m.triangleMaterials[i]) + (last ? ";;" : ","));
        }
        for (std::size_t i = 0; i < m.materials.size(); ++i) {
            material(m.materials[i], name + "_material" + std::to_string(i), depth + 2);
        }
        line(depth + 1, "}");
        line(depth, "}");
    }

    void material(const Material& mat, const std::string& name, int depth) {
        line(depth, "Material " + name + " {");
        const RGBA& d = mat.diffuse;
        line(depth + 1,
             number(d.r) + ";" + number(d.g) + ";" + number(d.b) + ";" + number(d.a) + ";;");
        line(depth + 1, number(mat.power) + ";");
        line(depth + 1, colour3(mat.specular));
        line(depth + 1, colour3(mat.emissive));
        if (!mat.texture.empty()) {
            line(depth + 1, "TextureFilename {");
            line(depth + 2, "\"" + mat.texture + "\";");
            line(depth + 1, "}");
        }
        line(depth, "}");
    }

    void spin(const SpinAnimation& s, int depth) {
        const int turns = std::abs(s.turns);
        const int keys = spinKeys * turns;
        const int length = static_cast<int>(std::lround(s.secondsPerTurn * turns * ticksPerSecond));
        const float direction = s.turns < 0 ? -1.0f : 1.0f;
        line(depth, "Animation " + s.frame + "_spin {");
        line(depth + 1, "{ " + s.frame + " }");
        line(depth + 1, "AnimationKey {");
        line(depth + 2, "0;");  // rotation keys
        line(depth + 2, std::to_string(keys + 1) + ";");
        for (int k = 0; k <= keys; ++k) {
            const float half = direction * std::numbers::pi_v<float> * k / spinKeys;
            const int time = static_cast<int>(static_cast<long>(length) * k / keys);
            // Stored w, x, y, z; a turn about +Y.
            line(depth + 2, std::to_string(time) + ";4;" + number(std::cos(half)) + "," +
                                number(0.0f) + "," + number(std::sin(half)) + "," + number(0.0f) +
                                ";;" + (k < keys ? "," : ";"));
        }
        line(depth + 1, "}");
        line(depth, "}");
    }

    void slide(const SlideAnimation& s, int depth) {
        const int length = static_cast<int>(std::lround(s.seconds * ticksPerSecond));
        line(depth, "Animation " + s.frame + "_slide {");
        line(depth + 1, "{ " + s.frame + " }");
        line(depth + 1, "AnimationKey {");
        line(depth + 2, "2;");  // position keys
        line(depth + 2, "2;");
        line(depth + 2, "0;3;0.000000,0.000000,0.000000;;,");
        line(depth + 2, std::to_string(length) + ";3;" + number(s.by.x) + "," + number(s.by.y) +
                            "," + number(s.by.z) + ";;;");
        line(depth + 1, "}");
        line(depth, "}");
    }
};

}  // namespace

Model singleMeshModel(const std::string& name, Mesh mesh) {
    Model model;
    model.root.name = name;
    model.root.meshes.push_back(std::move(mesh));
    return model;
}

std::string writeXText(const Model& model) {
    Writer w;
    w.line(0, "xof 0303txt 0032");
    w.line(0, "");
    w.frame(model.root, 0);
    if (!model.spins.empty() || !model.slides.empty()) {
        w.line(0, "AnimTicksPerSecond {");
        w.line(1, std::to_string(ticksPerSecond) + ";");
        w.line(0, "}");
        w.line(0, "AnimationSet " + model.root.name + "_anim {");
        for (const SpinAnimation& s : model.spins) {
            w.spin(s, 1);
        }
        for (const SlideAnimation& s : model.slides) {
            w.slide(s, 1);
        }
        w.line(0, "}");
    }
    return w.text;
}
