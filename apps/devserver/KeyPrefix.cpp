/*
 * Fetches the key prefix from the environment or from a file, which is tried as JSON first and
 * otherwise taken as plain text.
 */
#include "apps/devserver/KeyPrefix.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace devserver {

bool ReadKeyPrefix(const std::string& file, std::string& prefix, std::string& error) {
    prefix.clear();
    if (file.empty()) {
        if (const char* value = std::getenv(KEY_PREFIX_VARIABLE)) prefix = value;
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the key prefix file " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    auto json = engine::ParseBoundedJson(text);
    // Once the file is a JSON object there is no falling back to plain text: a missing member is
    // an error.
    if (json.is_object()) {
        auto member = json.find("strKeyPrefix");
        if (member == json.end() || !member->is_string()) {
            error = file + " has no text member \"strKeyPrefix\"";
            return false;
        }
        prefix = member->get<std::string>();
        return true;
    }
    // "abc\r\n" gives "abc"; without a line end the whole text is kept.
    prefix = text.substr(0, text.find_first_of("\r\n"));
    return true;
}

}  // namespace devserver
