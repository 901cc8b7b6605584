/*
 * Scales a frame to 4:3 and saves pictures as numbered PNG files. XdgUserDirectory looks a folder
 * up in the user-dirs file, and PicturesDirectory falls back to the current directory.
 * SaveScreenshot writes the picture as it is given and keeps no counter: the files already in the
 * directory decide the next number.
 */
#include "platform/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/frame_scaling.h"
#include "platform/png_file.h"

Picture FourByThreePicture(const Picture& picture, int width, int height) {
  const Rect fit = FitWholeNumberFourByThree(picture.width, picture.height, width, height);
  Picture scaled{fit.w, fit.h, {}, picture.palette};
  scaled.indexes.resize(static_cast<size_t>(fit.w) * static_cast<size_t>(fit.h));
  for (int y = 0; y < fit.h; ++y) {
    // Palette indexes are copied, never blended, so the source palette still fits the scaled
    // picture.
    const auto from = static_cast<size_t>(SourceOf(y, picture.height, fit.h)) *
                      static_cast<size_t>(picture.width);
    for (int x = 0; x < fit.w; ++x) {
      scaled.indexes[static_cast<size_t>(y) * static_cast<size_t>(fit.w) + static_cast<size_t>(x)] =
          picture.indexes[from + static_cast<size_t>(SourceOf(x, picture.width, fit.w))];
    }
  }
  return scaled;
}

std::optional<std::string> XdgUserDirectory(std::string_view name) {
  // The user-dirs file holds lines such as XDG_PICTURES_DIR="$HOME/Bilder".
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file;
  if (config != nullptr && *config != 0)
    file = std::string(config) + "/user-dirs.dirs";
  else if (home != nullptr && *home != 0)
    file = std::string(home) + "/.config/user-dirs.dirs";
  std::ifstream dirs(file);
  const std::string key = std::string(name) + "=\"";
  for (std::string line; std::getline(dirs, line);) {
    // The key includes the equals sign and opening quote, so a longer name with the same beginning
    // does not match.
    if (!line.starts_with(key) || !line.ends_with('"')) continue;
    std::string dir = line.substr(key.size(), line.size() - key.size() - 1);
    if (dir.starts_with("$HOME")) {
      if (home == nullptr) continue;
      // Drops the five characters of $HOME: with HOME=/home/u, "$HOME/Bilder" becomes
      // "/home/u/Bilder".
      dir = std::string(home) + dir.substr(5);
    }
    // A relative or missing directory is passed over and later lines are still tried; the error
    // code keeps is_directory from throwing.
    std::error_code ec;
    if (!dir.empty() && dir.front() == '/' && std::filesystem::is_directory(dir, ec)) return dir;
  }
  return std::nullopt;
}

std::string PicturesDirectory() {
  return XdgUserDirectory("XDG_PICTURES_DIR").value_or(".");
}

std::optional<std::string> SaveScreenshot(const Picture& picture, const std::string& directory) {
  std::error_code ec;
  for (int n = 1; n < 100000; ++n) {
    std::string digits = std::to_string(n);
    // 7 becomes "007", while 1000 keeps its four digits.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    const std::string path = directory + "/kolvarin-" + digits + ".png";
    if (std::filesystem::exists(path, ec)) continue;
    // A failed write ends the search; the next number is not tried.
    if (!WritePicturePng(path, picture)) return std::nullopt;
    return path;
  }
  return std::nullopt;
}
