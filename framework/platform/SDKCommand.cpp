/*
 * Keeps a command's fields in a vector for their order and in a hash map from key to position for
 * lookup. Fields are never removed, so stored positions stay valid.
 */
#include "framework/platform/SDKCommand.h"

#include <nlohmann/json.hpp>

namespace Marrowby {

SDKCommand SDKCommand::FromSorted(const std::map<std::string, std::string>& members) {
    SDKCommand cmd;
    // Set first so that it leads the JSON; the loop then skips it.
    if (auto type = members.find("type"); type != members.end()) cmd.Set(type->first, type->second);
    for (const auto& [key, value] : members)
        if (key != "type") cmd.Set(key, value);
    return cmd;
}

void SDKCommand::Set(const std::string& key, std::string value) {
    if (auto it = index_.find(key); it != index_.end()) {
        items_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the new item's position, so this must precede emplace_back.
    index_.emplace(key, items_.size());
    items_.emplace_back(key, std::move(value));
}

std::string SDKCommand::Get(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? std::string() : items_[it->second].second;
}

std::vector<std::string> SDKCommand::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (const auto& item : items_) keys.push_back(item.first);
    return keys;
}

std::string SDKCommand::ToJson() const {
    // The ordered variant keeps insertion order; plain nlohmann::json would sort the keys.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : items_) doc[key] = value;
    // Texts that are not valid UTF-8 are written with replacement characters rather than failing.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Marrowby
