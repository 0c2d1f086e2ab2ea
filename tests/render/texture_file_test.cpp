#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <stb_image_write.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "device_fixture.h"
#include "texture_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> solidJpeg(int width, int height, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A DDS with one 4x4 block: DXT1 of one colour, or DXT5 with that colour and an alpha.
std::vector<std::uint8_t> oneBlockDds(const char* fourCC, std::uint16_t rgb565,
                                      std::uint8_t alpha) {
    std::vector<std::uint8_t> out = solidDds(4, 4, 0);
    out.resize(128);
    std::uint32_t flags = 0x4;
    std::memcpy(&out[80], &flags, 4);
    std::memcpy(&out[84], fourCC, 4);
    if (std::strcmp(fourCC, "DXT5") == 0) {
        out.insert(out.end(), {alpha, alpha, 0, 0, 0, 0, 0, 0});
    }
    out.insert(out.end(), {std::uint8_t(rgb565), std::uint8_t(rgb565 >> 8), 0, 0, 0, 0, 0, 0});
    return out;
}

// A DDS of one pixel value repeated, in a layout named by its number in the fourCC field.
std::vector<std::uint8_t> numberedDds(int width, int height, std::uint32_t layout,
                                      const std::vector<std::uint8_t>& pixel) {
    std::vector<std::uint8_t> out = solidDds(width, height, 0);
    out.resize(128);
    const std::uint32_t flags = 0x4;
    std::memcpy(&out[80], &flags, 4);
    std::memcpy(&out[84], &layout, 4);
    for (int i = 0; i < width * height; ++i) {
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

template <typename T>
std::vector<std::uint8_t> bytesOf(std::initializer_list<T> values) {
    std::vector<std::uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data),
                static_cast<std::uint8_t*>(data) + size);
}

enum class Kind { Png, Bmp, Tga };

// A picture of one colour in a file of that kind.
std::vector<std::uint8_t> solidPicture(Kind kind, int width, int height,
                                       std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    }
    std::vector<std::uint8_t> out;
    switch (kind) {
        case Kind::Png:
            stbi_write_png_to_func(append, &out, width, height, 4, pixels.data(), width * 4);
            break;
        case Kind::Bmp:
            stbi_write_bmp_to_func(append, &out, width, height, 4, pixels.data());
            break;
        case Kind::Tga:
            stbi_write_tga_to_func(append, &out, width, height, 4, pixels.data());
            break;
    }
    return out;
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
    }
}

