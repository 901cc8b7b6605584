// The data behind the parking simulation's results, as the tables it
// publishes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "park/demand.h"
#include "platform/data_tables.h"
#include "platform/language.h"

// The tables' names and headers, and the words in their cells.
inline constexpr TableHeading<8> kWeekListTable{
    TrCtxLater("table", "wochenliste"),
    {TrCtxLater("table", "Woche"), TrCtxLater("table", "Mo"), TrCtxLater("table", "Di"),
     TrCtxLater("table", "Mi"), TrCtxLater("table", "Do"), TrCtxLater("table", "Fr"),
     TrCtxLater("table", "Sa"), TrCtxLater("table", "Grenze")}};
inline constexpr std::string_view kSatisfiedRowName = TrCtxLater("table", "zufr");
inline constexpr TableHeading<3> kYearTable{
    TrCtxLater("table", "jahr"),
    {TrCtxLater("table", "Woche"), TrCtxLater("table", "Tag"), TrCtxLater("table", "belegt")}};
inline constexpr std::array<std::string_view, kWeekdays> kWeekdayNames{
    TrCtxLater("table", "Mo"), TrCtxLater("table", "Di"), TrCtxLater("table", "Mi"),
    TrCtxLater("table", "Do"), TrCtxLater("table", "Fr"), TrCtxLater("table", "Sa")};

inline constexpr int kListWeeks = 40;

// The counts of the weekly list, as it printed them.
struct WeekListCounts {
  // [day 1..6][week 1..40]
  std::array<std::array<int16_t, kListWeeks + 1>, kWeekdays + 1> counts{};
  // Per day 1..6 the weeks whose count stays within the week's limit ("zufr").
  std::array<int16_t, kWeekdays + 1> satisfied{};
};

// The 40 weeks (the counts of Monday to Saturday and the week's limit), then
// the row "zufr" with the six counts the list shows.
std::vector<TableRow> WeekListRows(const WeekListCounts& list, const DemandTable& table);

// One day of the year animation.
struct SimulatedDay {
  int16_t week = 0;
  int16_t day = 0;  // 1 Monday .. 6 Saturday
  int16_t occupied = 0;
};
std::vector<TableRow> YearRows(std::span<const SimulatedDay> days);
