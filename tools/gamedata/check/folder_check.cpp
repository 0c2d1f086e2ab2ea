#include "check/folder_check.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "asset_names.h"
#include "formats/asset_catalogue.h"
#include "formats/dds.h"
#include "formats/global_settings_file.h"
#include "formats/ico.h"
#include "formats/sound_bank_file.h"
#include "formats/wave_bank_file.h"
#include "formats/x_reader.h"
#include "level_check.h"
#include "platform/d3d9/texture_decode.h"
#include "platform/dshow/picture_reader.h"
#include "platform/dshow/sound_reader.h"
#include "platform/files/file_names.h"
#include "platform/files/file_reader.h"
#include "platform/files/game_files.h"
#include "platform/files/report.h"
#include "stage_text.h"

namespace {

// The video as the game plays it: every picture decodes, and the sound track
// is there and not silent.
bool videoPlayable(std::vector<std::uint8_t> bytes, std::string& error) {
    constexpr int packetBudget = 64;
    const auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    PictureReader pictures;
    if (!pictures.open(shared, error)) {
        return false;
    }
    int shown = 0;
    VideoPicture picture;
    for (ReadResult r; (r = pictures.next(picture, packetBudget)) != ReadResult::End;) {
        shown += r == ReadResult::Frame ? 1 : 0;
    }
    if (shown == 0) {
        error = "no picture decodes";
        return false;
    }
    SoundReader sound;
    if (!sound.open(shared, error)) {
        return false;
    }
    bool heard = false;
    std::vector<std::int16_t> samples;
    for (ReadResult r; (r = sound.next(samples, packetBudget)) != ReadResult::End;) {
        for (std::int16_t s : r == ReadResult::Frame ? samples : std::vector<std::int16_t>{}) {
            heard = heard || s > 1000 || s < -1000;
        }
    }
    if (!heard) {
        error = "its sound track is silent";
        return false;
    }
    return true;
}

class Checker {
  public:
    // The folder is the game's only root while the check runs, so each file
    // is found as the game would find it there.
    explicit Checker(const std::string& folder)
        : folder_(std::filesystem::absolute(folder).string()), previousRoots_(gameRoots()) {
        setGameRoots({folder_});
    }
    ~Checker() { setGameRoots(previousRoots_); }

    std::vector<GameFolderFault> run() {
        const AssetNames& names = requiredAssets();
        for (const std::string& model : names.models) {
            checkModel(model);
        }
        for (const std::string& texture : names.textures) {
            checkTexture(texture);
        }
        IconImage icon;
        std::string error;
        if (const auto bytes = read(names.icon, FileKind::Icon);
            bytes && !decodeIcon(*bytes, 32, icon, error)) {
            fault(names.icon, error);
        }
        if (const auto bytes = read(names.video, FileKind::Video);
            bytes && !videoPlayable(*bytes, error)) {
            fault(names.video, error);
        }
        checkChambers();
        checkSoundBanks();
        checkStages();
        return faults_;
    }

  private:
    void fault(const std::string& file, const std::string& what) {
        faults_.push_back({file, what});
    }

    // The file's bytes, or nothing when it is missing or unreadable, which is
    // a fault of its own.
    std::optional<std::vector<std::uint8_t>> read(const std::string& relative, FileKind kind) {
        FileContents file = readGameFile(relative, kind);
        if (file.ok()) {
            return std::move(file.bytes);
        }
        fault(relative, file.fault == FileFault::Missing ? "missing" : file.reason);
        return std::nullopt;
    }

    // The first time a file is asked for; each is checked once.
    bool firstTime(const std::string& file) { return checked_.insert(file).second; }

    void checkModel(const std::string& name) {
        const std::string file = modelPath(name);
        if (!firstTime(file)) {
            return;
        }
        const auto bytes = read(file, FileKind::Model);
        if (!bytes) {
            return;
        }
        XFile x;
        std::string error;
        if (!readXFile(*bytes, x, error)) {
            fault(file, error);
            return;
        }
        std::size_t faces = 0;
        visit(file, x.frames, faces);
        if (faces == 0) {
            fault(file, "has no faces");
        }
        checkAnimations(file, x);
    }

    // A set loops at its longest animation's last key, so one that ends
    // sooner stands still for the rest of the loop; one naming no frame
    // moves nothing.
    void checkAnimations(const std::string& file, const XFile& x) {
        for (const XAnimationSet& set : x.animationSets) {
            std::uint32_t loop = 0;
            for (const XAnimation& a : set.animations) {
                loop = std::max(loop, lastKey(a));
            }
            for (const XAnimation& a : set.animations) {
                if (!hasFrame(x.frames, a.frameName)) {
                    fault(file, "animation '" + a.name + "' names no frame of the model");
                } else if (lastKey(a) < loop) {
                    fault(file, "animation '" + a.name + "' ends at tick " +
                                    std::to_string(lastKey(a)) + ", before its set loops at " +
                                    std::to_string(loop));
                }
            }
        }
    }

