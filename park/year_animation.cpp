#include "park/year_animation.h"

#include <array>
#include <string>
#include <vector>

#include "park/park_tables.h"
#include "platform/console.h"
#include "platform/data_tables.h"
#include "platform/graphics.h"
#include "platform/language.h"

namespace {

constexpr int kWeeks = 40;
constexpr int kLabelledLevels = 12;
constexpr uint8_t kStepKey = '1';  // choices up to this code wait for keys
constexpr int kShowColour = Magenta;
constexpr int kEraseColour = Black;
constexpr int kRangeColour = LightGray;

// A choice outside "1" to "5" keeps the delay in force.
void SetStepDelay(uint8_t choice, int& stepDelay) {
  switch (choice) {
    case '1':
      stepDelay = 1200;
      break;
    case '2':
      stepDelay = 300;
      break;
    case '3':
      stepDelay = 100;
      break;
    case '4':
      stepDelay = 20;
      break;
    case '5':
      stepDelay = 0;
      break;
    default:
      break;
  }
}

void DrawLabels() {
  SetTextStyle(DefaultFont, HorizDir, 2);
  for (int k = 1; k <= kLabelledLevels; ++k) OutTextXY(0, 340 - 25 * k, IntStr(k, 2));
  SetTextStyle(DefaultFont, HorizDir, 4);
  static constexpr std::array<const char*, kWeekdays> kDayNames = {
      TrLater("Mo"), TrLater("Di"), TrLater("Mi"), TrLater("Do"), TrLater("Fr"), TrLater("Sa")};
  for (int d = 1; d <= kWeekdays; ++d)
    OutTextXY(100 * d - 45, 340, Tr(kDayNames[static_cast<size_t>(d - 1)]));
  OutTextXY(355, 380, Tr("Woche:"));
}

// Clears the number's box first: the new number is drawn over nothing.
void DrawWeekNumber(int week) {
  SetFillStyle(SolidFill, Black);
  Bar(555, 380, 635, 420);
  OutTextXY(555, 380, IntStr(week, 2));
}

void WaitInStepMode(uint8_t& choice) {
  if (choice <= kStepKey) choice = ReadKey();
}

}  // namespace

void DrawLevel(int d, int k, int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(100 * d - 60, 335 - 25 * k, 100 * d + 15, 358 - 25 * k);
}

void DrawRangeMark(int d, int k, int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(100 * d + 17, 335 - 25 * k, 100 * d + 20, 358 - 25 * k);
}

void AnimateYear(uint8_t& choice, const DemandTable& table, int16_t n) {
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, ".\\bgi");
  DrawLabels();

  // Index 1..6; the bar "shows" level 1 before the first week although no
  // block is drawn, so a first count of 0 erases that level.
  std::array<int16_t, kWeekdays + 1> shownLevel{}, highestLevel{}, lowestLevel{};
  for (int d = 1; d <= kWeekdays; ++d) {
    shownLevel[static_cast<size_t>(d)] = 1;
    highestLevel[static_cast<size_t>(d)] = 0;
    lowestLevel[static_cast<size_t>(d)] = kLabelledLevels;
  }
  int stepDelay = 0;
  std::vector<SimulatedDay> days;  // every day simulated, for the data of the year
  for (int week = 1; week <= kWeeks; ++week) {
    DrawWeekNumber(week);
    for (int d = 1; d <= kWeekdays; ++d) {
      const auto i = static_cast<size_t>(d);
      SetStepDelay(choice, stepDelay);
      const int16_t count = SimulateDay(d, table, n);
      days.push_back({static_cast<int16_t>(week), static_cast<int16_t>(d), count});
      if (count >= shownLevel[i]) {
        for (int k = shownLevel[i]; k <= count; ++k) {
          DrawLevel(d, k, kShowColour);
          Delay(stepDelay);
        }
      } else {
        for (int k = shownLevel[i]; k >= count + 1; --k) {
          DrawLevel(d, k, kEraseColour);
          Delay(stepDelay);
        }
      }
      shownLevel[i] = count;
      if (count > highestLevel[i]) highestLevel[i] = count;
      if (count < lowestLevel[i]) lowestLevel[i] = count;
      WaitInStepMode(choice);
      for (int k = lowestLevel[i]; k <= highestLevel[i]; ++k) DrawRangeMark(d, k, kRangeColour);
      // However fast the speed, each weekday's change is seen.
      ShowFrame();
      WaitInStepMode(choice);
    }
  }
  PublishTable(kYearTable, YearRows(days));
  choice = ReadKey();
  CloseGraph();
}
