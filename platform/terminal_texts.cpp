#include "platform/terminal_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/cp437.h"
#include "platform/fonts.h"

namespace {

constexpr int kNoText = -1;

// The style OutTextXY drew with, from what the log holds: the graphics
// device's own defaults for a size 0 or below.
TextStyle StyleOf(const TextLogEntry& e) {
  TextStyle style{e.font, e.direction, e.size};
  if (style.font == 0 && style.size < 1) style.size = 1;
  if (style.font != 0 && style.size == 0) style.size = 4;
  return style;
}

struct Ink {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the pixels' bounds, inclusive
  int owned = 0;                         // pixels no later text covers
  int shown = 0;                         // of those, still in the text's colour
};

}  // namespace

TextOverlay OverlayTexts(const Picture& picture, std::span<const TextLogEntry> texts,
                         const Rect& box, int gridColumns) {
  TextOverlay overlay{picture, {}};
  const int width = picture.width;
  const int height = picture.height;
  if (texts.empty() || width <= 0 || height <= 0 || box.w <= 0 || box.h <= 0) return overlay;
  const auto pixel = [width](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };

  // Which text drew each pixel last, and where each one's pixels lie. Each
  // text is drawn into a scratch mask, which is read and cleared around it.
  std::vector<int> owner(picture.indexes.size(), kNoText);
  std::vector<uint8_t> mask(picture.indexes.size(), 0);
  Canvas canvas{std::span<uint8_t>(mask), width, height};
  std::vector<Ink> inks(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const TextLogEntry& e = texts[i];
    const TextStyle style = StyleOf(e);
    FontDrawText(canvas, style, e.horiz, e.vert, e.x, e.y, e.text, 1);
    // Wherever the justification puts it, the text lies within its length
    // and height of (x, y) in every direction.
    const int reach = FontTextWidth(style, e.text) + FontTextHeight(style, e.text) + 2;
    const int x0 = std::clamp(e.x - reach, 0, width - 1);
    const int x1 = std::clamp(e.x + reach, 0, width - 1);
    const int y0 = std::clamp(e.y - reach, 0, height - 1);
    const int y1 = std::clamp(e.y + reach, 0, height - 1);
    Ink& ink = inks[i];
    ink = Ink{width, height, -1, -1};
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        uint8_t& m = mask[pixel(x, y)];
        if (m == 0) continue;
        m = 0;
        owner[pixel(x, y)] = static_cast<int>(i);
        ink.x0 = std::min(ink.x0, x);
        ink.x1 = std::max(ink.x1, x);
        ink.y0 = std::min(ink.y0, y);
        ink.y1 = std::max(ink.y1, y);
      }
    }
  }
  std::vector<bool> stroke(picture.indexes.size(), false);
  for (size_t p = 0; p < owner.size(); ++p) {
    if (owner[p] == kNoText) continue;
    Ink& ink = inks[static_cast<size_t>(owner[p])];
    ++ink.owned;
    if ((picture.indexes[p] & 0x0F) == (texts[static_cast<size_t>(owner[p])].colour & 0x0F)) {
      ++ink.shown;
      stroke[p] = true;
    }
  }

  // Each cell's background: the colour most of its pixels that are no
  // text's stroke have. The strokes take it.
  const auto cellX0 = [&](int cx) { return cx * width / box.w; };
  const auto cellY0 = [&](int cy) { return cy * height / box.h; };
  std::vector<uint8_t> background(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  for (int cy = 0; cy < box.h; ++cy) {
    for (int cx = 0; cx < box.w; ++cx) {
      std::array<int, 16> count{};
      bool anyStroke = false;
      for (int y = cellY0(cy); y < cellY0(cy + 1); ++y)
        for (int x = cellX0(cx); x < cellX0(cx + 1); ++x) {
          if (stroke[pixel(x, y)])
            anyStroke = true;
          else
            ++count[picture.indexes[pixel(x, y)] & 0x0F];
        }
      const auto most = std::max_element(count.begin(), count.end());
      const uint8_t colour = *most > 0 ? static_cast<uint8_t>(most - count.begin()) : 0;
      background[static_cast<size_t>(cy) * static_cast<size_t>(box.w) + static_cast<size_t>(cx)] =
          colour;
      if (!anyStroke) continue;
      for (int y = cellY0(cy); y < cellY0(cy + 1); ++y)
        for (int x = cellX0(cx); x < cellX0(cx + 1); ++x)
          if (stroke[pixel(x, y)]) overlay.picture.indexes[pixel(x, y)] = colour;
    }
  }

  // The characters, the later text over the earlier.
  std::vector<int> placedAt(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), -1);
  for (size_t i = 0; i < texts.size(); ++i) {
    const Ink& ink = inks[i];
    // Gone: every stroke covered by later drawing (or never on the picture).
    if (ink.owned == 0 || ink.shown * 2 < ink.owned) continue;
    const std::string_view text = texts[i].text;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const auto length = static_cast<double>(trimmed.size());
    // Where the strokes lie, in cells of the box. A text starts at the cell
    // nearest the start of its strokes, ends at the one nearest their end, or
    // is centred on them, as it is justified along its direction; across
    // it, the cell of their middle. Several pieces of one line (a hot
    // letter and the rest of its word) so meet again.
    const double left = static_cast<double>(ink.x0) * box.w / width;
    const double right = static_cast<double>(ink.x1 + 1) * box.w / width;
    const double top = static_cast<double>(ink.y0) * box.h / height;
    const double bottom = static_cast<double>(ink.y1 + 1) * box.h / height;
    const bool upwards = texts[i].direction == 1;
    // Along an upward text the justification is the vertical one, and it
    // reads from the bottom: it is written downwards, centred.
    const int justify = upwards ? 1 : std::clamp(texts[i].horiz, 0, 2);
    const double from = upwards ? top : left;
    const double to = upwards ? bottom : right;
    const double start = justify == 0   ? from
                         : justify == 2 ? to - length
                                        : (from + to - length) / 2;
    // A text that would run off the picture's cells is moved back onto
    // them; only one longer than they are is clipped.
    const int room = upwards ? box.h : box.w;
    int along = static_cast<int>(std::lround(start));
    if (static_cast<int>(trimmed.size()) <= room)
      along = std::clamp(along, 0, room - static_cast<int>(trimmed.size()));
    const int across = static_cast<int>(upwards ? (left + right) / 2 : (top + bottom) / 2);
    const Rgb& rgb = picture.palette[static_cast<size_t>(texts[i].colour & 0x0F)];
    for (char c : trimmed) {
      const int cx = upwards ? across : along;
      const int cy = upwards ? along : across;
      if (cx >= 0 && cx < box.w && cy >= 0 && cy < box.h) {
        const size_t at =
            static_cast<size_t>(cy) * static_cast<size_t>(box.w) + static_cast<size_t>(cx);
        const size_t index = static_cast<size_t>(box.y + cy) * static_cast<size_t>(gridColumns) +
                             static_cast<size_t>(box.x + cx);
        const TermCell cell{Cp437ToUnicode(static_cast<uint8_t>(c)), ColourOf(rgb),
                            ColourOf(picture.palette[background[at]])};
        if (placedAt[at] >= 0) {
          overlay.cells[static_cast<size_t>(placedAt[at])].cell = cell;
        } else {
          placedAt[at] = static_cast<int>(overlay.cells.size());
          overlay.cells.push_back({index, cell});
        }
      }
      ++along;
    }
  }
  return overlay;
}
