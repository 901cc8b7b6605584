#include "platform/terminal_picture.h"

#include <chafa.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// The terminal's description as libchafa knows it: what it can show and the
// sequences for it. Owned (one reference).
ChafaTermInfo* DetectTermInfo() {
  // The default database is libchafa's own and stays with it.
  return chafa_term_db_detect(chafa_term_db_get_default(), environ);
}

}  // namespace

PictureKind DetectPictureKind() {
  if (const char* forced = std::getenv("KOLVARIN_PICTURES"); forced != nullptr) {
    const std::string_view name = forced;
    if (name == "sixels") return PictureKind::Sixels;
    if (name == "kitty") return PictureKind::Kitty;
    if (name == "symbols") return PictureKind::Symbols;
  }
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

  void Draw(const Picture& picture) {
    rgba.resize(picture.indexes.size() * 4);
    for (size_t i = 0; i < picture.indexes.size(); ++i) {
      const Rgb& c = picture.palette[picture.indexes[i] & 0x0F];
      rgba[4 * i] = c.r;
      rgba[4 * i + 1] = c.g;
      rgba[4 * i + 2] = c.b;
      rgba[4 * i + 3] = 0xFF;
    }
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), picture.width,
                                 picture.height, picture.width * 4);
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
  if (kind == PictureKind::Symbols) {
    c.symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        c.symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(c.config, c.symbols);
    chafa_canvas_config_set_pixel_mode(c.config, CHAFA_PIXEL_MODE_SYMBOLS);
  } else {
    c.termInfo = DetectTermInfo();
    // A terminal named by KOLVARIN_PICTURES but not recognised gets the
    // common sequences.
    chafa_term_info_supplement(c.termInfo,
                               chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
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
  c.Draw(picture);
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
    }
  }
}

std::string TerminalPicture::DrawPixels(const Picture& picture, const Rect& box, int cellWidth,
                                        int cellHeight) {
  if (box.w <= 0 || box.h <= 0 || picture.indexes.empty() || chafa_->termInfo == nullptr) return {};
  Chafa& c = *chafa_;
  c.Shape(box.w, box.h, cellWidth, cellHeight);
  c.Draw(picture);
  GString* printed = chafa_canvas_print(c.canvas, c.termInfo);
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return bytes;
}
