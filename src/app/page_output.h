#pragma once
// What a web page shows beside the game: a round's JSON line in the element "sim", for the
// page's own script and its browser test to read. Outside a web page there is no page, and
// nothing is shown.
#include <string>

namespace ember::app {

// Sets the text of the page's element with this id, making the element when it is missing.
void ShowOnPage(const std::string& elementId, const std::string& text);

}  // namespace ember::app