class TextureFiles : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // One folder per test and process: ctest runs them side by side, and two
        // builds may test at once.
        folder_ = fs::path(testing::TempDir()) /
                  ("texture_files_" + std::to_string(::getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        DeviceTest::TearDown();
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Loads the file and draws it over the whole back buffer, opaque diffuse white.
    Pixel drawn(const std::string& name, std::uint32_t clearColour = 0xFF000000) {
        std::unique_ptr<Texture> texture;
        EXPECT_EQ(createTextureFromFile(*device_, path(name), texture), deviceOk) << name;
        if (!texture) {
            return {};
        }
        struct Vertex {
            float x, y, z, rhw;
            std::uint32_t diffuse;
            float u, v;
        };
        const float w = float(width);
        const float h = float(height);
        const Vertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                {w, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                {0, h, 0, 1, 0xFFFFFFFF, 0, 1},
                                {w, h, 0, 1, 0xFFFFFFFF, 1, 1}};
        std::unique_ptr<VertexBuffer> buffer;
        device_->createVertexBuffer(sizeof quad, usageWriteOnly, 0, Pool::Managed, buffer);
        void* data = nullptr;
        buffer->lock(0, 0, &data);
        std::memcpy(data, quad, sizeof quad);
        buffer->unlock();
        device_->clear(clearTarget | clearZBuffer, clearColour, 1.0f, 0);
        device_->setRenderState(RenderState::AlphaBlendEnable, 1);
        device_->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        device_->setTexture(0, texture.get());
        device_->setFVF(fvf::XYZRHW | fvf::DIFFUSE | fvf::TEX1);
        device_->setStreamSource(0, buffer.get(), 0, sizeof(Vertex));
        EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
        redraw();
        return pixel(width / 2, height / 2);
    }

    fs::path folder_;
};

TEST_F(TextureFiles, CompressedAndPlainTexturesShowTheirColours) {
    writeFile(path("plain.dds"), solidDds(4, 4, 0xFF20C040));
    writeFile(path("dxt1.dds"), oneBlockDds("DXT1", 0xF800, 0));     // red
    writeFile(path("dxt5.dds"), oneBlockDds("DXT5", 0x001F, 0x80));  // blue, half alpha
    writeFile(path("photo.jpg"), solidJpeg(16, 8, 200, 100, 50));
    EXPECT_THAT(drawn("plain.dds"), NearColour(Pixel{0x20, 0xC0, 0x40, 255}, 1));
    EXPECT_THAT(drawn("dxt1.dds"), NearColour(Pixel{255, 0, 0, 255}, 1));
    EXPECT_THAT(drawn("dxt5.dds", 0xFFFFFFFF), NearColour(Pixel{127, 127, 255, 255}, 3));
    EXPECT_THAT(drawn("photo.jpg"), NearColour(Pixel{200, 100, 50, 255}, 4));
}

TEST_F(TextureFiles, FinerLayoutsAndPremultipliedBlocksShowTheirColours) {
    // Half floats: red 0.25, green 0.75, the missing blue 1.
    writeFile(path("half.dds"), numberedDds(4, 4, 112, bytesOf<std::uint16_t>({0x3400, 0x3A00})));
    writeFile(path("float.dds"), numberedDds(4, 4, 116, bytesOf<float>({0.5f, 0, 1, 1})));
    writeFile(path("wide16.dds"),
              numberedDds(4, 4, 36, bytesOf<std::uint16_t>({0x1000, 0xFFFF, 0x8000, 0xFFFF})));
    // Half red (123) stored under alpha 0x88 comes back as red 231.
    std::vector<std::uint8_t> dxt2 = oneBlockDds("DXT5", 0x7800, 0);
    std::memcpy(&dxt2[84], "DXT2", 4);
    std::fill(dxt2.begin() + 128, dxt2.begin() + 136, std::uint8_t(0x88));
    writeFile(path("dxt2.dds"), dxt2);
    EXPECT_THAT(drawn("half.dds"), NearColour(Pixel{64, 191, 255, 255}, 1));
    EXPECT_THAT(drawn("float.dds"), NearColour(Pixel{128, 0, 255, 255}, 1));
    EXPECT_THAT(drawn("wide16.dds"), NearColour(Pixel{16, 255, 128, 255}, 1));
    EXPECT_THAT(drawn("dxt2.dds"), NearColour(Pixel{231 * 0x88 / 255, 0, 0, 255}, 2));
}

// The device blends an opaque texture as if unblended, so a texture called
// opaque must have full alpha in every texel the device samples; overlays cut
// their quads to the drawn area, so no texel with any alpha may lie outside it.
TEST_F(TextureFiles, OpaqueOnlyWithFullAlphaEverywhereAndDrawnWhereAnyAlphaIs) {
    std::vector<std::uint8_t> oneTranslucentTexel = solidDds(4, 4, 0xFF20C040);
    oneTranslucentTexel[128 + 4 * 9 + 3] = 0xFE;
    std::vector<std::uint8_t> threeColourBlock = oneBlockDds("DXT1", 0, 0);
    std::vector<std::uint8_t> transparentBlackTexel = threeColourBlock;
    transparentBlackTexel[128 + 4] = 0x03;  // the first texel takes the fourth entry
    std::vector<std::uint8_t> smallerLevelsTranslucent = solidDds(4, 2, 0xFF00FF00);
    const std::uint32_t flags = 0x2100F;
    const std::uint32_t levels = 3;
    std::memcpy(&smallerLevelsTranslucent[8], &flags, 4);
    std::memcpy(&smallerLevelsTranslucent[28], &levels, 4);
    smallerLevelsTranslucent.insert(smallerLevelsTranslucent.end(), (2 + 1) * 4, 0x10);
    // Clear but for texels (2, 1) and (4, 3) of a 6 by 5 picture, one barely seen.
    std::vector<std::uint8_t> framed = solidDds(6, 5, 0x00FFFFFF);
    framed[128 + 4 * (1 * 6 + 2) + 3] = 0xFF;
    framed[128 + 4 * (3 * 6 + 4) + 3] = 0x01;
    const TexelRect whole4x4{0, 0, 4, 4};
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        bool opaque;
        TexelRect drawn;
    } cases[] = {
        {"plain.dds", solidDds(4, 4, 0xFF20C040), true, whole4x4},
        {"translucent.dds", oneTranslucentTexel, false, whole4x4},
        {"mips.dds", smallerLevelsTranslucent, true, {0, 0, 4, 2}},
        {"dxt1.dds", oneBlockDds("DXT1", 0xF800, 0), true, whole4x4},
        {"dxt1three.dds", threeColourBlock, true, whole4x4},
        {"dxt1hole.dds", transparentBlackTexel, false, whole4x4},
        {"dxt5.dds", oneBlockDds("DXT5", 0x001F, 0xFF), true, whole4x4},
        {"dxt5half.dds", oneBlockDds("DXT5", 0x001F, 0x80), false, whole4x4},
        {"float.dds", numberedDds(4, 4, 116, bytesOf<float>({0.5f, 0, 1, 1})), false, whole4x4},
        {"framed.dds", framed, false, {2, 1, 5, 4}},
        {"clear.dds", solidDds(4, 4, 0x0020C040), false, {}},
        {"photo.jpg", solidJpeg(8, 8, 200, 100, 50), true, {0, 0, 8, 8}},
        {"opaque.png", solidPicture(Kind::Png, 5, 3, {10, 200, 30, 255}), true, {0, 0, 5, 3}},
        {"half.png", solidPicture(Kind::Png, 5, 3, {10, 200, 30, 128}), false, {0, 0, 5, 3}},
    };
    for (const auto& c : cases) {
        writeFile(path(c.name), c.file);
        std::unique_ptr<Texture> texture;
        ASSERT_EQ(createTextureFromFile(*device_, path(c.name), texture), deviceOk) << c.name;
        EXPECT_EQ(texture->isOpaque(), c.opaque) << c.name;
        EXPECT_EQ(texture->drawnArea(), c.drawn) << c.name;
    }
}