    static std::uint32_t lastKey(const XAnimation& a) {
        std::uint32_t last = 0;
        auto later = [&](const auto& keys) {
            if (!keys.empty()) {
                last = std::max(last, keys.back().time);
            }
        };
        later(a.rotationKeys);
        later(a.scaleKeys);
        later(a.positionKeys);
        later(a.matrixKeys);
        return last;
    }

    static bool hasFrame(const std::vector<XFrame>& frames, const std::string& name) {
        for (const XFrame& f : frames) {
            if (f.name == name || hasFrame(f.children, name)) {
                return true;
            }
        }
        return false;
    }

    void visit(const std::string& file, const std::vector<XFrame>& frames, std::size_t& faces) {
        for (const XFrame& f : frames) {
            for (const XMesh& m : f.meshes) {
                faces += m.faces.size();
                if (m.materials.empty()) {
                    fault(file, "mesh '" + m.name + "' has no materials");
                }
                if (m.normals.empty() || m.textureCoords.empty()) {
                    fault(file, "mesh '" + m.name + "' lacks normals or texture coordinates");
                }
                checkWinding(file, m);
                for (const XMaterial& mat : m.materials) {
                    if (!mat.textureFilename.empty()) {
                        checkTexture(mat.textureFilename);
                    }
                }
            }
            visit(file, f.children, faces);
        }
    }

