#include "platform/terminal_picture.h"

#include <chafa.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/terminal_info.h"

namespace {

// libchafa matches its symbols against cells of this many pixels square.
constexpr int kChafaCellPixels = 8;

// The terminal's description as libchafa knows it: what it can show and the
// sequences for it. Owned (one reference).
ChafaTermInfo* DetectTermInfo() {
  // The default database is libchafa's own and stays with it.
  return chafa_term_db_detect(chafa_term_db_get_default(), environ);
}

// The quadrant symbols by their four quarters (bit 0 upper left, 1 upper
// right, 2 lower left, 3 lower right: the quarters drawn in the foreground).
// The set holds every complement, so that either colour of a cell can be
// its foreground.
constexpr std::array<char32_t, 16> kQuadrants{U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
                                              U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█'};

int QuartersOf(char32_t ch) {
  for (size_t i = 0; i < kQuadrants.size(); ++i)
    if (kQuadrants[i] == ch) return static_cast<int>(i);
  return -1;
}

// A colour of the picture is always drawn the same way: the background
// colour (the picture's colour 0) as the cells' background, every other as
// the foreground of a symbol, a solid cell as a full block. Terminals do not
// always show a colour as a background and as a glyph alike (a translucent
// background, a font's block that does not fill its cell): one bar would
// show in two shades where its edges are symbols and its inside blanks.
void KeepColoursInTheirRoles(TermCell& cell, TermColour paper) {
  int quarters = QuartersOf(cell.ch);
  if (quarters < 0) return;
  if (cell.fg == cell.bg) quarters = cell.fg == paper ? 0 : 15;
  if (quarters == 15) cell.bg = cell.fg;
  if (quarters == 0) cell.fg = cell.bg;
  if (quarters == 0 && cell.bg != paper) quarters = 15;
  if (quarters == 15 && cell.fg == paper) quarters = 0;
  if (quarters != 0 && quarters != 15 && cell.fg == paper) {
    std::swap(cell.fg, cell.bg);
    quarters = 15 - quarters;
  }
  cell.ch = kQuadrants[static_cast<size_t>(quarters)];
}

}  // namespace

namespace {

std::optional<PictureKind> ForcedPictureKind() {
  if (const char* forced = std::getenv("KOLVARIN_PICTURES"); forced != nullptr) {
    const std::string_view name = forced;
    if (name == "sixels") return PictureKind::Sixels;
    if (name == "kitty") return PictureKind::Kitty;
    if (name == "symbols") return PictureKind::Symbols;
  }
  // Without colour, pictures too: symbols in the terminal's own two colours.
  if (NoColourWanted()) return PictureKind::Symbols;
  return std::nullopt;
}

}  // namespace

bool AskTerminalForPictures() {
  return !ForcedPictureKind();
}

PictureKind DetectPictureKind(const TerminalAnswers& answers) {
  if (const std::optional<PictureKind> forced = ForcedPictureKind()) return *forced;
  // What the terminal says of itself counts over its name (which over SSH
  // is only TERM).
  if (answers.kitty) return PictureKind::Kitty;
  if (answers.sixels) return PictureKind::Sixels;
  if (answers.answered) return PictureKind::Symbols;
  ChafaTermInfo* info = DetectTermInfo();
  PictureKind kind = PictureKind::Symbols;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    kind = PictureKind::Kitty;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    kind = PictureKind::Sixels;
  }
  chafa_term_info_unref(info);
  return kind;
}

Rect FitPictureInCells(int columns, int rows, int cellWidth, int cellHeight) {
  if (columns <= 0 || rows <= 0) return {};
  cellWidth = std::max(cellWidth, 1);
  cellHeight = std::max(cellHeight, 1);
  const Rect pixels = FitFourByThree(columns * cellWidth, rows * cellHeight);
  const int w = std::clamp(pixels.w / cellWidth, 1, columns);
  const int h = std::clamp(pixels.h / cellHeight, 1, rows);
  return Rect{(columns - w) / 2, (rows - h) / 2, w, h};
}

std::vector<uint8_t> ScaleKeepingLines(const Picture& picture, int width, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return out;
  for (int y = 0; y < height; ++y) {
    const int y0 = y * picture.height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * picture.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * picture.width / width;
      const int x1 = std::max(x0 + 1, (x + 1) * picture.width / width);
      std::array<int, 16> count{};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = picture.indexes.data() + static_cast<size_t>(sy) * picture.width;
        for (int sx = x0; sx < x1; ++sx) ++count[row[sx] & 0x0F];
      }
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (count[static_cast<size_t>(c)] > 0 &&
            (best == 0 || count[static_cast<size_t>(c)] > count[static_cast<size_t>(best)]))
          best = c;
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(best);
    }
  }
  return out;
}

struct TerminalPicture::Chafa {
  ChafaTermInfo* termInfo = nullptr;
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvasConfig* config = nullptr;
  ChafaCanvas* canvas = nullptr;
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<uint8_t> rgba;

