#pragma once

namespace pp {

// Makes the UI component types known by name (scene loading, click bindings, the driver).
void RegisterUiComponents();

}  // namespace pp
