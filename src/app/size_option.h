#pragma once
// "1280x720" as a width and a height, for the commands' --size options.
#include <string>

namespace ember::app {

// One to five digits, an x, one to five digits, nothing else; both at least 1.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace ember::app
