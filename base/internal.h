// What the parts of base/ share among themselves; nothing outside base/ includes this.
#pragma once

#include <string>

namespace platform_detail {

// The folder set by SetDataFolder (empty: the working directory's data/). Safe from any thread.
std::string DataFolder();

}  // namespace platform_detail
