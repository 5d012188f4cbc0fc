#include "framework/hotupdate/BindChecksums.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/lua/Lua.h"
#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/QENMD5.h"

namespace Marrowby {

namespace {

std::span<const uint8_t> BytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

void BindChecksums(lua::State& lua) {
    // Lua strings are byte arrays and texts at once, so the byte and text flavours of GetCRC32
    // are one function. The character-array flavour only derives the packet masking key and is
    // not offered.
    lua::Namespace(lua, "Marrowby.Crc32Helper")
        .Function("GetCRC32", [](std::string_view bytes) { return Crc32Helper::GetCRC32(bytes); })
        .Doc("The CRC-32 of the bytes.", {"bytes"})
        .Function("FileCRC32", [](std::string_view bytes) { return Crc32Helper::FileCRC32(BytesOf(bytes)); })
        .Doc("The CRC-32 of the bytes (or of `count` bytes from `offset`).", {"bytes"})
        .Function("FileCRC32", [](std::string_view bytes, int64_t offset, int64_t count) {
            if (offset < 0 || count < 0)
                throw std::invalid_argument("Marrowby.Crc32Helper.FileCRC32: negative offset or count");
            return Crc32Helper::FileCRC32(BytesOf(bytes), static_cast<size_t>(offset), static_cast<size_t>(count));
        })
        .Doc("zlib's CRC-32 of `count` bytes from `offset`.", {"bytes", "offset", "count"});

    // Streams have no script form; scripts hash the bytes they hold.
    lua::Namespace(lua, "Marrowby.QENMD5").Function("From", [](std::string_view datas, std::string_view type) {
        return QENMD5::From(BytesOf(datas), type);
    })
        .Doc("The MD5 of the data as text, in the form `type` names.", {"data", "type"});
}

}  // namespace Marrowby
