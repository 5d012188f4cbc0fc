#pragma once
// Text and byte assets stored in bundles.
//   TextAsset     text files (the text and its bytes)
//   LuaAsset      one script module of the "code" bundle (`bytes`: source or precompiled chunk)
//   BinaryAsset, ACBAsset, ACFAsset, AWBAsset, USMAsset
//                 data files; `datas` holds the bytes and `num` the number of valid bytes
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    explicit TextAsset(std::string content = {}) : content_(std::move(content)) {}
    std::string TypeName() const override { return "engine.TextAsset"; }
    static constexpr AssetKind KIND = AssetKind::Text;
    AssetKind Kind() const override { return KIND; }
    const std::string& Text() const { return content_; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(content_.data()), content_.size()};
    }

private:
    std::string content_;
};

class LuaAsset : public Asset {
public:
    std::string TypeName() const override { return "LuaAsset"; }
    static constexpr AssetKind KIND = AssetKind::Lua;
    AssetKind Kind() const override { return KIND; }
    std::vector<uint8_t> bytes;
};

// Common shape of the data-file assets.
class DataAsset : public Asset {
public:
    std::vector<uint8_t> datas;
    int32_t num = 0;
    // Stores `bytes` and sets `num` to their count.
    void SetData(std::vector<uint8_t> bytes) {
        datas = std::move(bytes);
        num = static_cast<int32_t>(datas.size());
    }
};

class BinaryAsset : public DataAsset {
public:
    std::string TypeName() const override { return "BinaryAsset"; }
    static constexpr AssetKind KIND = AssetKind::Binary;
    AssetKind Kind() const override { return KIND; }
};
class ACBAsset : public DataAsset {
public:
    std::string TypeName() const override { return "ACBAsset"; }
    static constexpr AssetKind KIND = AssetKind::ACB;
    AssetKind Kind() const override { return KIND; }
};
class ACFAsset : public DataAsset {
public:
    std::string TypeName() const override { return "ACFAsset"; }
    static constexpr AssetKind KIND = AssetKind::ACF;
    AssetKind Kind() const override { return KIND; }
};
class AWBAsset : public DataAsset {
public:
    std::string TypeName() const override { return "AWBAsset"; }
    static constexpr AssetKind KIND = AssetKind::AWB;
    AssetKind Kind() const override { return KIND; }
};
class USMAsset : public DataAsset {
public:
    std::string TypeName() const override { return "USMAsset"; }
    static constexpr AssetKind KIND = AssetKind::USM;
    AssetKind Kind() const override { return KIND; }
};

}  // namespace engine