TEST_F(TextureFiles, PngBmpAndTgaAreKnownByTheirContentNotTheirName) {
    writeFile(path("picture.tga"), solidPicture(Kind::Png, 5, 3, {10, 200, 30, 255}));
    writeFile(path("picture.png"), solidPicture(Kind::Bmp, 5, 3, {40, 50, 220, 255}));
    writeFile(path("picture.bmp"), solidPicture(Kind::Tga, 5, 3, {250, 120, 0, 255}));
    EXPECT_THAT(drawn("picture.tga"), NearColour(Pixel{10, 200, 30, 255}, 0));
    EXPECT_THAT(drawn("picture.png"), NearColour(Pixel{40, 50, 220, 255}, 0));
    EXPECT_THAT(drawn("picture.bmp"), NearColour(Pixel{250, 120, 0, 255}, 0));
}

// 4096 by 4096 is exactly the most pixels a picture may have.
TEST_F(TextureFiles, TheLargestAllowedPictureLoads) {
    std::vector<std::uint8_t> file = oneBlockDds("DXT1", 0xF800, 0);  // red
    const std::uint32_t side = 4096;
    std::memcpy(&file[12], &side, 4);
    std::memcpy(&file[16], &side, 4);
    const std::vector<std::uint8_t> block(file.end() - 8, file.end());
    for (std::uint32_t i = 1; i < side / 4 * (side / 4); ++i) {
        file.insert(file.end(), block.begin(), block.end());
    }
    writeFile(path("largest.dds"), file);
    EXPECT_THAT(drawn("largest.dds"), NearColour(Pixel{255, 0, 0, 255}, 1));
}

