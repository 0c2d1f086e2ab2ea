#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "math/vector3.h"
#include "platform/win32/window.h"

// A fixed-function drawing device for one window, with the conventions the game's
// drawing code was written for: row-vector matrices taken as the game stores them,
// left-handed, depth 0 at near and 1 at far, culling by screen winding with y down,
// pre-transformed vertices in pixels. Every state keeps its value until set again.
// Operations return 0 on success and a negative code on failure.

using DeviceResult = std::int32_t;
inline constexpr DeviceResult deviceOk = 0;
inline constexpr DeviceResult deviceInvalidCall = -1;
inline constexpr DeviceResult deviceNotAvailable = -2;
inline constexpr DeviceResult deviceOutOfMemory = -3;
inline constexpr DeviceResult deviceFileError = -4;

// Flags of Device::clear.
inline constexpr std::uint32_t clearTarget = 1;
inline constexpr std::uint32_t clearZBuffer = 2;
inline constexpr std::uint32_t clearStencil = 4;

// Vertex-format bits; components are laid out in this order.
namespace fvf {
inline constexpr std::uint32_t XYZ = 0x002;      // three floats
inline constexpr std::uint32_t XYZRHW = 0x004;   // x, y in pixels, z 0..1, 1/w
inline constexpr std::uint32_t NORMAL = 0x010;   // three floats
inline constexpr std::uint32_t DIFFUSE = 0x040;  // 32-bit ARGB
inline constexpr std::uint32_t TEX1 = 0x100;     // u, v
}  // namespace fvf

enum class TransformState { World, View, Projection };

enum class RenderState {
    ZEnable,
    FillMode,
    ZWriteEnable,
    AlphaTestEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    SpecularEnable,
    StencilEnable,
    StencilFail,
    StencilZFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    Lighting,
    Ambient,  // ARGB of the global ambient light
    NormalizeNormals,
    ColorWriteEnable,   // bit 0 red, 1 green, 2 blue, 3 alpha
    ScissorTestEnable,  // draws and clears touch only the scissor rectangle
    ClipPlaneEnable,    // bit 0: the clip plane cuts what draws with transformed vertices
};
inline constexpr int renderStateCount = static_cast<int>(RenderState::ClipPlaneEnable) + 1;

// Values of the render states, numbered as the game's code computes them.
namespace cull {
inline constexpr std::uint32_t None = 1;
inline constexpr std::uint32_t Clockwise = 2;
inline constexpr std::uint32_t CounterClockwise = 3;
}  // namespace cull

namespace fill {
inline constexpr std::uint32_t Wireframe = 2;
inline constexpr std::uint32_t Solid = 3;
}  // namespace fill

namespace compare {
inline constexpr std::uint32_t Never = 1;
inline constexpr std::uint32_t Less = 2;
inline constexpr std::uint32_t Equal = 3;
inline constexpr std::uint32_t LessEqual = 4;
inline constexpr std::uint32_t Greater = 5;
inline constexpr std::uint32_t NotEqual = 6;
inline constexpr std::uint32_t GreaterEqual = 7;
inline constexpr std::uint32_t Always = 8;
}  // namespace compare

namespace blend {
inline constexpr std::uint32_t Zero = 1;
inline constexpr std::uint32_t One = 2;
inline constexpr std::uint32_t SrcColor = 3;
inline constexpr std::uint32_t InvSrcColor = 4;
inline constexpr std::uint32_t SrcAlpha = 5;
inline constexpr std::uint32_t InvSrcAlpha = 6;
inline constexpr std::uint32_t DestAlpha = 7;
inline constexpr std::uint32_t InvDestAlpha = 8;
inline constexpr std::uint32_t DestColor = 9;
inline constexpr std::uint32_t InvDestColor = 10;
}  // namespace blend

namespace stencilOp {
inline constexpr std::uint32_t Keep = 1;
inline constexpr std::uint32_t Zero = 2;
inline constexpr std::uint32_t Replace = 3;
inline constexpr std::uint32_t IncrementClamp = 4;
inline constexpr std::uint32_t DecrementClamp = 5;
inline constexpr std::uint32_t Invert = 6;
inline constexpr std::uint32_t Increment = 7;
inline constexpr std::uint32_t Decrement = 8;
}  // namespace stencilOp

