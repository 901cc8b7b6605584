/*
 * Draws the observed and the expected frequency of each poker class as a pair of bars and lets the
 * user throw again into the same picture. FrequencyDiagram measures the screen once, then loops
 * over title, bars and key. Axis, legend and class labels are drawn in the first pass alone and
 * stay. The screen is not cleared between passes, so what is drawn over older pixels matters:
 * SaveRectangle keeps a copy of them for the see-through bars and for the busy notice.
 */
#include "stat/poker/frequency_diagram.h"

#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "platform/standard.h"
#include "stat/edition.h"
#include "stat/poker/poker_keys.h"
#include "stat/prompts.h"
#include "toolkit/screen.h"

namespace {

// Whole pixels, from the screen size once on entry.
struct DiagramGeometry {
  // The largest x coordinate, one less than the number of columns.
  int width;   // GetMaxX
  int height;  // GetMaxY
  int slot;    // one class
  int half;
  int baseline;  // y of the bars' foot
  int left;      // x of the axis and of the first slot
  int depth;     // 3-D depth of every bar
  double scale;  // pixels per throw
};

// With GetMaxX 639 and GetMaxY 479 a slot is (639 - 106) / 7 = 76 pixels wide, left is 53, the
// baseline 384 and the depth 15, so the seven slots end at x = 585.
DiagramGeometry MeasureDiagram(const PokerTestState& test) {
  DiagramGeometry g{};
  g.width = GetMaxX();
  g.height = GetMaxY();
  g.slot = (g.width - g.width / 6) / 7;
  g.half = g.slot / 2;
  g.baseline = g.height - g.height / 5;
  g.left = g.width / 12;
  g.depth = g.slot / 5;
  g.scale = BarScale(test);
  return g;
}

// Observed bars green, expected bars red; blue for both on a monochrome screen.
constexpr int kObservedColour = kMonochrome ? Blue : Green;
constexpr int kExpectedColour = kMonochrome ? Blue : Red;

// Copies a part of the screen. It gives nullopt when the copy would exceed blockLimit or memory
// runs out; the callers then draw without putting anything back.
std::optional<Image> SaveRectangle(int x1, int y1, int x2, int y2, uint32_t blockLimit) {
  if (ImageSize(x1, y1, x2, y2) > blockLimit) return std::nullopt;
  try {
    Image saved;
    GetImage(x1, y1, x2, y2, saved);
    return saved;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void DrawTitle(const DiagramGeometry& g) {
  SetTextJustify(LeftText, TopText);
  SetTextStyle(TriplexFont, HorizDir, 4);
  SetColor(Blue);
  SetBkColor(White);
  // Centred on the German title's centre, which stands there.
  const std::string german = "Vergleich der Häufigkeiten"_cp;
  const std::string title = Tr("Vergleich der Häufigkeiten");
  // Half the difference in width moves the start: a title 40 pixels wider than the German one
  // begins 20 pixels further left. Both widths depend on the text style set above.
  OutTextXY(g.width / 5 + (TextWidth(german) - TextWidth(title)) / 2, g.height / 150, title);
}

// slotIndex is the place on the screen, k the class's index in the test's arrays. With slots of 76
// pixels the first observed bar runs from x = 53 to 76 and the expected one from 76 to 99, which
// leaves room for its depth before the next slot at 129.
void DrawClass(const PokerTestState& test, const DiagramGeometry& g, int slotIndex, bool labelled) {
  const auto k = static_cast<size_t>(kClassPairCounts[static_cast<size_t>(slotIndex)]);
  const int x1 = slotIndex * g.slot + g.left;
  const int xm = x1 + g.half;
  const int yObs = g.baseline - Round(test.counts[k] * g.scale);
  const int yExp = g.baseline - Round((test.throwCount * g.scale) * test.probabilities[k]);

  SetColor(kObservedColour);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(CloseDotFill, kObservedColour);
  DrawSeeThroughBar(x1, yObs, xm - 15, g.baseline, g.depth);

  SetColor(kExpectedColour);
  SetFillStyle(InterleaveFill, kExpectedColour);
  Bar3D(xm - 15, yExp, xm + g.half - 30, g.baseline, g.depth, true);

  SetColor(Blue);
  if (labelled) {
    SetTextJustify(CenterText, TopText);
    SetTextStyle(SansSerifFont, VertDir, 1);
    OutTextXY(x1 + g.slot / 4, g.baseline + 5, test.classNames[k]);
  }
  // Drawn after the bars, whose feet would otherwise leave their own colours on the axis.
  Line(g.left, g.baseline, g.left + 7 * g.slot, g.baseline);
}

void DrawAxisAndLegend(const PokerTestState& test, const DiagramGeometry& g) {
  SetColor(Blue);
  SetTextJustify(LeftText, 1);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  // The height of a bar holding half of all throws, in the bars' own scale, so the 50% mark can be
  // read against them.
  const int h50 = Round((g.scale * 0.5) * test.throwCount);
  Line(g.left, g.baseline, g.left, g.baseline - h50 - 30);
  Line(g.left - 5, g.baseline - h50, g.left + 5, g.baseline - h50);
  OutTextXY(g.left - 52, g.baseline - h50 - 8, "50%");

  SetTextStyle(DefaultFont, HorizDir, 1);
  const int textX = g.width - g.width / 4;
  OutTextXY(textX, g.height - Round((g.height / 3) * 2.2),
            test.generator == GeneratorKind::Internal ? Tr("interner Zufallsgen.")
                                                      : Tr("2.Zufallsgenerator"));
  OutTextXY(textX, g.height - 2 * (g.height / 3), Tr("Wurfanzahl : ") + IntStr(test.throwCount));

  const int lx = g.width - g.width / 4;
  const int ly = g.height / 2;
  const int lh = g.height / 14;
  const int lw = g.slot / 3;
  SetColor(kObservedColour);
  SetFillStyle(CloseDotFill, kObservedColour);
  Bar3D(lx, ly - lh, lx + lw, ly, g.depth, true);
  SetColor(kExpectedColour);
  SetFillStyle(InterleaveFill, kExpectedColour);
  Bar3D(lx, ly + lh, lx + lw, ly + 2 * lh, g.depth, true);
  const int textOffset = Round((g.slot / 2) * 1.2);
  SetColor(kObservedColour);
  OutTextXY(lx + textOffset, ly - lh / 2, Tr("geworfen"));
  SetColor(kExpectedColour);
  OutTextXY(lx + textOffset, ly + lh, Tr("theoretisch"));

  DrawDiagramPromptBar();
}

// The notice's text stands two pixels above the bottom and can reach above
// its bar, which is all the erasing covers; so what lay under the whole
// extent of the notice is put back afterwards as well.
void ThrowAgainWithBusyNotice(PokerTestState& test) {
  // The style comes first, since TextHeight and TextWidth measure in the current font.
  SetTextStyle(SmallFont, HorizDir, 6);
  const int maxY = GetMaxY();
  const int left = (3 * GetMaxX()) / 4;
  const int top = maxY - 2 * TextHeight("T");
  const int right = left + TextWidth(Tr(" Ich rechne ...") + " ");
  // Must be saved before the notice is drawn, or the notice itself would be put back.
  const std::optional<Image> under = SaveRectangle(left, top, right, maxY, kMaxSavedBlock);
  DrawDiagramBusyBar();
  SimulateThrows(test);
  FlushKeyboard();
  EraseDiagramBusyBar();
  if (under) PutImage(left, top, *under, NormalPut);
}

}  // namespace

// Pixels per throw, chosen so that the expected bar of class 1 takes three fifths of the height,
// or two fifths below 100 throws. With GetMaxY 479, 1000 throws and a probability of 0.5 that is
// 287.4 / 500, about 0.57. The rounded expected count is the divisor and must be at least 1.
double BarScale(const PokerTestState& test) {
  const double largest = std::round(test.throwCount * test.probabilities[1]);
  const int threeHeights = 3 * GetMaxY();
  return test.throwCount >= 100 ? (threeHeights / 5.0) / largest : (threeHeights / 7.5) / largest;
}

// The old pixels are combined with the new bar by OR, so earlier bars show through: 4 under a new
// 2 becomes 6. The bar's depth lies outside the saved rectangle and simply covers what was there.
void DrawSeeThroughBar(int x1, int y1, int x2, int y2, int depth, uint32_t blockLimit) {
  const std::optional<Image> under = SaveRectangle(x1, y1, x2, y2, blockLimit);
  Bar3D(x1, y1, x2, y2, depth, true);
  if (under) PutImage(x1, y1, *under, OrPut);
}

void FrequencyDiagram(PokerTestState& test) {
  // Measured before the loop, so every series is drawn to the same scale over the earlier ones.
  const DiagramGeometry g = MeasureDiagram(test);
  bool drawn = false;
  for (;;) {
    DrawTitle(g);
    for (int i = 0; i < static_cast<int>(kClassPairCounts.size()); ++i)
      DrawClass(test, g, i, !drawn);
    if (!drawn) DrawAxisAndLegend(test, g);

    uint8_t key = 0;
    // Other keys are ignored; Escape and the menu key leave, the repeat key throws again.
    do key = ReadCommandKey();
    while (key != kEscapeKey && key != MenuKey() && key != RepeatKey());
    if (key != RepeatKey()) return;

    ThrowAgainWithBusyNotice(test);
    drawn = true;
  }
}
