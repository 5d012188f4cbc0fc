#pragma once
// Where marrowby-devserver takes the shared key prefix from. It is a secret shared with the
// builds, so it never comes from the command line (which every user of the machine can read in
// the process list): it comes from a file named on the command line or from the environment.
#include <string>

namespace devserver {

// The environment variable read when no file is named.
inline constexpr const char* KEY_PREFIX_VARIABLE = "MARROWBY_KEY_PREFIX";

// The prefix held by `file`, or, when `file` is empty, by the environment variable (unset: the
// empty prefix). A file is either a build's builder.json (its "strKeyPrefix" member) or a text
// file whose first line is the prefix. False with `error` set when the file cannot be used.
bool ReadKeyPrefix(const std::string& file, std::string& prefix, std::string& error);

}  // namespace devserver
