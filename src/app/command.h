#pragma once
// Each `ember` command lives in its own file and registers itself here at start-up:
//   static const bool kRegistered = ember::app::RegisterCommand({"sim", 20, &AddSimCommand});
// `order` sorts the commands in --help.
#include <CLI/CLI.hpp>

#include <vector>

namespace ember::app {

struct CommandEntry {
  const char* name;
  int order;
  // Adds the subcommand (with its options and callback) to `app`.
  void (*add)(CLI::App& app);
};

bool RegisterCommand(CommandEntry entry);
const std::vector<CommandEntry>& Commands();

}  // namespace ember::app
