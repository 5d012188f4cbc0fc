#pragma once
// The content tool driven in-process by the tests: its command line, and a pack of a content
// folder that must succeed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "apps/pack/Pack.h"

namespace packtest {

// The sample game's content folder.
inline const std::filesystem::path kDemo = std::filesystem::path(MARROWBY_TEST_DATA) / ".." / "demo" / "content";

// Runs `marrowby-pack args...`; returns the exit code, the output in `out` and `err`.
inline int RunPackCommand(std::vector<std::string> args, std::ostringstream& out, std::ostringstream& err) {
    args.insert(args.begin(), "marrowby-pack");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    out.str("");
    err.str("");
    return pack::RunPack(static_cast<int>(argv.size()), argv.data(), out, err);
}

// Packs `content` as `version` into `install` (and the content-server tree `server` when given);
// fails the test on any error.
inline void PackContent(const std::filesystem::path& content, const std::string& version, const std::string& install,
                        const std::string& server, const std::string& headInfo = "", const std::string& signKey = "") {
    pack::PackOptions o;
    o.content = content;
    o.install = install;
    o.server = server;
    o.version = version;
    o.headInfo = headInfo;
    o.signKey = signKey;
    auto r = pack::Pack(o);
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
}

}  // namespace packtest
