#pragma once
// Where the game's data lives, and the one gate every data reference passes through.
// The asset root is, in order: the folder set by SetAssetRoot (the `--assets DIR` option),
// the EMBER_ASSETS environment variable, ../share/ember/assets next to the running executable
// (an installed game), the build's own assets folder.
// Names inside assets/ are relative ("templates/Crate.json"); ResolveAssetPath refuses any name
// that would leave the root (absolute, ".." that climbs out, or a symlink pointing outside), so
// data can never make the game open a file elsewhere.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace ember {

std::filesystem::path AssetRoot();
// An empty path forgets the override (the environment or the build's folder apply again).
void SetAssetRoot(std::filesystem::path root);

// `name` relative to `folder` inside the asset root ("" for the root itself), '/' separated.
// On success the full path (the file need not exist); otherwise why not.
// The name must be relative; it may climb out of `folder` with ".." but not out of the root.
Result<std::filesystem::path> ResolveAssetPath(std::string_view name, std::string_view folder = {});

// `file` as a name inside the asset root ("scenes/Menu.json"), for messages; the path itself when
// it lies outside.
std::string AssetDisplayName(const std::filesystem::path& file);

}  // namespace ember