enum class PrimitiveType {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Usage and pool of buffers are accepted and change nothing: every buffer keeps
// its bytes in memory and hands them to the driver on unlock.
inline constexpr std::uint32_t usageWriteOnly = 0x8;
enum class Pool { Default = 0, Managed = 1, SystemMem = 2 };

enum class IndexFormat { Index16, Index32 };

// Surface formats of the back buffer and the depth-stencil buffer.
enum class Format { Unknown, A8R8G8B8, X8R8G8B8, R5G6B5, D16, D24S8, D24X8, D32 };

struct ColourValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

enum class LightType { Point = 1, Spot = 2, Directional = 3 };

// Only directional lights shine; the other types are accepted and give no light.
struct Light {
    LightType type = LightType::Directional;
    ColourValue diffuse;
    ColourValue specular;
    ColourValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

struct Material {
    ColourValue diffuse;
    ColourValue ambient;
    ColourValue specular;
    ColourValue emissive;
    float power = 0.0f;
};

// How stage 0 makes its alpha: from the texture alone (the default) or the
// texture's times the diffuse colour's.
enum class TextureStageState { AlphaOp };
namespace textureOp {
inline constexpr std::uint32_t SelectTexture = 2;
inline constexpr std::uint32_t Modulate = 4;
}  // namespace textureOp

// Texels from left and top up to, not including, right and bottom.
struct TexelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const TexelRect&) const = default;
};

// What the alpha of a texture's top level says of how it draws.
struct TexelAlpha {
    bool opaque = false;  // every texel has full alpha
    // The least rectangle holding every texel whose alpha is not 0: blended
    // by its alpha, the texture draws nothing outside it.
    TexelRect drawn;
};

// Pixels from left and top up to, not including, right and bottom.
struct ScissorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ScissorRect&) const = default;
};

class Texture;
class VertexBuffer;
class IndexBuffer;

// A flat textured surface laid over what a draw shades beyond it from the
// eye, as if drawn after it and blended by its texture's alpha. The eye's ray
// through each pixel meets the surface's plane, the world's points p with
// dot(plane, p) equal to planeOffset, where the surface's texture coordinates
// are dot(u, p) + uOffset and dot(v, p) + vOffset; the texel there, nearest
// and wrapping, is lit as a vertex of the material with the normal would be
// (white without lighting) and laid over the pixel, if the draw's point lies
// beyond the plane, with the 8-bit target's own blending arithmetic. So a
// draw under overlays shades each pixel once for itself and all that lies
// over it. The draw's depth stays its own.
struct SurfaceOverlay {
    Texture* texture = nullptr;
    Vector3 plane;
    double planeOffset = 0.0;
    Vector3 u;
    double uOffset = 0.0;
    Vector3 v;
    double vOffset = 0.0;
    Vector3 normal;
    Material material;
};
inline constexpr std::size_t maxSurfaceOverlays = 2;

// What draws wrote, as the driver's occlusion queries count it: the pixels
// of draws that blend, of those that write without blending, and of those
// that write no colour (depth or stencil alone).
struct PixelCounts {
    std::uint64_t opaque = 0;
    std::uint64_t blended = 0;
    std::uint64_t unseen = 0;
};

// What a drawing helper changes on the caller's device and puts back after.
struct DrawState {
    std::array<std::uint32_t, renderStateCount> renderStates{};
    std::uint32_t alphaOp = textureOp::SelectTexture;
    Texture* texture = nullptr;
    VertexBuffer* stream = nullptr;
    std::uint32_t streamOffset = 0;
    std::uint32_t streamStride = 0;
    std::uint32_t fvf = 0;
    ScissorRect scissor;
    std::array<float, 4> clipPlane{0, 0, 0, 1};
};

struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    Format backBufferFormat = Format::A8R8G8B8;
    int backBufferCount = 1;
    int multiSampleType = 0;
    int multiSampleQuality = 0;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    int fullScreenRefreshRate = 0;
    bool presentOnRetrace = true;  // false presents at once
};

class Device;

// A 2D texture with its mip levels.
class Texture {
  public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int levels() const { return levels_; }
    // Of the top level, the one the device samples.
    bool isOpaque() const { return alpha_.opaque; }
    const TexelRect& drawnArea() const { return alpha_.drawn; }

  private:
    friend class Device;
    friend class TextureUploader;
    Texture(std::uint32_t name, int width, int height, int levels, const TexelAlpha& alpha);
    std::uint32_t name_;
    std::uint64_t generation_;  // of the device whose context owns the name
    int width_;
    int height_;
    int levels_;
    TexelAlpha alpha_;
};

