#include "platform/diagnostics/trace_event.h"

#include "platform/diagnostics/trace_text.h"

namespace ember {

std::string Trace::startMS() const {
  return TraceNumberText(start);
}
std::string Trace::durationMS() const {
  return TraceNumberText(duration);
}
// A complete event shows its duration twice: as "dur", which trace viewers read, and under
// "args" as "us", the microseconds it holds.
std::string Trace::Text() const {
  const std::string durationText = durationMS();
  return FillTemplate(format, {startMS(), JsonEscaped(name), durationText, durationText});
}

std::string TraceArguments::startMS() const {
  return TraceNumberText(start);
}
std::string TraceArguments::ArgumentsObject() const {
  std::string object = "{";
  // An unpaired last name has no value and is left out.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2)
    object += FillTemplate("{2}\"{0}\": \"{1}\" ",
                           {JsonEscaped(args[i]), JsonEscaped(args[i + 1]), i == 0 ? "" : ","});
  object += "}";
  return object;
}
std::string TraceArguments::Text() const {
  return FillTemplate(format,
                      {startMS(), JsonEscaped(name), JsonEscaped(category), ArgumentsObject()});
}

std::string TraceAsync::startMS() const {
  return TraceNumberText(start);
}
std::string TraceAsync::Text() const {
  return FillTemplate(format,
                      {startMS(), JsonEscaped(name), std::to_string(id), JsonEscaped(category)});
}

std::string TraceRecordText(const TraceRecord& record) {
  return std::visit([](const auto& event) { return event.Text(); }, record);
}

}  // namespace ember