TEST_F(TextureFiles, MipChainsUploadWithEveryLevel) {
    std::vector<std::uint8_t> file = solidDds(4, 2, 0xFF00FF00);
    const std::uint32_t flags = 0x2100F;
    const std::uint32_t levels = 3;  // 4x2, 2x1, 1x1
    std::memcpy(&file[8], &flags, 4);
    std::memcpy(&file[28], &levels, 4);
    file.insert(file.end(), (2 + 1) * 4, 0xFF);
    writeFile(path("mips.dds"), file);
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(createTextureFromFile(*device_, path("mips.dds"), texture), deviceOk);
    EXPECT_EQ(texture->levels(), 3);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
}

TEST_F(TextureFiles, UnreadableFilesFailWithOneLineNamingThem) {
    std::vector<std::uint8_t> jpeg = solidJpeg(64, 64, 10, 20, 30);
    jpeg.resize(jpeg.size() / 2);
    writeFile(path("cut.jpg"), jpeg);
    std::vector<std::uint8_t> cube = solidDds(4, 4, 0xFFFFFFFF);
    const std::uint32_t cubeCaps = 0xFE00;
    std::memcpy(&cube[112], &cubeCaps, 4);
    writeFile(path("cube.dds"), cube);
    writeFile(path("empty.jpg"), {});
    std::vector<std::uint8_t> wide = solidDds(1, 1, 0xFFFFFFFF);
    const std::uint32_t wideWidth = 9000;  // a valid file, beyond what the device makes
    std::memcpy(&wide[16], &wideWidth, 4);
    wide.resize(128 + 9000 * 4, 0);
    writeFile(path("wide.dds"), wide);
    // Small files that declare 16384 by 16384 pixels are refused from their headers.
    std::vector<std::uint8_t> hugeJpeg = solidJpeg(8, 8, 1, 2, 3);
    for (std::size_t i = 2; i + 8 < hugeJpeg.size(); ++i) {
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {  // the frame header
            hugeJpeg[i + 5] = hugeJpeg[i + 7] = 0x40;
            hugeJpeg[i + 6] = hugeJpeg[i + 8] = 0x00;
            break;
        }
    }
    writeFile(path("huge.jpg"), hugeJpeg);
    std::vector<std::uint8_t> hugePng = solidPicture(Kind::Png, 2, 2, {1, 2, 3, 4});
    putBigEndian(hugePng, 16, 16384);
    putBigEndian(hugePng, 20, 16384);
    putBigEndian(hugePng, 29, std::uint32_t(crc32(0, &hugePng[12], 17)));
    writeFile(path("huge.png"), hugePng);
    std::vector<std::uint8_t> damagedPng = solidPicture(Kind::Png, 2, 2, {1, 2, 3, 4});
    damagedPng[damagedPng.size() - 20] ^= 0x10;
    writeFile(path("damaged.png"), damagedPng);
    std::vector<std::uint8_t> hugeBmp = solidPicture(Kind::Bmp, 2, 2, {1, 2, 3, 4});
    const std::uint32_t hugeSide = 16384;
    std::memcpy(&hugeBmp[18], &hugeSide, 4);
    std::memcpy(&hugeBmp[22], &hugeSide, 4);
    writeFile(path("huge.bmp"), hugeBmp);

    struct Case {
        std::string name;
        std::string fault;
    };
    const Case cases[] = {
        {"absent.dds", "cannot open"},
        {"cut.jpg", "bad JPEG"},
        {"cube.dds", "cube maps"},
        {"empty.jpg", "not a DDS, JPEG, PNG, BMP or TGA"},
        {"wide.dds", "cannot make a 9000x1 texture"},
        {"huge.jpg", "picture too large (16384x16384)"},
        {"huge.png", "PNG: picture too large (16384x16384)"},
        {"damaged.png", "PNG: checksum of chunk IDAT is wrong"},
        {"huge.bmp", "BMP: picture too large (16384x16384)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Texture> texture;
        testing::internal::CaptureStderr();
        EXPECT_NE(createTextureFromFile(*device_, path(c.name), texture), deviceOk) << c.name;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(texture, nullptr);
        EXPECT_NE(printed.find(path(c.name)), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.fault), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

}  // namespace
