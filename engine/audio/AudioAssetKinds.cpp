// The sound kinds of bundles (see AssetKindRegistry.h):
//   AudioClip  a WAV or Ogg Vorbis file: WAV decoded into memory, Ogg Vorbis streamed
//   ACB        a cue sheet, packed from a folder "<name>.acb" of sound files and "cues.json"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/BoundedJson.h"
#include "engine/assets/ByteAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/CueSheet.h"

namespace engine {

namespace {
using Bytes = std::vector<uint8_t>;

// A decoded clip: PCM for WAV, the file for a stream.
struct DecodedSound {
    PcmBuffer pcm;
    // Stays empty for a WAV, and the materialize step tells the two cases apart by that alone.
    Bytes ogg;
};

// Checks that a sound file will play: a WAV decodes, an Ogg Vorbis stream opens.
bool CheckSound(std::span<const uint8_t> bytes, std::string& error) {
    // The decoded samples or the opened decoder are thrown away here, since only success and the
    // error text matter. An MPEG file ends in the default case and is refused, although
    // DecodeSound can decode one.
    switch (SniffSoundFormat(bytes)) {
        case SoundFormat::Wav: {
            PcmBuffer pcm;
            return DecodeWav(bytes, pcm, error);
        }
        case SoundFormat::OggVorbis: {
            // The decoder shares ownership of its bytes, while the caller only lends a view, so
            // the file is copied first. Both the copy and the stream are gone when the check
            // returns.
            auto shared = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
            return OpenVorbisStream(shared, error) != nullptr;
        }
        default: error = "neither a WAV nor an Ogg Vorbis file"; return false;
    }
}

// Compile validates the file and packs it, decode turns the payload into a DecodedSound, and
// materialize makes an AudioClip from that value. Decode and materialize must agree on the wrapped
// type, because materialize casts to it without a check.
AssetKindInfo ClipKind() {
    AssetKindInfo k;
    k.kind = AssetKind::AudioClip;
    k.name = "AudioClip";
    k.description = "`engine.AudioClip`: the WAV (decoded into memory) or Ogg Vorbis (streamed) file";
    k.extensions = {".wav", ".ogg"};
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        if (!CheckSound(src.bytes, error)) {
            error = "unreadable sound: " + error;
            return false;
        }
        // The source bytes go in unchanged rather than as PCM, so decode has to parse the payload
        // again.
        out.Add(AssetKind::AudioClip, src.bytes);
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        DecodedSound d;
        // Whatever is not Ogg goes to DecodeWav, which also supplies the error for an unknown
        // format.
        if (SniffSoundFormat(payload) == SoundFormat::OggVorbis) {
            if (!CheckSound(payload, error)) return nullptr;
            d.ogg.assign(payload.begin(), payload.end());
        } else if (!DecodeWav(payload, d.pcm, error)) {
            return nullptr;
        }
        return std::make_unique<DecodedValue<DecodedSound>>(std::move(d));
    };
    k.materialize = [](DecodedAsset& decoded, const MaterializeContext& c, std::string& error) -> std::unique_ptr<Asset> {
        auto& d = static_cast<DecodedValue<DecodedSound>&>(decoded).value;
        // Keeps the part after the last slash: "sounds/hit.wav" gives "hit.wav". Without a slash,
        // rfind returns npos and npos + 1 wraps to 0, so the whole name stays.
        std::string name(c.entryName.substr(c.entryName.rfind('/') + 1));
        // Either branch moves the data out of the decoded value, so one decoded asset can be
        // materialized only once.
        if (d.ogg.empty()) return std::make_unique<AudioClip>(name, std::move(d.pcm));
        return StreamedVorbisClip(name, std::move(d.ogg), error);
    };
    return k;
}

// The cue list of a cue-sheet folder.
constexpr const char* CUE_LIST = "cues.json";

// Takes two kinds of input: a single sheet file, which is only checked and passed through, or a
// folder, whose cue list and sounds are built into a new sheet. Nothing is added to the output
// until every cue has passed, so a failure leaves no half sheet behind.
bool CompileCueSheet(const PackSource& src, PackContext& out, std::string& error) {
    if (!src.files) {
        // A sheet file made elsewhere: packed as it is once it reads as a sheet.
        if (!CueSheet::Parse(src.name, src.bytes, error)) return false;
        out.Add(AssetKind::ACB, src.bytes);
        return true;
    }
    std::map<std::string, const Bytes*> files;
    // The map points into src.files instead of copying the sounds, so it must not outlive src.
    // Should a path occur twice, the later file replaces the earlier one.
    for (auto& f : *src.files) files[f.path] = &f.bytes;
    auto list = files.find(CUE_LIST);
    if (list == files.end()) {
        error = std::string("cue sheet folder without ") + CUE_LIST;
        return false;
    }
    nlohmann::json json = engine::ParseBoundedJson(list->second->begin(), list->second->end());
    // The order of the tests matters: operator[] with a key throws on a non-object, and on an
    // object it would insert a missing key as null.
    if (!json.is_object() || !json.contains("cues") || !json["cues"].is_array()) {
        error = std::string(CUE_LIST) + ": expected an object with an array \"cues\"";
        return false;
    }
    // A cue's own "category" wins over the sheet's, and the sheet's over this default.
    std::string sheetCategory = "effects";
    if (json.contains("category")) {
        if (!json["category"].is_string()) {
            error = std::string(CUE_LIST) + ": \"category\" must be a string";
            return false;
        }
        sheetCategory = json["category"].get<std::string>();
    }
    std::vector<Cue> cues;
    for (auto& item : json["cues"]) {
        // Gives null both for an absent key and for an item that is not an object, so an entry
        // such as a bare string is reported as a cue without name and file instead of throwing.
        auto field = [&](const char* key) -> const nlohmann::json* {
            return item.is_object() && item.contains(key) ? &item[key] : nullptr;
        };
        const nlohmann::json* name = field("name");
        const nlohmann::json* file = field("file");
        if (!name || !name->is_string() || name->get<std::string>().empty() || !file || !file->is_string()) {
            error = std::string(CUE_LIST) + ": every cue needs a \"name\" and a \"file\"";
            return false;
        }
        Cue cue;
        cue.name = name->get<std::string>();
        cue.category = sheetCategory;
        if (const auto* cat = field("category")) {
            if (!cat->is_string()) {
                error = std::string(CUE_LIST) + ": cue \"" + cue.name + "\": \"category\" must be a string";
                return false;
            }
            cue.category = cat->get<std::string>();
        }
        if (const auto* loop = field("loop")) {
            if (!loop->is_boolean()) {
                error = std::string(CUE_LIST) + ": cue \"" + cue.name + "\": \"loop\" must be true or false";
                return false;
            }
            cue.loop = loop->get<bool>();
        }
        // Lengths count bytes, not characters: 65535 passes and 65536 is refused. The message
        // quotes only the first 40 bytes of the name.
        if (cue.name.size() > 0xFFFF || cue.category.size() > 0xFFFF) {
            error = std::string(CUE_LIST) + ": cue \"" + cue.name.substr(0, 40) + "\": name or category too long";
            return false;
        }
        // Names must be unique within the sheet, and the comparison is exact, so "Hit" and "hit"
        // are two cues. A linear search is enough here and leaves the cues in the order of the
        // list.
        if (std::any_of(cues.begin(), cues.end(), [&](const Cue& c) { return c.name == cue.name; })) {
            error = std::string(CUE_LIST) + ": cue \"" + cue.name + "\" appears twice";
            return false;
        }
        // The "file" text has to equal the path in src.files exactly, with the same case and any
        // subfolder.
        auto sound = files.find(file->get<std::string>());
        if (sound == files.end()) {
            error = "cue \"" + cue.name + "\": no file \"" + file->get<std::string>() + "\" in the folder";
            return false;
        }
        if (!CheckSound(*sound->second, error)) {
            // The error from CheckSound is read on the right before it is overwritten, so the
            // message names the cue, then the file, then the cause.
            error = "cue \"" + cue.name + "\": " + sound->first + ": " + error;
            return false;
        }
        // Copied, because the source is const and several cues may name the same file; each of
        // them then carries its own copy.
        cue.sound = *sound->second;
        cues.push_back(std::move(cue));
    }
    // Files in the folder that no cue names are left out. An empty "cues" array passes and gives a
    // sheet without cues.
    out.Add(AssetKind::ACB, CueSheet::Write(cues));
    return true;
}

AssetKindInfo CueSheetKind() {
    AssetKindInfo k;
    k.kind = AssetKind::ACB;
    k.name = "ACB";
    k.description = "`ACBAsset`: a cue sheet (format below), packed from a folder `<name>.acb`";
    k.extensions = {".acb"};
    k.folderExtension = ".acb";
    k.compile = CompileCueSheet;
    // The asset carries the bytes as they are; they are read when registered as a sheet
    // (CueSheets::Add), which refuses malformed ones.
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        // Accepts at most 2147483647 bytes, the largest size a signed 32-bit integer can hold.
        if (payload.size() > static_cast<size_t>(INT32_MAX)) {
            error = "payload too large";
            return nullptr;
        }
        return std::make_unique<DecodedValue<Bytes>>(Bytes(payload.begin(), payload.end()));
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto a = std::make_unique<ACBAsset>();
        a->SetData(std::move(static_cast<DecodedValue<Bytes>&>(d).value));
        return a;
    };
    return k;
}
}  // namespace

std::vector<AssetKindInfo> AudioAssetKinds() { return {ClipKind(), CueSheetKind()}; }

}  // namespace engine
