#include "framework/audio/BindAudio.h"

#include <tuple>

#include "engine/lua/Lua.h"
#include "framework/audio/WavUtil.h"

namespace Marrowby {

void BindAudio(engine::lua::State& lua) {
    using engine::lua::Namespace;
    Namespace(lua, "Marrowby.WavUtil")
        .Constant("HeaderSize", int64_t(WavUtil::HeaderSize))
        .Constant("RescaleFactor", int64_t(WavUtil::RescaleFactor))
        // GetWav(clip, trim) -> bytes, length (the out parameter as a second result)
        .Function("GetWav", [](engine::AudioClip* clip, bool trim) {
            uint32_t length = 0;
            std::vector<uint8_t> bytes = WavUtil::GetWav(clip, length, trim);
            return std::make_tuple(std::move(bytes), int64_t(length));
        })
        .Function("ToAudioClip", [](const std::vector<uint8_t>& bytes, int offsetSamples, const std::string& name) {
            return WavUtil::ToAudioClip(bytes, offsetSamples, name);
        })
        .Function("FormatCode", [](int64_t code) { return WavUtil::FormatCode(static_cast<uint32_t>(code)); })
        .Function("Save", [](const std::string& filename, engine::AudioClip* clip, bool trim) {
            return WavUtil::Save(filename, clip, trim);
        });
}

}  // namespace Marrowby
