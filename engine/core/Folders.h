#pragma once
// The platform folders. The player sets them from its command line; tests set them to
// temporary folders.
#include <string>

namespace engine::Folders {
// Read-only install folder (the shipped content).
const std::string& Install();
// Writable folder that survives application updates.
const std::string& Persistent();
// Scratch folder the platform may clear.
const std::string& TemporaryCache();
// The application's data folder.
const std::string& ApplicationData();

void SetInstall(std::string path);
void SetPersistent(std::string path);
void SetTemporaryCache(std::string path);
void SetApplicationData(std::string path);
}  // namespace engine::Folders
