#include "formats/x_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "formats/x_test_files.h"

namespace {

// A ship: a hull with a quad and a triangle in two materials (one shared by
// reference), a mast frame with a child flag, normals, coordinates, an
// unknown skin object, and one animation.
const char* const shipBody = R"(
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
template MeshMaterialList {
 <F6F23F42-7686-11cf-8F52-0040333594A3>
 DWORD nMaterials;
 DWORD nFaceIndexes;
 array DWORD faceIndexes[nFaceIndexes];
 [Material <3D82AB4D-62DA-11CF-AB39-0020AF71E433>]
}
Header { 1; 0; 1; }
# shared paint
Material Tar {
 0.1;0.1;0.1;1.0;;
 5.0;
 0.0;0.0;0.0;;
 0.0;0.0;0.0;;
}
Frame Ship {
 FrameTransformMatrix {
  1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;;
 }
 Mesh Hull {
  5;
  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;;
  2;
  4;0,1,2,3;,
  3;1,4,2;;
  MeshNormals {
   2;
   0;0;-1;, 0;0;1;;
   2;
   4;0,0,0,0;,
   3;1,1,1;;
  }
  MeshTextureCoords {
   5;
   0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.25;;
  }
  MeshMaterialList {
   2;
   2;
   1,
   0;;
   { Tar }
   Material Sail {
    1.000000;0.500000;0.250000;0.750000;;
    12;
    0.2;0.3;0.4;;
    0.0;0.1;0.0;;
    TextureFilename { "sail.dds"; }
   }
  }
  SkinWeights {
   "Bone";
   2;
   0, 1;
   1.0, 1.0;
   1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;
  }
 }
 Frame Mast {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,5,0,1;; }
  Frame Flag {
   FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; }
  }
 }
 Frame Rudder { }
}
AnimTicksPerSecond { 30; }
AnimationSet Sway {
 Animation {
  { Mast }
  AnimationKey {
   0;
   2;
   0;4;1.0,0.0,0.0,0.0;;,
   30;4;0.0,0.0,1.0,0.0;;;
  }
  AnimationKey {
   2;
   1;
   15;3;0.0,5.0,0.0;;;
  }
  AnimationOptions { 1; 0; }
 }
}
)";

// A failure is recorded but does not stop the test, and the file is returned in whatever state the
// reader left it.
XFile mustRead(const xtest::Bytes& bytes) {
    XFile file;
    std::string error;
    EXPECT_TRUE(readXFile(bytes, file, error)) << error;
    return file;
}

// Returns a placeholder when the read succeeds or gives no reason. Neither contains a reason the
// tests look for, so both cases fail the search instead of passing unnoticed.
std::string failureOf(const xtest::Bytes& bytes) {
    XFile file;
    std::string error;
    if (readXFile(bytes, file, error)) {
        return "(read without error)";
    }
    return error.empty() ? "(failed without a reason)" : error;
}

