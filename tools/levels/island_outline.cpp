#include "island_outline.h"

#include <algorithm>
#include <limits>

#include "formats/x_reader.h"
#include "platform/files/file_reader.h"

namespace {

using Matrix = XMatrix;

// Row vectors, as the file stores its frames: v * child * parent.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k) {
                out[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
            }
        }
    }
    return out;
}

XVector place(const XVector& p, const Matrix& m) {
    XVector out{};
    for (int c = 0; c < 3; ++c) {
        out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
    }
    return out;
}

class Outline {
  public:
    void frames(const std::vector<XFrame>& frames, const Matrix& parent) {
        for (const XFrame& f : frames) {
            const Matrix m = multiply(f.transform, parent);
            for (const XMesh& mesh : f.meshes) {
                add(mesh, m);
            }
            this->frames(f.children, m);
        }
    }

    std::optional<SeaRect> bounds() const {
        if (rect_.minX > rect_.maxX) {
            return std::nullopt;
        }
        return rect_;
    }

  private:
    void include(float x, float z) {
        rect_ = {std::min(rect_.minX, x), std::min(rect_.minZ, z), std::max(rect_.maxX, x),
                 std::max(rect_.maxZ, z)};
    }

    void add(const XMesh& mesh, const Matrix& m) {
        std::vector<XVector> placed;
        placed.reserve(mesh.positions.size());
        for (const XVector& p : mesh.positions) {
            placed.push_back(place(p, m));
        }
        for (const XFace& face : mesh.faces) {
            for (std::size_t i = 0; i < face.size(); ++i) {
                const XVector& a = placed[face[i]];
                const XVector& b = placed[face[(i + 1) % face.size()]];
                if (a[1] > 0.0f) {
                    include(a[0], a[2]);
                }
                if ((a[1] > 0.0f) != (b[1] > 0.0f)) {
                    const float t = a[1] / (a[1] - b[1]);
                    include(a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t);
                }
            }
        }
    }

    static constexpr float far = std::numeric_limits<float>::max();
    SeaRect rect_{far, far, -far, -far};
};

}  // namespace

std::optional<SeaRect> waterlineOutline(const std::string& modelPath, std::string& error) {
    const FileContents contents = readGameFile(modelPath, FileKind::Model);
    if (!contents.ok()) {
        error = contents.reason;
        return std::nullopt;
    }
    XFile file;
    if (!readXFile(contents.bytes, file, error)) {
        return std::nullopt;
    }
    Outline outline;
    outline.frames(file.frames, X_IDENTITY);
    std::optional<SeaRect> bounds = outline.bounds();
    if (!bounds) {
        error = "nothing of it rises above the water";
    }
    return bounds;
}
