/*
 * Shows a centred pop-up menu cut from one string and returns the number, from 1, of the item the
 * user picks. PopupMenu tests the size limits first and ends the program when one is broken; then
 * it assigns hot letters, draws the box and writes the items. A key loop moves the bar or returns.
 * Painting and key lookup share each item's hot position, which counts within the padded text.
 */
#include "toolkit/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/language.h"
#include "platform/pc_keys.h"
#include "platform/runtime.h"
#include "platform/standard.h"
#include "toolkit/screen.h"

namespace {

constexpr size_t kMaxItems = 20;
constexpr size_t kMaxWidth = 78;  // an item text of 76 characters and its two blanks

struct MenuItem {
  std::string text;  // padded with a blank on each side, later to the common width
  size_t hot = 0;    // 1-based position of the hot letter in text, 0 for none
};

// The character right after a cutting "#" always belongs to the next item, even
// a "#" itself; a "#" at the end adds no empty item.
std::vector<std::string> SplitItems(const std::string& list) {
  if (list.empty()) return {""};
  std::vector<std::string> items;
  size_t i = 0;
  while (i < list.size()) {
    std::string item(1, list[i++]);
    while (i < list.size() && list[i] != '#') item.push_back(list[i++]);
    items.push_back(std::move(item));
    if (i < list.size()) ++i;  // the cutting "#"
  }
  return items;
}

// Needs hot to be at least 1, so callers test for 0 first.
uint8_t HotChar(const MenuItem& item) {
  return static_cast<uint8_t>(item.text[item.hot - 1]);
}

// Looks just at items before k, so hot letters must be assigned from the first item to the last.
bool HotLetterAllowed(const std::vector<MenuItem>& items, size_t k, size_t p) {
  const auto ch = static_cast<uint8_t>(items[k].text[p - 1]);
  if (ch == ' ') return false;
  for (size_t j = 0; j < k; ++j)
    if (items[j].hot != 0 && UpCase(HotChar(items[j])) == UpCase(ch)) return false;
  return true;
}

struct MenuPlace {
  int left;  // column of the items' first cell
  int top;   // row of item 1 minus one
  int width;
};

// Recolours the row with the characters already on the screen, so the item must have been written
// before. Hot position 2 falls in column left + 1.
void PaintRow(const MenuPlace& place, const MenuItem& item, int row, int fg, int bg, int hotFg) {
  for (int col = place.left; col < place.left + place.width; ++col) {
    const auto c = static_cast<int16_t>(col);
    const auto r = static_cast<int16_t>(row);
    PutCell(c, r, static_cast<int16_t>(fg), static_cast<int16_t>(bg), CellChar(c, r));
  }
  if (item.hot != 0)
    PutCell(static_cast<int16_t>(place.left - 1 + static_cast<int>(item.hot)),
            static_cast<int16_t>(row), static_cast<int16_t>(hotFg), static_cast<int16_t>(bg),
            HotChar(item));
}

}  // namespace

int16_t PopupMenu(int16_t dx, int16_t dy, int16_t itemFg, int16_t hotFg, int16_t barHotFg,
                  int16_t menuBg, int16_t barFg, int16_t barBg, std::string list) {
  if (list.size() > 255) list.resize(255);
  SetCursorShape(34, 31);  // bit 5 of the start line: hidden while the menu is shown

  std::vector<MenuItem> items;
  size_t width = 0;
  for (std::string& text : SplitItems(list)) {
    items.push_back(MenuItem{" " + text + " ", 0});
    width = std::max(width, items.back().text.size());
  }
  // The two padding blanks count, so 77 characters give 79 and are refused.
  if (width > kMaxWidth) {
    Write(Tr("Zu langes Wort !"));
    Halt(0);
  }
  if (items.size() > kMaxItems) {
    Write(Tr("Zuviele Punkte !"));
    Halt(0);
  }

  for (size_t k = 0; k < items.size(); ++k) {
    // Skips the blanks at both ends. An empty item is two blanks, so the loop does not run and hot
    // stays 0.
    for (size_t p = 2; p + 1 <= items[k].text.size(); ++p) {
      if (HotLetterAllowed(items, k, p)) {
        items[k].hot = p;
        break;
      }
    }
  }

  const int n = static_cast<int>(items.size());
  const int colOff = (80 - static_cast<int>(width)) / 2;
  const int rowOff = (20 - n) / 2;
  const MenuPlace place{colOff + dx + 1, rowOff + dy, static_cast<int>(width)};
  DrawBox(static_cast<int16_t>(colOff + dx), static_cast<int16_t>(rowOff + dy),
          static_cast<int16_t>(colOff + static_cast<int>(width) + 1 + dx),
          static_cast<int16_t>(rowOff + n + 1 + dy), -1, menuBg, itemFg, menuBg, "", 's');

  // Blanks are added at the end, so the hot positions found above stay valid.
  for (MenuItem& item : items) item.text.resize(width, ' ');
  for (int k = 1; k <= n; ++k)
    WriteAt(static_cast<int16_t>(place.left), static_cast<int16_t>(place.top + k), itemFg, menuBg,
            items[static_cast<size_t>(k - 1)].text);
  // Item 1 is left out because highlight paints its hot letter below.
  for (int k = 2; k <= n; ++k) {
    const MenuItem& item = items[static_cast<size_t>(k - 1)];
    if (item.hot != 0)
      PutCell(static_cast<int16_t>(colOff + dx + static_cast<int>(item.hot)),
              static_cast<int16_t>(place.top + k), hotFg, menuBg, HotChar(item));
  }

  int selected = 1;
  const auto highlight = [&](int k) {
    PaintRow(place, items[static_cast<size_t>(k - 1)], place.top + k, barFg, barBg, barHotFg);
  };
  const auto unhighlight = [&](int k) {
    PaintRow(place, items[static_cast<size_t>(k - 1)], place.top + k, itemFg, menuBg, hotFg);
  };
  highlight(selected);

  for (;;) {
    uint8_t ch = 0;
    ReadCharKey(ch);
    if (ch != 0) {
      // A hot letter returns at once, whatever item has the bar.
      for (int k = 1; k <= n; ++k) {
        const MenuItem& item = items[static_cast<size_t>(k - 1)];
        if (item.hot != 0 && UpCase(HotChar(item)) == UpCase(ch)) {
          SetCursorShape(7, 8);
          return static_cast<int16_t>(k);
        }
      }
      if (ch == pc::kEnter) {
        SetCursorShape(7, 8);
        return static_cast<int16_t>(selected);
      }
      continue;
    }
    // A 0 announces a special key, and its scan code must be read here. Down has scan code 80,
    // also the code of P, so a leftover byte could choose an item.
    const uint8_t scan = ReadKey();
    if (scan == pc::kDown) {
      unhighlight(selected);
      // Wraps at the end: with n = 4, Down from 4 gives 1.
      selected = selected == n ? 1 : selected + 1;
      highlight(selected);
    } else if (scan == pc::kUp) {
      unhighlight(selected);
      selected = selected == 1 ? n : selected - 1;
      highlight(selected);
    }
  }
}

// For a special key this yields the 0 and leaves the scan code for the next ReadKey.
void ReadCharKey(uint8_t& ch) {
  ch = ReadKey();
}
