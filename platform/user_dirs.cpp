/*
 * Finds the user's folders from the environment and the desktop's user-dirs file, which is opened
 * and read anew at each lookup, so a changed file counts at once.
 */
#include "platform/user_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::optional<std::string> HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == 0) return std::nullopt;
  return std::string(home);
}

std::optional<std::string> UserDirectory(std::string_view key) {
  const std::optional<std::string> home = HomeDirectory();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file;
  // With neither variable set the name stays empty, nothing opens and the lookup ends in nullopt.
  if (config != nullptr && *config != 0)
    file = std::string(config) + "/user-dirs.dirs";
  else if (home)
    file = *home + "/.config/user-dirs.dirs";
  std::ifstream dirs(file);
  const std::string start = std::string(key) + "=\"";
  for (std::string line; std::getline(dirs, line);) {
    if (!line.starts_with(start) || !line.ends_with('"')) continue;
    std::string dir = line.substr(start.size(), line.size() - start.size() - 1);
    if (dir.starts_with("$HOME")) {
      if (!home) continue;
      dir = *home + dir.substr(5);
    }
    std::error_code ec;
    // A relative or missing folder doesn't end the search: a later line with the same key may
    // still fit. The error code keeps is_directory from throwing.
    if (!dir.empty() && dir.front() == '/' && std::filesystem::is_directory(dir, ec)) return dir;
  }
  return std::nullopt;
}

std::string DocumentsDirectory() {
  return UserDirectory("XDG_DOCUMENTS_DIR").value_or(HomeDirectory().value_or("."));
}
