/*
 * Collects the commands in one list, kept sorted by order after each registration.
 */
#include "app/command.h"

#include <algorithm>

namespace ember::app {
namespace {
std::vector<CommandEntry>& Registry() {
  // Created on first use, so registrations during static initialisation work in any order.
  static std::vector<CommandEntry> commands;
  return commands;
}
}  // namespace

bool RegisterCommand(CommandEntry entry) {
  auto& r = Registry();
  r.push_back(entry);
  std::stable_sort(r.begin(), r.end(),
                   [](const CommandEntry& a, const CommandEntry& b) { return a.order < b.order; });
  return true;
}

const std::vector<CommandEntry>& Commands() {
  return Registry();
}

}  // namespace ember::app
