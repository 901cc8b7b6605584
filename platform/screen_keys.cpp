#include "platform/screen_keys.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"
#include "platform/display_constants.h"
#include "platform/fonts.h"
#include "platform/machine.h"

namespace {

// What a screen that waits for any key says, in every language of the
// programs; and the mark of a prompt that asks for Enter ("Weiter->RETURN").
constexpr std::array<std::string_view, 2> kAnyKeyMarks{"Tastendruck", "any key"};
constexpr std::string_view kReturnMark = "->RETURN";

bool IsLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // The letters of CP437's upper half that the programs' words use.
  return std::u32string_view(U"ÄÖÜäöüßéèàç").find(c) != std::u32string_view::npos;
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) AppendUtf8(c, out);
  return out;
}

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool Contains(std::string_view text, std::string_view mark) {
  return text.find(mark) != std::string_view::npos;
}

void Offer(ScreenKeys& offer, std::vector<std::string> keys, std::string word = {},
           ScreenArea area = {}) {
  for (const OfferedKey& known : offer.keys)
    if (known.keys == keys) return;  // each key once: the first place that shows it
  offer.keys.push_back({std::move(keys), std::move(word), area});
}

void OfferField(ScreenKeys& offer) {
  Offer(offer, {"Enter"});
  Offer(offer, {"Backspace"});
  for (char d = '0'; d <= '9'; ++d) Offer(offer, {std::string(1, d)});
}

// --- The text screen ---

struct TextScreen {
  const ScreenView& view;
  char32_t Ch(int col, int row) const { return view.chars[CellIndex(col, row)]; }
  int Fg(int col, int row) const { return view.attrs[CellIndex(col, row)] & 15; }
  int Bg(int col, int row) const { return (view.attrs[CellIndex(col, row)] >> 4) & 7; }
  std::u32string Text(int first, int last, int row) const {
    std::u32string text;
    for (int col = first; col <= last; ++col) text.push_back(Ch(col, row));
    return text;
  }
  std::string Row(int row) const { return Utf8(Text(1, kScreenColumns, row)); }
};

ScreenArea CellArea(int first, int last, int row) {
  return {(first - 1) * kCellWidth, (row - 1) * kCellHeight, (last - first + 1) * kCellWidth,
          kCellHeight};
}

// A hot letter: a letter whose colour differs from the rest of its word on
// the same background (the plain letter after it, and the one before it when
// there is one).
bool IsHotLetter(const TextScreen& s, int col, int row) {
  if (col >= kScreenColumns || !IsLetter(s.Ch(col, row))) return false;
  const int bg = s.Bg(col, row);
  if (s.Bg(col + 1, row) != bg || s.Ch(col + 1, row) == U' ') return false;
  const int plain = s.Fg(col + 1, row);
  if (plain == s.Fg(col, row)) return false;
  if (col > 1 && s.Bg(col - 1, row) == bg && s.Ch(col - 1, row) != U' ' &&
      s.Fg(col - 1, row) != plain)
    return false;
  return true;
}

// The word around a cell: on its background, up to two blanks in a row.
std::pair<int, int> WordAround(const TextScreen& s, int col, int row) {
  const int bg = s.Bg(col, row);
  const auto gap = [&](int c) {
    return s.Ch(c, row) == U' ' && (c + 1 > kScreenColumns || s.Ch(c + 1, row) == U' ');
  };
  const auto gapBefore = [&](int c) {
    return s.Ch(c, row) == U' ' && (c - 1 < 1 || s.Ch(c - 1, row) == U' ');
  };
  int first = col, last = col;
  while (first > 1 && s.Bg(first - 1, row) == bg && !gapBefore(first - 1)) --first;
  while (last < kScreenColumns && s.Bg(last + 1, row) == bg && !gap(last + 1)) ++last;
  while (s.Ch(first, row) == U' ') ++first;
  while (s.Ch(last, row) == U' ') --last;
  return {first, last};
}

