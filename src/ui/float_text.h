#pragma once
// Floats in the short form the UI's diagnostic lines use: the fewest digits that read back as
// the same float ("0.3", "1", "-12.5"), and "NaN" for a missing value.
#include <string>

namespace ember {

std::string FloatText(float value);

}  // namespace ember
