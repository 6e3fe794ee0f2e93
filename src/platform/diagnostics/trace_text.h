#pragma once
// The small text pieces of a trace file: numbers in the trace's own number format, JSON-safe
// names, and event templates with numbered placeholders.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ember {

// A stopwatch time (100 ns ticks) as microseconds, exactly: the whole microseconds and, when
// there is one, the tenth after a point ("1500", "1234.5", "360000000000.1"). Never an
// exponent, never rounded, whatever the length of the trace; a point whatever the locale.
std::string TraceNumberText(std::int64_t ticks);

// `text` escaped for use inside a JSON string: quotes, backslashes and control characters are
// escaped, and bytes that are not valid UTF-8 become U+FFFD, so the file always parses.
std::string JsonEscaped(std::string_view text);

// Fills a template: "{0}", "{1}", ... become the arguments, "{{" and "}}" stand for one brace.
std::string FillTemplate(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace ember
