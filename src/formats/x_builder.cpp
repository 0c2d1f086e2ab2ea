#include "formats/x_builder.h"

#include "formats/x_values.h"
#include "formats/x_vertex_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

// Exporters disagree on the case of template names ("TextureFileName").
bool is(std::string_view type, std::string_view wanted) {
    return std::equal(type.begin(), type.end(), wanted.begin(), wanted.end(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

class Builder {
  public:
    Builder(const std::vector<XObject>& objects, const char* unit)
        : objects_(objects), unit_(unit) {
        for (const XObject& o : objects) {
            index(o);
        }
    }

    XFile build() {
        XFile file;
        std::vector<const XObject*> looseMeshes;
        for (const XObject& o : objects_) {
            if (is(o.type, "Frame")) {
                file.frames.push_back(frame(o));
            } else if (is(o.type, "Mesh")) {
                looseMeshes.push_back(&o);
            } else if (is(o.type, "AnimationSet")) {
                file.animationSets.push_back(animationSet(o));
            } else if (is(o.type, "AnimTicksPerSecond")) {
                XValues v(o, unit_);
                file.ticksPerSecond = v.whole("ticks per second");
                v.end();
            }
        }
        for (const XObject* m : looseMeshes) {
            if (!referenced_.contains(m)) {
                XFrame holder;
                holder.meshes.push_back(mesh(*m));
                file.frames.push_back(std::move(holder));
            }
        }
        return file;
    }

  private:
    void index(const XObject& o) {
        budget_ += 4 * o.values.size();
        if (!o.isReference && !o.name.empty()) {
            named_.emplace(o.name, &o);
        }
        for (const XObject& child : o.children) {
            index(child);
        }
    }

    // Meshes and keys may be referenced many times over; a small file must not
    // expand into an enormous one that way.
    void spend(const XValues& v, const XObject& o) {
        if (o.values.size() > budget_) {
            v.fail("referenced more often than the file can hold");
        }
        budget_ -= o.values.size();
    }

    // The object a child stands for: itself, or what its reference names.
    const XObject& resolve(const XObject& child, const XObject& parent) {
        if (!child.isReference) {
            return child;
        }
        const auto found = named_.find(child.name);
        if (found == named_.end()) {
            XValues(parent, unit_)
                .fail("refers to unknown object '" + std::string(child.name) + "'");
        }
        referenced_.insert(found->second);
        return *found->second;
    }

    XFrame frame(const XObject& o) {
        XFrame f;
        f.name = o.name;
        XValues(o, unit_).end();
        for (const XObject& c : o.children) {
            const XObject& child = resolve(c, o);
            if (is(child.type, "FrameTransformMatrix")) {
                XValues v(child, unit_);
                f.transform = v.reals<16>("matrix");
                v.end();
            } else if (is(child.type, "Mesh")) {
                f.meshes.push_back(mesh(child));
            } else if (is(child.type, "Frame") && !c.isReference) {
                f.children.push_back(frame(child));
            }
        }
        return f;
    }

    std::vector<XFace> faces(XValues& v, const char* what, std::size_t indexLimit) {
        const std::uint32_t n = v.count(what, 1);
        std::vector<XFace> out(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t corners = v.count("face corner count", 1);
            out[i].resize(corners);
            for (std::uint32_t& index : out[i]) {
                index = v.whole("face index");
                if (index >= indexLimit) {
                    v.fail("face " + std::to_string(i) + " uses index " + std::to_string(index) +
                           " of " + std::to_string(indexLimit));
                }
            }
        }
        return out;
    }

    std::vector<XVector> vectors(XValues& v, const char* what) {
        std::vector<XVector> out(v.count(what, 3));
        for (XVector& p : out) {
            p = v.reals<3>(what);
        }
        return out;
    }

    XMesh mesh(const XObject& o) {
        XMesh m;
        m.name = o.name;
        XValues v(o, unit_);
        spend(v, o);
        m.positions = vectors(v, "vertex count");
        m.faces = faces(v, "face count", m.positions.size());
        v.end();
        // Vertex data fills in only what the other children leave out, whatever their order.
        std::vector<const XObject*> vertexData;
        for (const XObject& c : o.children) {
            const XObject& child = resolve(c, o);
            if (is(child.type, "DeclData") || is(child.type, "FVFData")) {
                vertexData.push_back(&child);
            } else if (is(child.type, "MeshNormals")) {
                normals(child, m);
            } else if (is(child.type, "MeshTextureCoords")) {
                XValues t(child, unit_);
                m.textureCoords.resize(t.count("coordinate count", 2));
                if (m.textureCoords.size() != m.positions.size()) {
                    t.fail(std::to_string(m.textureCoords.size()) + " coordinates for " +
                           std::to_string(m.positions.size()) + " vertices");
                }
                for (auto& uv : m.textureCoords) {
                    uv = t.reals<2>("coordinate");
                }
                t.end();
            } else if (is(child.type, "MeshVertexColors")) {
                vertexColors(child, m);
            } else if (is(child.type, "MeshMaterialList")) {
                materialList(child, m);
            }
        }
        for (const XObject* data : vertexData) {
            if (is(data->type, "DeclData")) {
                readDeclData(*data, unit_, m);
            } else {
                readFvfData(*data, unit_, m);
            }
        }
        return m;
    }

    void normals(const XObject& o, XMesh& m) {
        XValues v(o, unit_);
        m.normals = vectors(v, "normal count");
        m.normalFaces = faces(v, "normal face count", m.normals.size());
        if (m.normalFaces.size() != m.faces.size()) {
            v.fail(std::to_string(m.normalFaces.size()) + " normal faces for " +
                   std::to_string(m.faces.size()) + " faces");
        }
        for (std::size_t i = 0; i < m.faces.size(); ++i) {
            if (m.normalFaces[i].size() != m.faces[i].size()) {
                v.fail("normal face " + std::to_string(i) + " has " +
                       std::to_string(m.normalFaces[i].size()) + " corners, its face " +
                       std::to_string(m.faces[i].size()));
            }
        }
        v.end();
    }

    void vertexColors(const XObject& o, XMesh& m) {
        XValues v(o, unit_);
        const std::uint32_t n = v.count("colour count", 5);
        m.vertexColors.assign(m.positions.size(), XColor{1, 1, 1, 1});
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t index = v.whole("vertex index");
            if (index >= m.positions.size()) {
                v.fail("colour for vertex " + std::to_string(index) + " of " +
                       std::to_string(m.positions.size()));
            }
            const auto c = v.reals<4>("colour");
            m.vertexColors[index] = {c[0], c[1], c[2], c[3]};
        }
        v.end();
    }

    void materialList(const XObject& o, XMesh& m) {
        XValues v(o, unit_);
        const std::uint32_t materialCount = v.whole("material count");
        const std::uint32_t indexCount = v.count("face index count", 1);
        if (indexCount > m.faces.size()) {
            v.fail(std::to_string(indexCount) + " face indices for " +
                   std::to_string(m.faces.size()) + " faces");
        }
        m.faceMaterials.resize(indexCount);
        for (std::uint32_t& index : m.faceMaterials) {
            index = v.whole("material index");
            if (index >= materialCount) {
                v.fail("face uses material " + std::to_string(index) + " of " +
                       std::to_string(materialCount));
            }
        }
        v.end();
        // Short lists are an exporter shorthand: the last index holds for the rest.
        if (!m.faceMaterials.empty() || (materialCount > 0 && !m.faces.empty())) {
            m.faceMaterials.resize(m.faces.size(),
                                   m.faceMaterials.empty() ? 0 : m.faceMaterials.back());
        }
        for (const XObject& c : o.children) {
            const XObject& child = resolve(c, o);
            if (is(child.type, "Material")) {
                m.materials.push_back(material(child));
            }
        }
        if (m.materials.size() != materialCount) {
            v.fail("lists " + std::to_string(materialCount) + " materials but holds " +
                   std::to_string(m.materials.size()));
        }
    }

    XMaterial material(const XObject& o) {
        XMaterial mat;
        mat.name = o.name;
        XValues v(o, unit_);
        const auto face = v.reals<4>("face colour");
        mat.diffuse = {face[0], face[1], face[2], face[3]};
        mat.power = v.real("power");
        const auto specular = v.reals<3>("specular colour");
        mat.specular = {specular[0], specular[1], specular[2], 1.0f};
        const auto emissive = v.reals<3>("emissive colour");
        mat.emissive = {emissive[0], emissive[1], emissive[2], 1.0f};
        v.end();
        for (const XObject& c : o.children) {
            const XObject& child = resolve(c, o);
            if (is(child.type, "TextureFilename")) {
                XValues t(child, unit_);
                mat.textureFilename = t.text("file name");
                t.end();
            }
        }
        return mat;
    }

    XAnimationSet animationSet(const XObject& o) {
        XAnimationSet set;
        set.name = o.name;
        for (const XObject& c : o.children) {
            const XObject& child = resolve(c, o);
            if (is(child.type, "Animation")) {
                set.animations.push_back(animation(child));
            }
        }
        return set;
    }

    XAnimation animation(const XObject& o) {
        XAnimation a;
        a.name = o.name;
        for (const XObject& child : o.children) {
            // The frame is named, not resolved: keys for a frame the file
            // lacks are the controller's to ignore.
            if (child.isReference) {
                if (a.frameName.empty()) {
                    a.frameName = child.name;
                }
            } else if (is(child.type, "AnimationKey")) {
                keys(child, a);
            } else if (is(child.type, "AnimationOptions")) {
                XValues v(child, unit_);
                v.whole("open or closed");
                v.whole("position quality");
                v.end();
            }
        }
        return a;
    }

    template <std::size_t N>
    void readKeys(XValues& v, std::vector<XTimedKey<N>>& out) {
        const std::uint32_t n = v.count("key count", 2 + N);
        const std::size_t first = out.size();
        out.resize(first + n);
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].time = v.whole("key time");
            const std::uint32_t valueCount = v.whole("key value count");
            if (valueCount != N) {
                v.fail("key " + std::to_string(i - first) + " has " + std::to_string(valueCount) +
                       " values, its type " + std::to_string(N));
            }
            out[i].values = v.reals<N>("key value");
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }

    void keys(const XObject& o, XAnimation& a) {
        XValues v(o, unit_);
        spend(v, o);
        const std::uint32_t type = v.whole("key type");
        switch (type) {
            case 0:
                readKeys(v, a.rotationKeys);
                break;
            case 1:
                readKeys(v, a.scaleKeys);
                break;
            case 2:
                readKeys(v, a.positionKeys);
                break;
            // Documented as 3, written as 4 by the exporters of the day.
            case 3:
            case 4:
                readKeys(v, a.matrixKeys);
                break;
            default:
                v.fail("unknown key type " + std::to_string(type));
        }
        v.end();
    }

    const std::vector<XObject>& objects_;
    const char* unit_;
    std::map<std::string_view, const XObject*> named_;
    std::set<const XObject*> referenced_;
    std::size_t budget_ = 1u << 20;
};

}  // namespace

XFile buildXFile(const std::vector<XObject>& objects, const char* unit) {
    return Builder(objects, unit).build();
}