    // The device culls faces by their winding, the light uses the normals: a
    // face wound against its normals is lit as seen from one side and drawn
    // only from the other.
    void checkWinding(const std::string& file, const XMesh& m) {
        for (std::size_t f = 0; f < m.faces.size() && f < m.normalFaces.size(); ++f) {
            const XFace& face = m.faces[f];
            if (face.size() < 3) {
                continue;
            }
            const XVector& a = m.positions[face[0]];
            const XVector& b = m.positions[face[1]];
            const XVector& c = m.positions[face[2]];
            const XVector u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const XVector v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const XVector n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                            u[0] * v[1] - u[1] * v[0]};
            const float area = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            if (area < 1e-8f) {
                continue;  // degenerate faces have no side
            }
            for (std::uint32_t corner : m.normalFaces[f]) {
                const XVector& normal = m.normals[corner];
                if (n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2] <= 0.0f) {
                    fault(file, "mesh '" + m.name + "' face " + std::to_string(f) +
                                    " is wound against its normals");
                    return;
                }
            }
        }
    }

    // As the texture manager takes it: a name inside the game folder, a
    // file of a texture's size, decoded as the game decodes it.
    void checkTexture(const std::string& file) {
        if (!firstTime(file)) {
            return;
        }
        if (!isInsideGameFolder(file)) {
            fault(file, "texture name leaves the game folder");
            return;
        }
        const auto bytes = read(file, FileKind::Texture);
        if (!bytes) {
            return;
        }
        const DecodedTexture decoded = decodeTextureFile(*bytes);
        if (!decoded.fault.empty()) {
            fault(file, decoded.why.empty() ? decoded.fault : decoded.fault + ": " + decoded.why);
        }
    }

    // The display fills health over screen rows 161..311 and stamina over
    // 141..291 through masks drawn from row 70; each mask must mark a chamber
    // inside its band.
    void checkChambers() {
        struct Band {
            const char* file;
            int top, bottom;
        };
        const Band bands[] = {{"Textures/bottles_hpmask.dds", 161 - 70, 311 - 70},
                              {"Textures/bottles_spmask.dds", 141 - 70, 291 - 70}};
        for (const Band& band : bands) {
            DdsImage image;
            std::string error;
            const FileContents file = readGameFile(band.file, FileKind::Texture);
            if (!file.ok() || !readDds(file.bytes.data(), file.bytes.size(), image, error)) {
                continue;  // the texture check has reported it
            }
            const std::vector<std::uint8_t> rgba = decodeDdsLevel(image.format, image.levels[0]);
            if (image.width != 256 || image.height != 256 || rgba.size() != 256 * 256 * 4) {
                fault(band.file, "is not the 256 by 256 picture the bottle quad shows");
                continue;
            }
            int count = 0;
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) {
                    if (rgba[(y * 256 + x) * 4 + 3] >= 1) {
                        ++count;
                        if (y < band.top || y > band.bottom) {
                            fault(band.file, "chamber reaches row " + std::to_string(y) +
                                                 ", outside its fill's rows " +
                                                 std::to_string(band.top) + ".." +
                                                 std::to_string(band.bottom));
                            return;
                        }
                    }
                }
            }
            if (count == 0) {
                fault(band.file, "marks no chamber");
            }
        }
    }

    // Both banks as the audio engine will take them, and the cues the game plays:
    // the music loops without end, the effects play once, each its own wave.
    void checkSoundBanks() {
        const AssetNames& names = requiredAssets();
        const auto waveBytes = read(names.waveBank, FileKind::SoundBank);
        const auto soundBytes = read(names.soundBank, FileKind::SoundBank);
        if (!waveBytes || !soundBytes) {
            return;
        }
        WaveBankFile waves;
        SoundBankFile sounds;
        std::string error;
        if (!readWaveBankFile(waveBytes->data(), waveBytes->size(), waves, error)) {
            fault(names.waveBank, error);
            return;
        }
        // The global settings are optional; the engine leaves out ones it refuses.
        GlobalSettingsFile settings = engineDefaultSettings();
        if (FileContents file = readGameFile(names.globalSettings, FileKind::SoundBank);
            file.fault != FileFault::Missing &&
            (!file.ok() ||
             !readGlobalSettingsFile(file.bytes.data(), file.bytes.size(), settings, error))) {
            fault(names.globalSettings, file.ok() ? error : file.reason);
            settings = engineDefaultSettings();
        }
        if (!readSoundBankFile(soundBytes->data(), soundBytes->size(), sounds, error) ||
            !soundBankFits(sounds, {waves}, settings, error)) {
            fault(names.soundBank, error);
            return;
        }
        const auto checkCue = [&](const std::string& cue, bool loops) {
            const auto found = std::find_if(sounds.cues.begin(), sounds.cues.end(),
                                            [&](const SoundBankCue& c) { return c.name == cue; });
            if (found == sounds.cues.end()) {
                fault(names.soundBank, "has no cue \"" + cue + "\"");
                return;
            }
            const std::vector<SoundBankTrack> played =
                wavesOfCue(sounds, std::size_t(found - sounds.cues.begin()));
            if (played.size() != 1 || waves.entries[played[0].wave].name != cue) {
                fault(names.soundBank, "cue \"" + cue + "\" does not play its own wave alone");
                return;
            }
            const SoundBankTrack& track = played[0];
            const WaveBankEntry& wave = waves.entries[track.wave];
            if (loops && (track.loopCount != 255 || wave.loopFrames != wave.frames)) {
                fault(names.soundBank, "cue \"" + cue + "\" does not loop over its whole wave");
            } else if (!loops && track.loopCount != 0) {
                fault(names.soundBank, "cue \"" + cue + "\" does not play once");
            }
        };
        for (const GameCueName& cue : gameCues) {
            checkCue(cue.name, cue.music);
        }
    }

    // The campaign as the level check follows it from "stage1.map", in a
    // game world of its own; where the level rules find nothing, whatever the
    // game itself says while it loads the stages counts, so that no stage the
    // game refuses or mends passes. Then the models each stage names.
    void checkStages() {
        // The level check plays inside the folder.
        if (std::error_code error; !std::filesystem::is_directory(folder_, error)) {
            fault("World/stage1.map", "missing");
            return;
        }
        KeptFaults said;
        const CampaignCheck campaign = checkCampaign(folder_, folder_ + "/Models");
        for (const LevelFault& f : campaign.faults) {
            fault("World/" + f.stage, f.what);
        }
        if (campaign.faults.empty()) {
            for (std::string line : said.take()) {
                // Named as the check names files: within the folder.
                if (line.starts_with(folder_ + "/")) {
                    line.erase(0, folder_.size() + 1);
                }
                const std::size_t colon = line.find(": ");
                fault(line.substr(0, colon),
                      colon == std::string::npos ? "" : line.substr(colon + 2));
            }
        }
        for (const std::string& stage : campaign.stages) {
            const StageText text = readStageText("World/" + stage);
            for (const StageText::Island& island : text.islands) {
                // The level check tells of a name that leaves the folder.
                if (isInsideGameFolder(island.model)) {
                    checkModel(island.model);
                    checkModel(vegetationName(island.model));
                }
            }
            for (const StageText::Model& floor : text.seaFloors) {
                if (isInsideGameFolder(floor.name)) {
                    checkModel(floor.name);
                } else {
                    fault("World/" + stage, "line " + std::to_string(floor.line) + ": " +
                                                floor.name +
                                                ": model name leaves the models folder");
                }
            }
        }
    }

    std::string folder_;
    std::vector<std::string> previousRoots_;
    std::set<std::string> checked_;
    std::vector<GameFolderFault> faults_;
};

}  // namespace

std::vector<GameFolderFault> checkGameFolder(const std::string& folder) {
    return Checker(folder).run();
}
