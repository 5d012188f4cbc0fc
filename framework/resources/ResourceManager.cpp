#include "framework/resources/ResourceManager.h"

#include "framework/resources/SRC.h"

namespace Marrowby {

void ResourceManager::Clean() {}

void ResourceManager::Update() { SRC::Update(); }

}  // namespace Marrowby
