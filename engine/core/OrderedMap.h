#pragma once
// A map iterated in insertion order with hashed lookups: for the loader tables whose steps walk
// entries in the order they came while other operations look names up.
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

template <class V>
class OrderedMap {
public:
    using Item = std::pair<std::string, V>;
    using iterator = typename std::list<Item>::iterator;
    using const_iterator = typename std::list<Item>::const_iterator;

    bool Contains(const std::string& key) const { return index_.count(key) > 0; }
    V* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    // Adds at the end; an existing key keeps its place and gets the new value.
    void Set(const std::string& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            it->second->second = std::move(value);
            return;
        }
        items_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(items_.end()));
    }
    bool Remove(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        items_.erase(it->second);
        index_.erase(it);
        return true;
    }
    // Removes `key` only while it still maps to `value` (a newer value under the key stays).
    bool RemoveIf(const std::string& key, const V& value) {
        const V* found = Find(key);
        return found && *found == value && Remove(key);
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }
    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::list<Item> items_;
    std::unordered_map<std::string, iterator> index_;
};

}  // namespace engine