// A menu that spells its keys: "    S.....am Bildschirm", "    3-5...schneller
// Ablauf" (each key of the range).
bool OfferDottedItems(const TextScreen& s, ScreenKeys& offer) {
  bool found = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::u32string line = s.Text(1, kScreenColumns, row);
    const size_t start = line.find_first_not_of(U' ');
    if (start == std::u32string::npos || start < 2) continue;
    const size_t dots = line.find(U"..", start);
    if (dots == std::u32string::npos) continue;
    const std::u32string_view key(line.data() + start, dots - start);
    const bool single = key.size() == 1;
    const bool range = key.size() == 3 && key[1] == U'-' && key[0] >= U'0' && key[0] <= U'9' &&
                       key[2] > key[0] && key[2] <= U'9';
    if (!single && !range) continue;
    const size_t text = line.find_first_not_of(U'.', dots);
    if (text == std::u32string::npos || line[text] == U' ') continue;
    const size_t end = line.find_last_not_of(U' ');
    const std::string word = Utf8(std::u32string_view(line).substr(text, end - text + 1));
    const ScreenArea area = CellArea(static_cast<int>(start) + 1, static_cast<int>(end) + 1, row);
    for (char32_t k = key[0]; k <= key.back(); ++k) {
      Offer(offer, {Utf8(std::u32string(1, k))}, word, area);
      if (single) break;
    }
    found = true;
  }
  return found;
}

ScreenKeys TextKeys(const ScreenView& view) {
  const TextScreen s{view};
  ScreenKeys offer;
  if (OfferDottedItems(s, offer)) return offer;
  if (view.cursorShown) {
    // A field to type into: the programs' fields all take numbers.
    OfferField(offer);
    return offer;
  }
  int hotRows = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool onRow = false;
    for (int col = 1; col <= kScreenColumns; ++col) {
      if (!IsHotLetter(s, col, row)) continue;
      const auto [first, last] = WordAround(s, col, row);
      // The area reaches a cell beyond the word on each side, a menu's margin.
      const int bg = s.Bg(col, row);
      const int left = first > 1 && s.Bg(first - 1, row) == bg ? first - 1 : first;
      const int right = last < kScreenColumns && s.Bg(last + 1, row) == bg ? last + 1 : last;
      Offer(offer, {Utf8(std::u32string(1, s.Ch(col, row)))}, Utf8(s.Text(first, last, row)),
            CellArea(left, right, row));
      onRow = true;
    }
    if (onRow) ++hotRows;
  }
  if (hotRows >= 2) {
    // A menu: its bar moves with the arrows, Enter takes the item under it.
    Offer(offer, {"ArrowUp"});
    Offer(offer, {"ArrowDown"});
    Offer(offer, {"Enter"});
  }
  if (!offer.keys.empty()) return offer;
  for (int row = 1; row <= kScreenRows; ++row)
    for (const std::string_view mark : kAnyKeyMarks)
      if (Contains(s.Row(row), mark)) offer.anyKey = true;
  Offer(offer, {"Enter"});
  if (!offer.anyKey) Offer(offer, {"Escape"});
  return offer;
}

// --- The graphics screen ---

ScreenArea TextBox(const TextLogEntry& e, std::string_view cp437) {
  const TextStyle style{e.font, e.direction, e.size};
  const int w = FontTextWidth(style, cp437);
  const int h = FontTextHeight(style, cp437);
  const int x = e.horiz == 1 ? e.x - w / 2 : e.horiz == 2 ? e.x - w : e.x;
  const int y = e.vert == 0 ? e.y - h : e.vert == 1 ? e.y - h / 2 : e.y;
  return {x, y, w, h};
}

