#include "platform/data/asset_paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace ember {
namespace fs = std::filesystem;

namespace {
fs::path& RootOverride() {
  static fs::path root;
  return root;
}

// An installed game keeps its data in <prefix>/share/ember/assets beside <prefix>/bin/ember.
// Worked out once: the executable does not move while it runs.
const fs::path& InstalledRoot() {
  static const fs::path kRoot = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::path();
    fs::path assets = (exe.parent_path() / ".." / "share" / "ember" / "assets").lexically_normal();
    return fs::is_directory(assets, ec) ? assets : fs::path();
  }();
  return kRoot;
}

// True when `inner` (both made absolute and normal) lies in `outer` or is it.
bool IsInside(const fs::path& outer, const fs::path& inner) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

fs::path Lexical(const fs::path& p) {
  return fs::absolute(p).lexically_normal();
}

// The root made canonical, worked out once per root: every asset name passes through here.
fs::path CanonicalRoot() {
  static std::mutex mutex;
  static fs::path root, canonical;
  fs::path now = fs::absolute(AssetRoot());
  std::lock_guard lock(mutex);
  if (now != root || canonical.empty()) {
    canonical = Canonical(now);
    root = now;
  }
  return canonical;
}

// True when no part of `normal` below the (canonical) root is a link, so the path cannot lead
// out of it. A few lstat calls per name, where making the whole path canonical takes many.
bool NoLinkBelow(const fs::path& root, const fs::path& normal) {
  fs::path at = root;
  for (const fs::path& part : normal) {
    if (part.empty() || part == ".") continue;
    at /= part;
    std::error_code ec;
    fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::exists(status)) return true;  // below what is not there, nothing is a link
    if (fs::is_symlink(status)) return false;
  }
  return true;
}
}  // namespace

fs::path AssetRoot() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("EMBER_ASSETS"); env && *env) return fs::path(env);
  if (!InstalledRoot().empty()) return InstalledRoot();
#ifdef EMBER_DEFAULT_ASSETS_DIR
  return fs::path(EMBER_DEFAULT_ASSETS_DIR);
#else
  return fs::path("assets");
#endif
}

void SetAssetRoot(fs::path root) {
  RootOverride() = std::move(root);
}

Result<fs::path> ResolveAssetPath(std::string_view name, std::string_view folder) {
  std::string quoted = "\"" + std::string(name) + "\"";
  if (name.empty()) return Failure{"an empty asset name"};
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return Failure{quoted + " is not a plain asset name (no '\\' or NUL)"};
  fs::path relative(name);
  if (relative.is_absolute() || relative.has_root_name() || name.front() == '/')
    return Failure{quoted + " is absolute; asset names are relative to the assets folder"};
  fs::path normal = (fs::path(folder) / relative).lexically_normal();
  if (!normal.empty() && *normal.begin() == "..")
    return Failure{quoted + " leaves the assets folder"};
  fs::path root = CanonicalRoot();
  fs::path full = root / normal;
  // Symlinks are followed as far as the path exists: the real target must stay inside too.
  if (!NoLinkBelow(root, normal) && !IsInside(root, Canonical(full)))
    return Failure{quoted + " leaves the assets folder (through a link)"};
  return full;
}

std::string AssetDisplayName(const fs::path& file) {
  // Named as written (a link inside the folder keeps its own name), else as resolved.
  fs::path root = Lexical(AssetRoot());
  fs::path f = Lexical(file);
  if (IsInside(root, f)) return f.lexically_relative(root).generic_string();
  root = Canonical(fs::absolute(AssetRoot()));
  f = Canonical(fs::absolute(file));
  if (IsInside(root, f)) return f.lexically_relative(root).generic_string();
  return file.generic_string();
}

}  // namespace ember
