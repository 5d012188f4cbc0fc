#pragma once
// The framework's start-up, run once by every program that uses it (the player, the content
// tool, tests): the script modules of every subsystem, the component types templates may use,
// and the boot's hand-over to the script host.
namespace Marrowby {

void InitializeFramework();

}  // namespace Marrowby
