#include "platform/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/frame_scaling.h"
#include "platform/png_file.h"

std::vector<int> SavedPictureRows(int frameWidth, int frameHeight) {
  const Rect size = SavedPictureSize(frameWidth, frameHeight);
  std::vector<int> rows(static_cast<size_t>(size.h));
  for (int y = 0; y < size.h; ++y) rows[static_cast<size_t>(y)] = SourceOf(y, frameHeight, size.h);
  return rows;
}

Picture FourByThreePicture(const Picture& picture) {
  const Rect size = SavedPictureSize(picture.width, picture.height);
  const std::vector<int> rows = SavedPictureRows(picture.width, picture.height);
  // The frame's own width: each row as it is.
  Picture saved{size.w, size.h, {}, picture.palette};
  saved.indexes.reserve(static_cast<size_t>(size.w) * static_cast<size_t>(size.h));
  for (const int row : rows) {
    const auto from = picture.indexes.begin() + static_cast<ptrdiff_t>(row) * picture.width;
    saved.indexes.insert(saved.indexes.end(), from, from + picture.width);
  }
  return saved;
}

std::string PicturesDirectory() {
  // The user-dirs file holds lines such as XDG_PICTURES_DIR="$HOME/Bilder".
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file;
  if (config != nullptr && *config != 0)
    file = std::string(config) + "/user-dirs.dirs";
  else if (home != nullptr && *home != 0)
    file = std::string(home) + "/.config/user-dirs.dirs";
  std::ifstream dirs(file);
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(dirs, line);) {
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string dir = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (dir.starts_with("$HOME")) {
      if (home == nullptr) continue;
      dir = std::string(home) + dir.substr(5);
    }
    std::error_code ec;
    if (!dir.empty() && dir.front() == '/' && std::filesystem::is_directory(dir, ec)) return dir;
  }
  return ".";
}

std::optional<std::string> SaveScreenshot(const Picture& picture, const std::string& directory) {
  std::error_code ec;
  for (int n = 1; n < 100000; ++n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    const std::string path = directory + "/kolvarin-" + digits + ".png";
    if (std::filesystem::exists(path, ec)) continue;
    if (!WritePicturePng(path, picture)) return std::nullopt;
    return path;
  }
  return std::nullopt;
}
