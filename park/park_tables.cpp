/*
 * Turns simulation results into rows of typed cells: one function lays out the weekly list, the
 * other the simulated days in the order given.
 */
#include "park/park_tables.h"

#include <string>

std::vector<TableRow> WeekListRows(const WeekListCounts& list, const DemandTable& table) {
  std::vector<TableRow> rows;
  for (int week = 1; week <= kListWeeks; ++week) {
    TableRow row{int64_t{week}};
    // Counts are stored by day first, so walking the days for one week gathers its row.
    for (int day = 1; day <= kWeekdays; ++day)
      row.emplace_back(int64_t{list.counts[static_cast<size_t>(day)][static_cast<size_t>(week)]});
    row.emplace_back(int64_t{Record(table, week)[0]});
    rows.push_back(std::move(row));
  }
  TableRow satisfied{std::string(kSatisfiedRowName)};
  for (int day = 1; day <= kWeekdays; ++day)
    satisfied.emplace_back(int64_t{list.satisfied[static_cast<size_t>(day)]});
  rows.push_back(std::move(satisfied));  // no limit of its own: that cell stays empty
  return rows;
}

std::vector<TableRow> YearRows(std::span<const SimulatedDay> days) {
  std::vector<TableRow> rows;
  // Days count from 1 but the names from 0: day 6 takes index 5, "Sa".
  for (const SimulatedDay& d : days)
    rows.push_back({int64_t{d.week}, std::string(kWeekdayNames[static_cast<size_t>(d.day - 1)]),
                    int64_t{d.occupied}});
  return rows;
}
