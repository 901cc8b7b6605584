// The weekly list: for each weekday the simulated counts of 40 weeks and a
// summary line, on the screen or on the printer.
#pragma once

#include <cstdint>
#include <string>

#include "park/demand.h"
#include "park/park_tables.h"
#include "park/printer.h"

enum class ListTarget { Screen, Printer };

// Where the list goes. For the printer, the job must be open; each line is
// sent when it ends, with carriage return and line feed.
struct ListOutput {
  ListTarget target = ListTarget::Screen;
  PrinterJob* printer = nullptr;
  std::string line;  // the printer line being built
  // What the list printed, for its data: the counts, and the whole list as
  // the printer gets it (CR LF line ends) on either target.
  WeekListCounts counts{};
  std::string printed{};
};

// Six count rows of 80 characters (the 40 weeks' counts, two columns each),
// each followed by " Anzahl=" n " zufr=" z " Tag=" day, then one empty line.
// The draws are used weekday by weekday, Monday's 40 weeks first.
void PrintWeekList(ListOutput& out, const DemandTable& table, int16_t n);
