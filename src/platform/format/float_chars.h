#pragma once
// Floating-point numbers to and from text, exactly: the shortest digits that read back to the
// same value, and text read back to the nearest value. The standard's <charconv> does this
// where the library has it; the web build's library has it for integers only, and there the
// C library's printf and strtod, which round correctly, stand in (a few printf calls per number,
// only where no faster way exists).
#include <string_view>
#include <system_error>

namespace ember {

// `value` in scientific notation ("1.5e+15", "-2e-05") with the fewest digits that read back to
// it; writes into [first, last) and returns the end. `value` is finite.
char* ShortestScientific(char* first, char* last, double value);
char* ShortestScientific(char* first, char* last, float value);

// Reads a decimal number ("1.5", "-2e-5") or, with `hex`, a hexadecimal one without its "0x"
// ("1.8p+1"). The whole of `text` must be the number; result_out_of_range when it overflows or
// underflows a double, invalid_argument when it is not a number.
std::errc ReadDouble(std::string_view text, double& value, bool hex = false);

// The C library's way, built everywhere so that the tests hold it against the standard's.
namespace c_library {
char* ShortestScientific(char* first, char* last, double value);
char* ShortestScientific(char* first, char* last, float value);
std::errc ReadDouble(std::string_view text, double& value, bool hex = false);
}  // namespace c_library

}  // namespace ember