// What vertex and index buffers share: their bytes live in memory and the
// range last locked goes to the driver on unlock.
class DeviceBuffer {
  public:
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    // A size of 0 locks from offset to the end. Fails when already locked or
    // when the range lies outside the buffer.
    DeviceResult lock(std::uint32_t offset, std::uint32_t size, void** data);
    DeviceResult unlock();
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }

  protected:
    DeviceBuffer(std::uint32_t name, std::uint32_t bytes);
    ~DeviceBuffer();
    const std::uint8_t* bytes() const { return bytes_.data(); }
    bool locked() const { return locked_; }
    std::uint32_t lockOffset() const { return lockOffset_; }
    std::uint32_t lockSize() const { return lockSize_; }

  private:
    friend class Device;
    std::uint32_t name_;
    std::uint64_t generation_;  // of the device whose context owns the name
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
    std::uint32_t lockOffset_ = 0;
    std::uint32_t lockSize_ = 0;
};

class VertexBuffer : public DeviceBuffer {
  public:
    ~VertexBuffer();
    std::uint32_t fvf() const { return fvf_; }

  private:
    friend class Device;
    VertexBuffer(std::uint32_t name, std::uint32_t bytes, std::uint32_t fvf);
    std::uint32_t fvf_;
};

// Its indices are scanned once, on unlock, so that a draw learns the highest
// index of its range from a few block maxima instead of reading every index.
class IndexBuffer : public DeviceBuffer {
  public:
    ~IndexBuffer();
    DeviceResult unlock();
    IndexFormat format() const { return format_; }
    std::uint32_t indexSize() const { return format_ == IndexFormat::Index16 ? 2 : 4; }
    // The highest of count indices from first on; the range must lie inside.
    std::uint32_t highestIndex(std::uint64_t first, std::uint64_t count) const;

  private:
    friend class Device;
    IndexBuffer(std::uint32_t name, std::uint32_t bytes, IndexFormat format);
    std::uint32_t indexAt(std::uint64_t i) const;
    void scanBlocks(std::uint64_t firstIndex, std::uint64_t endIndex);

    static constexpr std::uint32_t indicesPerBlock = 64;
    IndexFormat format_;
    std::vector<std::uint32_t> blockHighest_;
};

// The back buffer as the intro video sees it: it paints frames into it through
// a device context.
class DeviceContext {
  public:
    // Draws a top-down RGBA image stretched into the rectangle, over what is there.
    void drawImage(const std::uint8_t* rgba, int width, int height, int left, int top, int right,
                   int bottom);

  private:
    friend class Surface;
    explicit DeviceContext(Device* device) : device_(device) {}
    Device* device_;
};

class Surface {
  public:
    int width() const;
    int height() const;
    // Only the back buffer has one; fails while it is out.
    DeviceResult getDC(DeviceContext** out);
    DeviceResult releaseDC(DeviceContext* context);

  private:
    friend class Device;
    Surface(Device* device, bool colour) : device_(device), context_(device), colour_(colour) {}
    Device* device_;
    DeviceContext context_;
    bool colour_;
    bool contextOut_ = false;
};

class Device {
  public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceResult clear(std::uint32_t flags, std::uint32_t argbColour, float z,
                       std::uint32_t stencil);
    // Scenes only bracket drawing; they nest nowhere and may repeat any number of times.
    DeviceResult beginScene();
    DeviceResult endScene();
    // Shows the back buffer in the window, scaled where the window's drawable
    // has another size; waits for the retrace, or paces to 60 presents a second
    // where the driver cannot.
    DeviceResult present();
    // Returns once the driver has finished all drawing asked of it so far, so
    // that a timer stopped afterwards counts whole frames.
    void finish();
    // For benchmarks: from begin, each draw's pixels are counted by what it
    // does with them, at the cost of a query a draw; end waits for the driver.
    void beginPixelCount();
    PixelCounts endPixelCount();

    DeviceResult setTransform(TransformState state, const float m[16]);
    DeviceResult getTransform(TransformState state, float m[16]) const;
    DeviceResult setRenderState(RenderState state, std::uint32_t value);
    std::uint32_t renderState(RenderState state) const;

    DeviceResult setLight(std::uint32_t index, const Light& light);
    DeviceResult lightEnable(std::uint32_t index, bool enable);
    DeviceResult setMaterial(const Material& material);

