#pragma once
// Persistent key-value settings: texts, integers, floats and flags kept under text keys in one
// SQLite file of the persistent folder ("settings.db").
//
// Every change is its own transaction in write-ahead-log mode, so a process that dies at any
// moment leaves the file with every completed change and none of a change it was making. The
// file opens on first use and again whenever the persistent folder has changed; an engine
// reset closes it. Main thread only. A store that cannot be opened or written logs the failure once per attempt
// and acts empty: reads give nothing, writes report false.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    using Value = std::variant<std::string, int64_t, double, bool>;

    static constexpr const char* FILE_NAME = "settings.db";

    static std::optional<Value> Get(const std::string& key);
    static bool Set(const std::string& key, const Value& value);
    static bool Has(const std::string& key);
    static bool Delete(const std::string& key);
    static bool DeleteAll();
    // Every key, in key order.
    static std::vector<std::string> Keys();
    // Closes the file (the next use opens it again).
    static void Close();
};

}  // namespace engine
