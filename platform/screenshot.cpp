#include "platform/screenshot.h"

#include <filesystem>
#include <fstream>

#include "platform/frame_scaling.h"
#include "platform/png_file.h"
#include "platform/user_dirs.h"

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
