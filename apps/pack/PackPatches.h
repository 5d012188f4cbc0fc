#pragma once
// Patches between published revisions, made by marrowby-pack --previous (apps/pack/Patches.cpp).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/hotupdate/SRCMain.h"

namespace pack {

// One earlier published version: a server tree (or its src.json and bundles).
struct PreviousVersion {
    std::string folder;
    Marrowby::SRCMain src;
};

// Reads the versions of each --previous folder: the folder itself when it holds a src.json,
// else its sub-folders that do, in name order. False (with `errors`) when one cannot be read.
bool LoadPrevious(const std::vector<std::string>& dirs, std::vector<PreviousVersion>& out, std::vector<std::string>& errors);

// For each entry whose file changed since a previous version, makes the patch from the old
// uncompressed file (`plainByEntry`: the new uncompressed files by RelativeName) and lists it in
// the entry when it is smaller than half the whole served file; sets the entry's usize and
// usha256 when it has any. `patchFiles` gets the patches by their path in the server tree.
void AddPatches(const std::vector<PreviousVersion>& previous, const std::map<std::string, std::vector<uint8_t>>& plainByEntry,
                std::vector<Marrowby::SRCEntry>& entries, std::map<std::string, std::vector<uint8_t>>& patchFiles,
                std::vector<std::string>& warnings);

}  // namespace pack
