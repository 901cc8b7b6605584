#include "platform/screenshot.h"

#include <filesystem>
#include <fstream>

#include "platform/frame_scaling.h"
#include "platform/png_file.h"
#include "platform/user_dirs.h"

Picture FourByThreePicture(const Picture& picture, int width, int height) {
  const Rect fit = FitWholeNumberFourByThree(picture.width, picture.height, width, height);
  Picture scaled{fit.w, fit.h, {}, picture.palette};
  scaled.indexes.resize(static_cast<size_t>(fit.w) * static_cast<size_t>(fit.h));
  for (int y = 0; y < fit.h; ++y) {
    const auto from = static_cast<size_t>(SourceOf(y, picture.height, fit.h)) *
                      static_cast<size_t>(picture.width);
    for (int x = 0; x < fit.w; ++x) {
      scaled.indexes[static_cast<size_t>(y) * static_cast<size_t>(fit.w) + static_cast<size_t>(x)] =
          picture.indexes[from + static_cast<size_t>(SourceOf(x, picture.width, fit.w))];
    }
  }
  return scaled;
}

std::string PicturesDirectory() {
  return UserDirectory("XDG_PICTURES_DIR").value_or(".");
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
