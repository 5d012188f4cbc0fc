#pragma once
// A command for the native layer: text members kept in the order they were first set (the
// order they are written in the command's JSON object).
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Marrowby {

class SDKCommand {
public:
    SDKCommand() = default;
    // From a plain table of the scripts: "type" first, then the other members by sorted key.
    static SDKCommand FromSorted(const std::map<std::string, std::string>& members);

    // Adds at the end; a member already present keeps its place and takes the new value.
    void Set(const std::string& key, std::string value);
    // The member's value; empty when absent (Has tells them apart).
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const { return index_.count(key) > 0; }
    size_t Count() const { return items_.size(); }
    // Members in order.
    const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
    std::vector<std::string> Keys() const;

    // One JSON object whose members are all strings, in order.
    std::string ToJson() const;

private:
    std::vector<std::pair<std::string, std::string>> items_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Marrowby
