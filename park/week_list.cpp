#include "park/week_list.h"

#include "platform/console.h"
#include "platform/language.h"

namespace {

constexpr int kWeeks = kListWeeks;

void OutWrite(ListOutput& out, const std::string& text) {
  out.printed += text;
  if (out.target == ListTarget::Screen)
    Write(text);
  else
    out.line += text;
}

// On the screen a full 80-column row has already wrapped, so this line end
// leaves an empty row below it; the printer gets just CR LF.
void OutLn(ListOutput& out) {
  out.printed += "\r\n";
  if (out.target == ListTarget::Screen) {
    WriteLn();
    return;
  }
  out.line += "\r\n";
  PrinterWrite(*out.printer, out.line);
  out.line.clear();
}

}  // namespace

void PrintWeekList(ListOutput& out, const DemandTable& table, int16_t n) {
  for (int day = 1; day <= kWeekdays; ++day) {
    int z = 0;
    for (int week = 1; week <= kWeeks; ++week) {
      const int16_t count = SimulateDay(day, table, n);
      if (Record(table, week)[0] >= count) ++z;
      out.counts.counts[static_cast<size_t>(day)][static_cast<size_t>(week)] = count;
      OutWrite(out, IntStr(count, 2));
    }
    out.counts.satisfied[static_cast<size_t>(day)] = static_cast<int16_t>(z);
    OutLn(out);
    OutWrite(out, Tr(" Anzahl=") + IntStr(n, 4) + Tr(" zufr=") + IntStr(z, 4) + Tr(" Tag=") +
                      IntStr(day));
    OutLn(out);
  }
  OutLn(out);
}
