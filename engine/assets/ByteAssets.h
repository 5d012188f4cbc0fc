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
    AssetKind Kind() const override { return AssetKind::Text; }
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
    AssetKind Kind() const override { return AssetKind::Lua; }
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
    AssetKind Kind() const override { return AssetKind::Binary; }
};
class ACBAsset : public DataAsset {
public:
    std::string TypeName() const override { return "ACBAsset"; }
    AssetKind Kind() const override { return AssetKind::ACB; }
};
class ACFAsset : public DataAsset {
public:
    std::string TypeName() const override { return "ACFAsset"; }
    AssetKind Kind() const override { return AssetKind::ACF; }
};
class AWBAsset : public DataAsset {
public:
    std::string TypeName() const override { return "AWBAsset"; }
    AssetKind Kind() const override { return AssetKind::AWB; }
};
class USMAsset : public DataAsset {
public:
    std::string TypeName() const override { return "USMAsset"; }
    AssetKind Kind() const override { return AssetKind::USM; }
};

}  // namespace engine