ScreenArea Span(const ScreenArea& a, const ScreenArea& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

ScreenKeys GraphicsKeys(const ScreenView& view) {
  ScreenKeys offer;
  const std::vector<TextLogEntry>& texts = view.texts;
  for (size_t i = 0; i < texts.size(); ++i) {
    const TextLogEntry& hot = texts[i];
    const std::string text = Cp437ToUtf8(hot.text);
    if (Contains(text, kReturnMark)) {
      const std::string_view word = Trim(std::string_view(text).substr(0, text.find(kReturnMark)));
      Offer(offer, {"Enter"}, std::string(word), TextBox(hot, hot.text));
      offer.anyKey = true;
      continue;
    }
    for (const std::string_view mark : kAnyKeyMarks)
      if (Contains(text, mark)) offer.anyKey = true;
    // A key's letter alone, in its colour, and the rest of the word drawn
    // right after it in another.
    if (i + 1 >= texts.size()) continue;
    const TextLogEntry& rest = texts[i + 1];
    const size_t at = hot.text.find_first_not_of(' ');
    if (at == std::string::npos || at + 1 != hot.text.size()) continue;
    const char32_t letter = Cp437ToUnicode(static_cast<uint8_t>(hot.text[at]));
    if (!IsLetter(letter) || rest.text.empty() ||
        !IsLetter(Cp437ToUnicode(static_cast<uint8_t>(rest.text[0]))))
      continue;
    if (rest.y != hot.y || rest.font != hot.font || rest.size != hot.size || rest.direction != 0 ||
        hot.direction != 0 || rest.colour == hot.colour)
      continue;
    const ScreenArea box = TextBox(hot, hot.text);
    if (std::abs(rest.x - (box.x + box.w)) > 2) continue;
    const std::string tail = rest.text.substr(0, rest.text.find("  "));
    const int blanks = FontTextWidth({hot.font, hot.direction, hot.size}, hot.text.substr(0, at));
    ScreenArea letterBox = TextBox(hot, hot.text.substr(at));
    letterBox.x = box.x + blanks;
    const ScreenArea wordBox = Span(letterBox, TextBox(rest, tail));
    Offer(offer, {Utf8(std::u32string(1, letter))},
          Cp437ToUtf8(hot.text.substr(at)) + Cp437ToUtf8(tail), wordBox);
  }
  // A chart without a prompt: the year's animation steps, and ends, with any key.
  if (offer.keys.empty()) offer.anyKey = true;
  if (offer.anyKey) Offer(offer, {"Enter"});
  return offer;
}

void AppendJsonString(std::string_view s, std::string& out) {
  out += '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

ScreenKeys OfferedKeys(const ScreenView& view) {
  return view.graphics ? GraphicsKeys(view) : TextKeys(view);
}

std::string ScreenAsText(const ScreenView& view) {
  std::string out;
  if (view.graphics) {
    // The pieces of one line (a prompt's letter and its word) drawn one after
    // another on the same line make one line.
    for (size_t i = 0; i < view.texts.size(); ++i) {
      const TextLogEntry& e = view.texts[i];
      if (i > 0 && (view.texts[i - 1].y != e.y || view.texts[i - 1].direction != e.direction))
        out += '\n';
      out += Cp437ToUtf8(e.text);
    }
    if (!view.texts.empty()) out += '\n';
    return out;
  }
  const TextScreen s{view};
  for (int row = 1; row <= kScreenRows; ++row) {
    std::u32string line = s.Text(1, kScreenColumns, row);
    line.erase(line.find_last_not_of(U' ') + 1);
    out += Utf8(line) + '\n';
  }
  return out;
}

std::string ScreenKeysJson(const ScreenKeys& keys) {
  std::string out = "{\"anyKey\":";
  out += keys.anyKey ? "true" : "false";
  out += ",\"keys\":[";
  for (size_t i = 0; i < keys.keys.size(); ++i) {
    const OfferedKey& key = keys.keys[i];
    if (i > 0) out += ',';
    out += "{\"keys\":[";
    for (size_t k = 0; k < key.keys.size(); ++k) {
      if (k > 0) out += ',';
      AppendJsonString(key.keys[k], out);
    }
    out += "],\"word\":";
    AppendJsonString(key.word, out);
    char area[64];
    std::snprintf(area, sizeof area, ",\"area\":[%d,%d,%d,%d]}", key.area.x, key.area.y, key.area.w,
                  key.area.h);
    out += area;
  }
  out += "]}";
  return out;
}

ScreenView CurrentScreenView() {
  const Machine& m = M();
  ScreenView view;
  view.graphics = m.graphicsShown;
  for (size_t i = 0; i < m.cells.size(); ++i) {
    view.chars[i] = Cp437ToUnicode(m.cells[i].ch);
    view.attrs[i] = m.cells[i].attr;
  }
  view.cursorShown = (m.cursorStart & 0x20) == 0;
  if (m.graphicsShown) view.texts = m.textLog;
  return view;
}