TEST(XReader, TextShipHasItsFrameTreeMeshAndMaterials) {
    const XFile file = mustRead(xtest::textFile(shipBody));
    ASSERT_EQ(file.frames.size(), 1u);
    const XFrame& ship = file.frames[0];
    EXPECT_EQ(ship.name, "Ship");
    // The translation is in the last row of the matrix, at elements 12 to 14, in the order the
    // file lists them.
    EXPECT_EQ(ship.transform[12], 10.0f);
    EXPECT_EQ(ship.transform[14], 30.0f);
    ASSERT_EQ(ship.children.size(), 2u);
    EXPECT_EQ(ship.children[0].name, "Mast");
    EXPECT_EQ(ship.children[0].transform[0], 2.0f);
    ASSERT_EQ(ship.children[0].children.size(), 1u);
    EXPECT_EQ(ship.children[0].children[0].name, "Flag");
    EXPECT_EQ(ship.children[0].children[0].transform[13], 1.0f);
    EXPECT_EQ(ship.children[1].name, "Rudder");
    // A frame without a FrameTransformMatrix gets the identity rather than zeros.
    EXPECT_EQ(ship.children[1].transform, X_IDENTITY);

    ASSERT_EQ(ship.meshes.size(), 1u);
    const XMesh& hull = ship.meshes[0];
    EXPECT_EQ(hull.name, "Hull");
    ASSERT_EQ(hull.positions.size(), 5u);
    EXPECT_EQ(hull.positions[4], (XVector{2, 0, 0}));
    ASSERT_EQ(hull.faces.size(), 2u);
    EXPECT_EQ(hull.faces[0], (XFace{0, 1, 2, 3}));
    EXPECT_EQ(hull.faces[1], (XFace{1, 4, 2}));
    EXPECT_EQ(hull.normals[1], (XVector{0, 0, 1}));
    // Normals have faces of their own, with one index per corner, separate from the position
    // indices.
    EXPECT_EQ(hull.normalFaces[1], (XFace{1, 1, 1}));
    ASSERT_EQ(hull.textureCoords.size(), 5u);
    EXPECT_EQ(hull.textureCoords[4][1], 0.25f);
    // There is one entry per face: the quad uses material 1 and the triangle material 0.
    EXPECT_EQ(hull.faceMaterials, (std::vector<std::uint32_t>{1, 0}));

    // The list holds a reference followed by an inline material. Both must land in file order, or
    // the face indices would point at the wrong one.
    ASSERT_EQ(hull.materials.size(), 2u);
    EXPECT_EQ(hull.materials[0].name, "Tar");
    EXPECT_EQ(hull.materials[0].power, 5.0f);
    EXPECT_TRUE(hull.materials[0].textureFilename.empty());
    const XMaterial& sail = hull.materials[1];
    EXPECT_EQ(sail.diffuse, (XColor{1.0f, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(sail.power, 12.0f);
    // The file gives specular and emissive only three components, and the fourth is filled with 1.
    EXPECT_EQ(sail.specular, (XColor{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(sail.emissive, (XColor{0.0f, 0.1f, 0.0f, 1.0f}));
    EXPECT_EQ(sail.textureFilename, "sail.dds");
}

TEST(XReader, TextShipHasItsAnimation) {
    const XFile file = mustRead(xtest::textFile(shipBody));
    EXPECT_EQ(file.ticksPerSecond, 30u);
    ASSERT_EQ(file.animationSets.size(), 1u);
    EXPECT_EQ(file.animationSets[0].name, "Sway");
    ASSERT_EQ(file.animationSets[0].animations.size(), 1u);
    const XAnimation& a = file.animationSets[0].animations[0];
    // The animation finds its frame through the reference inside it, by name.
    EXPECT_EQ(a.frameName, "Mast");
    ASSERT_EQ(a.rotationKeys.size(), 2u);
    EXPECT_EQ(a.rotationKeys[1].time, 30u);
    // The four values are kept in the order of the file.
    EXPECT_EQ(a.rotationKeys[1].values, (std::array<float, 4>{0, 0, 1, 0}));
    ASSERT_EQ(a.positionKeys.size(), 1u);
    EXPECT_EQ(a.positionKeys[0].values[1], 5.0f);
    // The body has only key types 0 and 2, so nothing may end up among the scale keys.
    EXPECT_TRUE(a.scaleKeys.empty());
}

// The ship followed twice by the same 20 KiB of comment lines that do not
// repeat within themselves: the second copy deflates to references 20 KiB back.
std::string withFarRepeats(const std::string& body) {
    std::string noise;
    std::uint32_t state = 12345;
    while (noise.size() < 20 * 1024) {
        noise += "# ";
        for (int i = 0; i < 62; ++i) {
            state = state * 1103515245u + 12345u;
            noise += char('a' + (state >> 16) % 26);
        }
        noise += '\n';
    }
    return body + noise + noise;
}

TEST(XReader, EveryEncodingReadsTheSame) {
    const XFile text = mustRead(xtest::textFile(shipBody));
    const struct {
        const char* name;
        xtest::Bytes bytes;
    } encodings[] = {
        {"binary", xtest::binaryFile(shipBody)},
        {"binary with doubles", xtest::binaryFile(shipBody, true)},
        {"compressed text, one block", xtest::compressedText(shipBody, 60000)},
        {"compressed text, small blocks", xtest::compressedText(shipBody, 97)},
        {"compressed binary", xtest::compressedBinary(shipBody, 128)},
        {"compressed text, reaching 20 KiB back",
         xtest::compressedText(withFarRepeats(shipBody), 4096)},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(mustRead(e.bytes) == text);
    }
}

// A single top-level object, so any cut before its closing brace is damage.
const char* const frameOnly = R"(Frame Box {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "a.dds"; } } }
  VertexDuplicationIndices { 3; 3; 0, 1, 2; }
 }
}
)";

TEST(XReader, EveryCutOfAFileFails) {
    const struct {
        const char* name;
        xtest::Bytes bytes;
        std::size_t intactFrom;  // cuts at or past this still hold the whole object
    } encodings[] = {
        {"text", xtest::textFile(frameOnly), 16 + std::string(frameOnly).rfind('}') + 1},
        {"binary", xtest::binaryFile(frameOnly), xtest::binaryFile(frameOnly).size()},
        {"compressed", xtest::compressedText(frameOnly, 50),
         xtest::compressedText(frameOnly, 50).size()},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.name);
        // The uncut file has to read first, or the failures below would prove nothing about the
        // cuts.
        mustRead(e.bytes);
        // A bare header is an empty file; every longer cut breaks the object.
        for (std::size_t cut = 17; cut < e.intactFrom; ++cut) {
            const xtest::Bytes part(e.bytes.begin(), e.bytes.begin() + cut);
            XFile file;
            std::string error;
            EXPECT_FALSE(readXFile(part, file, error)) << "cut at " << cut;
            // A refusal without a reason counts as a failure of its own.
            EXPECT_FALSE(error.empty()) << "cut at " << cut;
        }
    }
}

// The argument is everything between the mesh's braces, so a case can append child objects after
// the vertices and faces.
std::string withMesh(const std::string& meshBody) {
    return "Frame F { Mesh M {" + meshBody + "} }";
}

// Three vertices and one face, complete in itself, for cases where the fault lies in a child
// object.
const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";

TEST(XReader, DamagedDataFailsWithItsReason) {
    // Counts have to be checked against the data that is left: a count of 4000000000 is refused
    // with a reason rather than used to reserve memory. Indices start at 0, so index 3 is already
    // out of range for three vertices.
    const struct {
        const char* name;
        // In the DeclData rows the words must come out even. A three-float element on three
        // vertices needs 9 words, so 8 are refused. The word 2143289344 is 0x7FC00000, the bit
        // pattern of a NaN, and is refused although it is a valid integer.
        std::string body;
        // Only a part of the message is given, which leaves its other wording free to change.
        const char* reason;
    } cases[] = {
        {"too few vertices", withMesh("4; 0;0;0;, 1;0;0;, 0;1;0;;"), "exceeds the data"},
        {"absurd count", withMesh("4000000000; 0;0;0;;"), "exceeds the data"},
        {"negative count", withMesh("-1; 0;0;0;;"), "not a whole number"},
        {"fractional count", withMesh("1.5; 0;0;0;; 0;;"), "not a whole number"},
        {"values past the counts", withMesh("1; 0;0;0;; 0;; 5;"), "1 values more than"},
        {"face index out of range", withMesh("3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;;"),
         "uses index 3 of 3"},
        {"normal faces short", withMesh(triangle + "MeshNormals { 1; 0;0;1;; 0;; }"),
         "0 normal faces for 1"},
        {"normal face corners differ",
         withMesh(triangle + "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }"), "has 4 corners"},
        {"normal index out of range",
         withMesh(triangle + "MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; }"), "uses index 1 of 1"},
        {"coordinates per vertex", withMesh(triangle + "MeshTextureCoords { 2; 0;0;, 1;1;; }"),
         "2 coordinates for 3"},
        {"colour for missing vertex", withMesh(triangle + "MeshVertexColors { 1; 7; 1;1;1;1;;; }"),
         "colour for vertex 7"},
        {"material index out of range",
         withMesh(triangle +
                  "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }"),
         "material 1 of 1"},
        {"material missing",
         withMesh(triangle +
                  "MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }"),
         "lists 2 materials but holds 1"},
        {"unknown reference", withMesh(triangle + "MeshMaterialList { 1; 1; 0;; { Nowhere } }"),
         "unknown object 'Nowhere'"},
        {"texture name not a string",
         withMesh(triangle + "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                             "0;0;0;; TextureFilename { 5; } } }"),
         "not a string"},
        {"float out of range", withMesh("1; 0;1e39;0;; 0;;"), "out of a float's range"},
        {"short matrix", "Frame F { FrameTransformMatrix { 1,0,0,0;; } }", "data ends before"},
        {"key with wrong value count",
         "AnimationSet S { Animation { { F } AnimationKey { 2; 1; 0;4;0,0,0,0;;; } } }",
         "has 4 values, its type 3"},
        {"unknown key type", "AnimationSet S { Animation { AnimationKey { 7; 0; } } }",
         "unknown key type 7"},
        {"unterminated string", "Frame F { Mesh { 0; 0; } } \"abc", "unterminated string"},
        {"stray character", "Frame F { @ }", "unexpected character '@'"},
        {"control byte", "Frame F { \x01 }", "unexpected byte 0x01"},
        {"bad number", "Frame F { FrameTransformMatrix { 1.2.3 } }", "bad number '1.2.3'"},
        {"unbalanced brace", "Frame F { Frame G { }", "file ends inside Frame F"},
        {"object without brace", "Frame F 5 { }", "lacks its '{'"},
        {"template without class id", "template T { DWORD x; }", "lacks its class id"},
        {"vertex data of the wrong length",
         withMesh(triangle + "DeclData { 1; 2;0;3;0;; 8; 0,0,0,0,0,0,0,0; }"),
         "8 words for 3 vertices of 3"},
        {"unknown vertex element", withMesh(triangle + "DeclData { 1; 17;0;3;0;; 0; }"),
         "unknown vertex element type 17"},
        {"vertex data not a number",
         withMesh(triangle + "DeclData { 1; 0;0;5;0;; 3; 2143289344, 0, 0; }"),
         "not a finite number"},
        {"vertex format with blend weights", withMesh(triangle + "FVFData { 6; 0; }"),
         "has blend weights"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message after the check is evaluated only when the check fails, so the second read
        // costs nothing in a passing run.
        EXPECT_NE(failureOf(xtest::textFile(c.body)).find(c.reason), std::string::npos)
            << failureOf(xtest::textFile(c.body));
    }
}

TEST(XReader, DeepNestingIsRefused) {
    // The braces balance, so depth is the only thing wrong with this body.
    std::string body;
    for (int i = 0; i < 300; ++i) {
        body += "Frame {";
    }
    body += std::string(300, '}');
    EXPECT_NE(failureOf(xtest::textFile(body)).find("nested too deeply"), std::string::npos);
}

TEST(XReader, NestingHoldsExactlyAtItsLimitOf128Objects) {
    // Builds a chain of unnamed frames, each inside the one before, with as many closing braces as
    // opening ones.
    const auto nested = [](int depth) {
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += "Frame {";
        }
        return xtest::textFile(body + std::string(depth, '}'));
    };
    // Depths 128 and 129 pin the limit from both sides, so a check that is off by one fails one of
    // the two.
    const XFile deepest = mustRead(nested(128));
    EXPECT_FALSE(deepest.frames.empty());
    EXPECT_NE(failureOf(nested(129)).find("nested too deeply"), std::string::npos);
}

TEST(XReader, BadHeadersFail) {
    // The two compressed rows pass their length of 28 because they contain zero bytes, at the
    // first of which a plain literal would end. Their total is 0x13, or 19: the header's 16 bytes
    // plus 3 of content. In the last row a block claims 0x40 bytes where only 4 are left.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "shorter than its header"},
        {"short", "xof 0303txt", "shorter than its header"},
        {"no signature", "abc 0303txt 0032 Frame{}", "signature"},
        {"unknown encoding", "xof 0303xml 0032", "unknown encoding"},
        {"unknown float size", "xof 0303txt 0016", "unknown float size"},
        {"compressed without size", "xof 0303tzip0032\x01", "ends before its size"},
        {"compressed without marker",
         std::string("xof 0303tzip0032\x13\0\0\0\x03\0\x04\0XY\x03\0", 28), "without its marker"},
        {"compressed block past the end",
         std::string("xof 0303tzip0032\x13\0\0\0\x03\0\x40\0CK\x03\0", 28), "overruns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(failureOf(xtest::bytesOf(c.bytes)).find(c.reason), std::string::npos)
            << failureOf(xtest::bytesOf(c.bytes));
    }
}

TEST(XReader, CorruptCompressedDataFails) {
    xtest::Bytes bytes = xtest::compressedText(frameOnly, 64);
    // Total size off by one: the blocks no longer add up.
    xtest::Bytes wrongTotal = bytes;
    // The total is stored in four bytes, low byte first, right after the 16-byte header.
    wrongTotal[16] ^= 1;
    EXPECT_NE(failureOf(wrongTotal).find("blocks hold"), std::string::npos);
    // Writers disagree on whether the total counts the header: both read.
    xtest::Bytes withoutHeader = bytes;
    // Puts the total together from its bytes so that the header's 16 can be taken off it. The loop
    // below writes the result back in the same byte order.
    const std::uint32_t total = bytes[16] | bytes[17] << 8 | bytes[18] << 16 | bytes[19] << 24;
    for (int i = 0; i < 4; ++i) {
        withoutHeader[16 + i] = static_cast<std::uint8_t>((total - 16) >> (8 * i));
    }
    EXPECT_TRUE(mustRead(withoutHeader) == mustRead(bytes));
    // A block that claims more plain bytes than its data inflates to.
    xtest::Bytes wrongPlain = bytes;
    // The first block starts at byte 20 with its plain size, low byte first. The sum of the blocks
    // is now off by one as well, but the reason has to name the block.
    wrongPlain[20] += 1;
    EXPECT_NE(failureOf(wrongPlain).find("corrupt compressed block"), std::string::npos);
}

TEST(XReader, OversizedFilesAreRefused) {
    // Just over 32 MiB of zeros, which shrink to a small file. A limit on the file's own size
    // would let it through, so the decompressed size needs one too.
    const xtest::Bytes zeros((32u << 20) + 65535, 0);
    EXPECT_NE(failureOf(xtest::compressedFile("xof 0303tzip0032", zeros, 65535))
                  .find("decompressed size is absurd"),
              std::string::npos);
    // Blanks are legal between objects, so the size alone can be the cause of the refusal here.
    xtest::Bytes huge = xtest::textFile("");
    huge.resize(huge.size() + (32u << 20) + 1, ' ');
    EXPECT_NE(failureOf(huge).find("too large"), std::string::npos);
}

TEST(XReader, BinaryDamageFails) {
    const xtest::Bytes good = xtest::binaryFile(frameOnly);
    xtest::Bytes unknownToken = good;
    // Tokens start right after the 16-byte header and open with a two-byte code, so this replaces
    // the first one.
    unknownToken[16] = 99;
    EXPECT_NE(failureOf(unknownToken).find("unknown token 99"), std::string::npos);
    // A name whose length runs past the end of the file.
    xtest::Bytes longName = good;
    // The first token is the name "Frame", whose length takes bytes 18 to 21, low byte first.
    // Setting the outer two turns 5 into 0x7F0000FF, far past the end of the file but still
    // positive as a signed number.
    longName[18] = 0xFF;
    longName[21] = 0x7F;
    EXPECT_NE(failureOf(longName).find("ends inside a token"), std::string::npos);
}

TEST(XReader, AcceptsWhatExportersWrite) {
    // Four spellings of the same triangle. The reader has to rely on the counts and not on the
    // separators, which may be missing or doubled.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"no separators", "Frame F { Mesh { 3 0 0 0 1 0 0 0 1 0 1 3 0 1 2 } }"},
        {"doubled separators",
         "Frame F { Mesh { 3;; 0;0;0;;, 1;0;0;;, 0;1;0;;; 1;; 3;0,1,2;;; } }"},
        {"comments",
         "// made by hand\nFrame F { # a box\n Mesh { 3; 0;0;0;, 1;0;0;, // x\n"
         " 0;1;0;; 1; 3;0,1,2;; } }"},
        {"explicit signs and exponents",
         "Frame F { Mesh { 3; +0;0;0e0;, 1.0E0;0;-0;, 0;1;0;; 1; 3;0,1,2;; } }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XFile file = mustRead(xtest::textFile(c.body));
        ASSERT_EQ(file.frames.size(), 1u);
        ASSERT_EQ(file.frames[0].meshes.size(), 1u);
        const XMesh& m = file.frames[0].meshes[0];
        // The row with signs also writes -0, which compares equal to 0, so one expected value
        // serves for each row.
        EXPECT_EQ(m.positions, (std::vector<XVector>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        EXPECT_EQ(m.faces, (std::vector<XFace>{{0, 1, 2}}));
    }
}

TEST(XReader, NamesStringsAndLineEndsAsExportersWriteThem) {
    // Names may start with a digit, so "1Box" must not be taken for a number. Some lines end in a
    // lone carriage return and others in a pair, and a comment must not swallow the mesh that
    // follows it.
    const std::string body =
        "Frame 1Box {\r  // comment ends at a lone CR\r  Mesh 2nd_mesh { 3; 0;0;0;, 1;0;0;, "
        "0;1;0;;\r\n 1; 3;0,1,2;;\r\n"
        "  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\r"
        "   TextureFilename { \"Textures\\\\say \\\"hi\\\".dds\"; } } }\r"
        "  MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; } } }\r"
        "Frame Plain { TextureFilename { \"C:\\art\\wood.bmp\"; } }";
    const XFile file = mustRead(xtest::textFile(body));
    // The second frame is there for its string, where a single backslash stands before a letter.
    // It has to be read past without an error.
    ASSERT_EQ(file.frames.size(), 2u);
    EXPECT_EQ(file.frames[0].name, "1Box");
    ASSERT_EQ(file.frames[0].meshes.size(), 1u);
    EXPECT_EQ(file.frames[0].meshes[0].name, "2nd_mesh");
    // In the file the string holds a doubled backslash and quotes with a backslash before them,
    // and each pair comes out as one character.
    EXPECT_EQ(file.frames[0].meshes[0].materials[0].textureFilename, "Textures\\say \"hi\".dds");
    EXPECT_EQ(file.frames[0].meshes[0].textureCoords.size(), 3u);

    // Each kind of line end counts one line in the reasons.
    EXPECT_NE(failureOf(xtest::textFile("Frame A {\r\rFrame B {\r\n@ } }")).find("line 4"),
              std::string::npos);
    // The backslash before the second quote makes that quote part of the string, so nothing closes
    // it.
    EXPECT_NE(failureOf(xtest::textFile("Frame A { \"one\\\"\n")).find("unterminated string"),
              std::string::npos);
}

// Vertex data is written as whole numbers that hold the bits of a float, so 1.0f becomes
// 1065353216.
std::string word(float value) {
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

TEST(XReader, VertexDataFillsWhatTheOtherChildrenLeaveOut) {
    // Per vertex: a skipped float, a normal, a colour and texture coordinates.
    std::string data;
    // Each vertex takes 7 words: one skipped float, three for the normal, one for the colour and
    // two for the coordinates. Three vertices make the 21 announced below.
    for (int i = 0; i < 3; ++i) {
        data += word(9) + "," + word(0) + "," + word(float(i)) + "," + word(1) + "," +
                std::to_string(0x80FF4000u + unsigned(i)) + "," + word(0.5f) + "," +
                word(float(i) / 4) + (i < 2 ? "," : ";");
    }
    // Each element gives a type, a method, a usage and a usage index, and the elements lie in this
    // order within a vertex. The first one is not wanted, but its word still has to be stepped
    // over, or the normals would start one word early.
    const std::string decl =
        "DeclData { 4; 0;0;0;0;, 2;0;3;0;, 4;0;10;0;, 1;0;5;0;; 21; " + data + " }";
    const XMesh fromDecl = mustRead(xtest::textFile(withMesh(triangle + decl))).frames[0].meshes[0];
    EXPECT_EQ(fromDecl.normals, (std::vector<XVector>{{0, 0, 1}, {0, 1, 1}, {0, 2, 1}}));
    // Each corner takes its own vertex's normal.
    EXPECT_EQ(fromDecl.normalFaces, fromDecl.faces);
    // Vertex 2 has 0.5 as its first coordinate and 2 / 4 as its second.
    EXPECT_EQ(fromDecl.textureCoords[2], (std::array<float, 2>{0.5f, 0.5f}));
    ASSERT_EQ(fromDecl.vertexColors.size(), 3u);
    // The word for vertex 1 is 0x80FF4001, with alpha in the high byte, then red, green and blue.
    // The result puts alpha last and divides each byte by 255.
    EXPECT_EQ(fromDecl.vertexColors[1], (XColor{1, 64 / 255.0f, 1 / 255.0f, 128 / 255.0f}));

    // The mesh's own normals come first, wherever the vertex data stands.
    const XMesh ownNormals =
        mustRead(
            xtest::textFile(withMesh(triangle + decl + "MeshNormals { 1; 1;0;0;; 1; 3;0,0,0;; }")))
            .frames[0]
            .meshes[0];
    // The mesh's single normal replaces the three from the vertex data, while the coordinates are
    // still taken from there.
    EXPECT_EQ(ownNormals.normals, (std::vector<XVector>{{1, 0, 0}}));
    EXPECT_EQ(ownNormals.textureCoords, fromDecl.textureCoords);

    // A vertex format code: normal, diffuse colour, then texture coordinates.
    std::string fvf;
    // Here a vertex takes 6 words: three for the normal, one for the colour and two for the
    // coordinates, 18 in all.
    for (int i = 0; i < 3; ++i) {
        fvf += word(0) + "," + word(-1) + "," + word(0) + "," + std::to_string(0xFF0000FFu) + "," +
               word(float(i)) + "," + word(2) + (i < 2 ? "," : ";");
    }
    // The code 338 is 256 + 64 + 16 + 2: one set of coordinates, diffuse colour, normal and
    // position. The position bit is set, yet the data holds no positions, so the reader must not
    // count words for them.
    const XMesh fromFvf =
        mustRead(xtest::textFile(withMesh(triangle + "FVFData { 338; 18; " + fvf + " }")))
            .frames[0]
            .meshes[0];
    EXPECT_EQ(fromFvf.normals[2], (XVector{0, -1, 0}));
    EXPECT_EQ(fromFvf.textureCoords[1], (std::array<float, 2>{1, 2}));
    // 0xFF0000FF has full alpha in its high byte and full blue in its low byte.
    EXPECT_EQ(fromFvf.vertexColors[0], (XColor{0, 0, 1, 1}));
}

// Two words for the four halves of a normal, one for the two of a texture
// coordinate, low half first; the values span subnormals to the largest.
TEST(XReader, HalfFloatVertexDataDecodesAtItsScale) {
    auto pack = [](std::uint16_t low, std::uint16_t high) {
        return std::to_string(std::uint32_t(low) | std::uint32_t(high) << 16);
    };
    const std::string data = pack(0x3800, 0xC000) + "," + pack(0x6400, 0) + "," +
                             pack(0x3800, 0x3400) + "," +  // 0.5, -2, 1024; 0.5, 0.25
                             pack(0x0010, 0x4200) + "," + pack(0xB400, 0) + "," +
                             pack(0x3E00, 0x3A00) + "," +  // 2^-20, 3, -0.25; 1.5, 0.75
                             pack(0x7BFF, 0x3000) + "," + pack(0x4000, 0) + "," +
                             pack(0x0001, 0xBC00) + ";";  // 65504, 0.125, 2; 2^-24, -1
    const XMesh mesh =
        mustRead(xtest::textFile(
                     withMesh(triangle + "DeclData { 2; 16;0;3;0;, 15;0;5;0;; 9; " + data + " }")))
            .frames[0]
            .meshes[0];
    EXPECT_EQ(mesh.normals,
              (std::vector<XVector>{
                  {0.5f, -2, 1024}, {std::ldexp(1.0f, -20), 3, -0.25f}, {65504, 0.125f, 2}}));
    EXPECT_EQ(mesh.textureCoords, (std::vector<std::array<float, 2>>{
                                      {0.5f, 0.25f}, {1.5f, 0.75f}, {std::ldexp(1.0f, -24), -1}}));
}

// The vertex format gives each set its own size in two bits: the data steps over
// the sets after the first by their sizes, and the first gives the coordinates.
TEST(XReader, VertexFormatsWithSeveralCoordinateSetsGiveTheFirstSet) {
    // Diffuse colour, three sets: two floats, four floats, one float.
    const std::uint32_t code = 0x2 | 0x40 | 0x300 | 2u << 18 | 3u << 20;
    std::string fvf;
    for (int i = 0; i < 3; ++i) {
        fvf += std::to_string(0xFF00FF00u + unsigned(i)) + "," + word(float(i)) + "," +
               word(10 + float(i)) + "," + word(7) + "," + word(8) + "," + word(9) + "," + word(5) +
               "," + word(6) + (i < 2 ? "," : ";");
    }
    const XMesh mesh =
        mustRead(xtest::textFile(withMesh(triangle + "FVFData { " + std::to_string(code) +
                                          "; 24; " + fvf + " }")))
            .frames[0]
            .meshes[0];
    EXPECT_EQ(mesh.textureCoords, (std::vector<std::array<float, 2>>{{0, 10}, {1, 11}, {2, 12}}));
    ASSERT_EQ(mesh.vertexColors.size(), 3u);
    EXPECT_EQ(mesh.vertexColors[2], (XColor{0, 1, 2 / 255.0f, 1}));
}

TEST(XReader, VerticesAVertexColourListLeavesOutAreWhite) {
    const XMesh mesh =
        mustRead(xtest::textFile(withMesh(triangle + "MeshVertexColors { 1; 1; 0;0;1;0.5;;; }")))
            .frames[0]
            .meshes[0];
    EXPECT_EQ(mesh.vertexColors,
              (std::vector<XColor>{{1, 1, 1, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}}));
}

TEST(XReader, SkinsAndUnknownTemplatesAreReadAndLeftOut) {
    // The unknown object holds a number, a reference and a nested object with a string. The reader
    // has to match its braces to find where it ends, without adding anything to the mesh.
    const std::string body =
        "template Custom { <11111111-2222-3333-4444-555555555555> DWORD a; }"
        "Frame Bone { Frame Hull {} }"
        "Frame Root { Mesh Skin { " +
        triangle +
        " XSkinMeshHeader { 1; 1; 1; }"
        " SkinWeights { \"Bone\"; 2; 0, 1; 0.5, 0.5; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }"
        " VertexDuplicationIndices { 3; 3; 0, 1, 2; }"
        " Custom { 7; { Bone } Nested { \"x\"; } } } }";
    const XFile file = mustRead(xtest::textFile(body));
    // Only Bone and Root stand at the top level. Hull is inside Bone, and the mentions of Bone
    // within the mesh add no frame.
    ASSERT_EQ(file.frames.size(), 2u);
    const XMesh& skin = file.frames[1].meshes[0];
    EXPECT_EQ(skin.name, "Skin");
    EXPECT_EQ(skin.positions.size(), 3u);
    EXPECT_EQ(skin.faces, (std::vector<XFace>{{0, 1, 2}}));
}

TEST(XReader, ExporterVariantsOfMaterialsAndKeys) {
    // Gathers several departures at once: two material indices for three faces, a capital N in
    // TextureFileName, a matrix key, and position keys written with the later time first.
    const std::string body =
        "Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,1,2;, 3;0,1,2;;"
        " MeshMaterialList { 2; 2; 0, 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }"
        "  Material { 0;0;0;1;; 0; 0;0;0;; 0;0;0;; TextureFileName { \"x.jpg\"; } } } } }"
        "AnimationSet { Animation { { F } AnimationKey { 3; 1; "
        "0;16;1,0,0,0,0,1,0,0,0,0,1,0,4,5,6,1;;; }"
        " AnimationKey { 2; 2; 20;3;1,1,1;;, 10;3;0,0,0;;; } } }";
    const XFile file = mustRead(xtest::textFile(body));
    const XMesh& m = file.frames[0].meshes[0];
    // A short face list repeats its last index.
    EXPECT_EQ(m.faceMaterials, (std::vector<std::uint32_t>{0, 1, 1}));
    // The spelling with the capital N has to be accepted like the usual one.
    EXPECT_EQ(m.materials[1].textureFilename, "x.jpg");
    const XAnimation& a = file.animationSets[0].animations[0];
    ASSERT_EQ(a.matrixKeys.size(), 1u);
    // The key's translation is 4, 5, 6 at elements 12 to 14, so element 13 is 5.
    EXPECT_EQ(a.matrixKeys[0].values[13], 5.0f);
    // Keys come out in time order whatever the file's order.
    ASSERT_EQ(a.positionKeys.size(), 2u);
    EXPECT_EQ(a.positionKeys[0].time, 10u);
    EXPECT_EQ(a.positionKeys[1].time, 20u);
    // Without an AnimTicksPerSecond object the rate stays 0, which tells a caller that the file
    // gave none.
    EXPECT_EQ(file.ticksPerSecond, 0u);
}

TEST(XReader, MeshesOutsideFramesGetAFrame) {
    // Shared is used by two frames and Loose by none, though both are written at the top level.
    const std::string body =
        "Mesh Shared { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"
        "Mesh Loose { 3; 0;0;0;, 2;0;0;, 0;2;0;; 1; 3;0,1,2;; }"
        "Frame A { { Shared } } Frame B { { Shared } }";
    const XFile file = mustRead(xtest::textFile(body));
    // A and B come first and the frame made for Loose last. A fourth frame would mean that Shared
    // had been placed on its own as well.
    ASSERT_EQ(file.frames.size(), 3u);
    EXPECT_EQ(file.frames[0].name, "A");
    EXPECT_EQ(file.frames[0].meshes[0].name, "Shared");
    EXPECT_EQ(file.frames[1].meshes[0].name, "Shared");
    // Only the mesh no frame uses stands on its own.
    EXPECT_EQ(file.frames[2].name, "");
    EXPECT_EQ(file.frames[2].meshes[0].name, "Loose");
}

TEST(XReader, RepeatedReferencesCannotInflateAFile) {
    // The mesh is written once, in about 140 KB of text, but 400 references to it would ask for
    // 8,000,000 vertices. The limits on file size do not catch this, so the references need one of
    // their own.
    std::string mesh = "Mesh Big { 20000;";
    for (int i = 0; i < 20000; ++i) {
        mesh += "0;0;0;,";
    }
    mesh += "; 0;; }";
    std::string frame = "Frame F {";
    for (int i = 0; i < 400; ++i) {
        frame += "{Big}";
    }
    frame += "}";
    EXPECT_NE(failureOf(xtest::textFile(mesh + frame)).find("referenced more often"),
              std::string::npos);
    // The same for animations: 20000 keys referenced 100 times would make 2,000,000. Their
    // references are resolved in an animation set rather than a frame, so they are tested
    // separately.
    std::string keys = "Animation Long { AnimationKey { 2; 20000;";
    for (int i = 0; i < 20000; ++i) {
        keys += std::to_string(i) + ";3;0,0,0;;,";
    }
    keys += "; } }";
    std::string set = "AnimationSet S {";
    for (int i = 0; i < 100; ++i) {
        set += "{Long}";
    }
    set += "}";
    EXPECT_NE(failureOf(xtest::textFile(keys + set)).find("referenced more often"),
              std::string::npos);
}

}  // namespace
