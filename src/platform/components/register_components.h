#pragma once

namespace pp {

// Makes the engine's own component types known by name to content and the headless driver.
void RegisterPlatformComponents();

}  // namespace pp