    // Stage 0 only; null unbinds. The texture must outlive its binding.
    DeviceResult setTexture(std::uint32_t stage, Texture* texture);
    Texture* texture(std::uint32_t stage) const;
    DeviceResult setTextureStageState(std::uint32_t stage, TextureStageState state,
                                      std::uint32_t value);

    // The whole back buffer until set.
    DeviceResult setScissorRect(const ScissorRect& rect);
    // Plane 0 only: the world's points p with a p.x + b p.y + c p.z + d below
    // 0 are cut away while the plane is enabled.
    DeviceResult setClipPlane(std::uint32_t index, const float plane[4]);
    // Laid, in order, over every draw until set again; none to end them. A
    // draw under overlays must take its alpha from its texture, if it has
    // one, and have neither the alpha test nor pre-transformed vertices, or
    // it is refused.
    DeviceResult setSurfaceOverlays(std::span<const SurfaceOverlay> overlays);
    DrawState captureDrawState() const;
    void restoreDrawState(const DrawState& saved);

    DeviceResult createVertexBuffer(std::uint32_t bytes, std::uint32_t usage, std::uint32_t fvf,
                                    Pool pool, std::unique_ptr<VertexBuffer>& out);
    DeviceResult createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format,
                                   Pool pool, std::unique_ptr<IndexBuffer>& out);
    DeviceResult setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                 std::uint32_t stride);
    DeviceResult setIndices(IndexBuffer* buffer);
    DeviceResult setFVF(std::uint32_t fvf);
    DeviceResult drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                               std::uint32_t primitiveCount);
    // Indices are relative to baseVertex. minIndex and vertexCount are hints only:
    // the highest index of the range, known since the indices were unlocked, is
    // checked against the stream instead.
    DeviceResult drawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex,
                                      std::uint32_t minIndex, std::uint32_t vertexCount,
                                      std::uint32_t startIndex, std::uint32_t primitiveCount);

    // Back buffer 0 and the depth-stencil surface.
    DeviceResult getRenderTarget(std::uint32_t index, Surface** out);
    DeviceResult getDepthStencilSurface(Surface** out);

    // Creates a texture from top-down 32-bit pixels, one level, for callers that make
    // their own images (the font atlas, the video frames, tests).
    DeviceResult createTextureRgba(int width, int height, const std::uint8_t* rgba,
                                   std::unique_ptr<Texture>& out);

    // The back buffer as top-down RGBA rows, for screenshots and pixel tests.
    void readBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height);

    const PresentParameters& presentParameters() const { return parameters_; }
    WindowHandle window() const { return window_; }

    // Frees what lives in the window's context; every later call does nothing
    // and fails. The window calls it before it goes.
    void releaseContext();
    // False once the context is gone or another device took over.
    bool isLive() const;

    struct State;

  private:
    friend DeviceResult createDevice(WindowHandle, const PresentParameters&,
                                     std::unique_ptr<Device>&);
    friend class DeviceContext;
    friend class TextureUploader;
    Device(WindowHandle window, const PresentParameters& parameters);
    bool initialise();
    void applyDrawState();
    // Whether the stream holds vertexEnd vertices of the current format.
    bool streamHolds(std::uint64_t vertexEnd) const;
    bool drawsTexture() const;
    // Around a draw: whether a count runs.
    bool startCount();
    void endCount(bool counted);
    bool overlaysFit() const;
    void bindStream();

    WindowHandle window_;
    PresentParameters parameters_;
    std::unique_ptr<State> state_;
    Surface backBuffer_;
    Surface depthSurface_;
};

// Whether a depth-stencil format can be created, and whether it can be used with
// a back-buffer format.
bool depthStencilFormatSupported(Format format);
bool depthStencilMatches(Format backBuffer, Format depthStencil);

// Makes the window's context current and builds a device drawing into a back
// buffer of the given size and formats. One device lives at a time: a new one
// takes over from the last.
DeviceResult createDevice(WindowHandle window, const PresentParameters& parameters,
                          std::unique_ptr<Device>& out);

// DDS, JPEG, PNG, BMP or TGA, known by its content, in the file found as the
// game finds its files; on failure prints one line on stderr naming the file
// and the fault.
DeviceResult createTextureFromFile(Device& device, const std::string& path,
                                   std::unique_ptr<Texture>& out);
// The same for a file's bytes already in memory; name is what the line names.
DeviceResult createTextureFromFileInMemory(Device& device, const std::string& name,
                                           std::span<const std::uint8_t> bytes,
                                           std::unique_ptr<Texture>& out);