  Chafa() = default;
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;
  ~Chafa() {
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    if (config != nullptr) chafa_canvas_config_unref(config);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
    if (termInfo != nullptr) chafa_term_info_unref(termInfo);
  }

  // A canvas of columns x rows cells of cellWidth x cellHeight pixels, made
  // anew only when that changes.
  void Shape(int c, int r, int w, int h) {
    if (canvas != nullptr && c == columns && r == rows && w == cellWidth && h == cellHeight) return;
    columns = c;
    rows = r;
    cellWidth = w;
    cellHeight = h;
    chafa_canvas_config_set_geometry(config, c, r);
    chafa_canvas_config_set_cell_geometry(config, w, h);
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    canvas = chafa_canvas_new(config);
  }

  // Draws colour numbers (width x height) in the palette's colours.
  void Draw(const std::vector<uint8_t>& indexes, int width, int height, const Palette& palette) {
    rgba.resize(indexes.size() * 4);
    for (size_t i = 0; i < indexes.size(); ++i) {
      const Rgb& c = palette[indexes[i] & 0x0F];
      rgba[4 * i] = c.r;
      rgba[4 * i + 1] = c.g;
      rgba[4 * i + 2] = c.b;
      rgba[4 * i + 3] = 0xFF;
    }
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                                 width * 4);
  }
};

TerminalPicture::TerminalPicture(PictureKind kind)
    : kind_(kind), chafa_(std::make_unique<Chafa>()) {
  Chafa& c = *chafa_;
  c.config = chafa_canvas_config_new();
  // Colours as they are: the terminal display maps them to what the
  // terminal has, like the text screen's.
  chafa_canvas_config_set_canvas_mode(c.config, CHAFA_CANVAS_MODE_TRUECOLOR);
  // The picture has only 16 flat colours: the median keeps them pure where
  // the average would mix them at every edge.
  chafa_canvas_config_set_color_extractor(c.config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_dither_mode(c.config, CHAFA_DITHER_MODE_NONE);
  // On a shared server many programs may run at once: one thread each, and
  // less searching for the best symbol than libchafa's default.
  chafa_set_n_threads(1);
  chafa_canvas_config_set_work_factor(c.config, 0.3F);
  if (kind == PictureKind::Symbols) {
    c.symbols = chafa_symbol_map_new();
    // Quadrants and halves: with every symbol its complement is in the set,
    // so that each colour keeps its role (KeepColoursInTheirRoles).
    chafa_symbol_map_add_by_tags(
        c.symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_HALF));
    chafa_canvas_config_set_symbol_map(c.config, c.symbols);
    chafa_canvas_config_set_pixel_mode(c.config, CHAFA_PIXEL_MODE_SYMBOLS);
  } else {
    c.termInfo = DetectTermInfo();
    // A terminal named by KOLVARIN_PICTURES but not recognised gets the
    // common sequences.
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(c.termInfo, fallback);
    chafa_term_info_unref(fallback);
    chafa_canvas_config_set_pixel_mode(
        c.config, kind == PictureKind::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  }
}

TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::DrawSymbols(const Picture& picture, const Rect& box,
                                  std::vector<TermCell>& grid, int gridColumns) {
  if (box.w <= 0 || box.h <= 0 || picture.indexes.empty()) return;
  Chafa& c = *chafa_;
  c.Shape(box.w, box.h, 8, 16);
  // libchafa fits its symbols to 8 x 8 pixels a cell: the picture is brought
  // to that size first, keeping its lines.
  const int width = box.w * kChafaCellPixels;
  const int height = box.h * kChafaCellPixels;
  c.Draw(ScaleKeepingLines(picture, width, height), width, height, picture.palette);
  const TermColour paper = ColourOf(picture.palette[0]);
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) {
      gint fg = 0;
      gint bg = 0;
      chafa_canvas_get_raw_colors_at(c.canvas, x, y, &fg, &bg);
      TermCell& cell = grid[static_cast<size_t>(box.y + y) * static_cast<size_t>(gridColumns) +
                            static_cast<size_t>(box.x + x)];
      cell.ch = chafa_canvas_get_char_at(c.canvas, x, y);
      cell.fg = static_cast<TermColour>(fg) & 0xFFFFFF;
      cell.bg = static_cast<TermColour>(bg) & 0xFFFFFF;
      KeepColoursInTheirRoles(cell, paper);
    }
  }
}

std::string TerminalPicture::DrawPixels(const Picture& picture, const Rect& box, int cellWidth,
                                        int cellHeight) {
  if (box.w <= 0 || box.h <= 0 || picture.indexes.empty() || chafa_->termInfo == nullptr) return {};
  Chafa& c = *chafa_;
  c.Shape(box.w, box.h, cellWidth, cellHeight);
  c.Draw(picture.indexes, picture.width, picture.height, picture.palette);
  GString* printed = chafa_canvas_print(c.canvas, c.termInfo);
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return bytes;
}
