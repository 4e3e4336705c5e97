/*
 * Turns the results of trial runs into text for people and into CSV rows. runLine and playerTable
 * describe a single run, summary gathers the runs of each trial into one line per figure, and
 * CsvWriter appends a run's rows to a file as soon as it is given them. The printed texts share
 * padded for their columns and formatValue for most figures, while the CSV uses a format of its
 * own with more digits. Values that were not measured, marked by NaN or a negative number, become
 * "-" in the tables.
 */
#include "trials/Report.hh"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

namespace trials {

namespace {

std::string printed(char const* format, double value) {
  // snprintf cuts a longer text to the 63 characters that fit. The format must hold exactly one
  // conversion for a double.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string withUnit(double value, std::string const& unit) {
  std::string text = formatValue(value, unit);
  return unit.empty() ? text : text + " " + unit;
}

/// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string field(std::string const& text) {
  // Quotes inside a quoted field are doubled, so a "b" becomes "a ""b""" with the outer quotes.
  // Plain text is passed through unchanged.
  if (text.find_first_of(",\"\n\r") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

/// At least one blank after it: a name as wide as its column still stands apart from the next.
std::string padded(std::string text, std::size_t width) {
  // With a width of 12, "walk" gets 8 blanks. A text of 12 characters or more gets one and pushes
  // the rest of its line to the right.
  text.append(text.size() < width ? width - text.size() : 1, ' ');
  return text;
}

} // namespace

// A whole number without a unit is taken for a count and printed without decimals: 3 gives "3",
// but 3 with the unit "s" gives "3.00" and 2.5 gives "2.50".
std::string formatValue(double value, std::string const& unit) {
  if (std::isnan(value))
    return "-";
  if (unit.empty() && value == std::floor(value))
    return printed("%.0f", value);
  return printed("%.2f", value);
}

std::string runLine(Trial const& trial, int run, int runs, RunResult const& result) {
  std::ostringstream line;
  line << padded(trial.name, 12) << " run " << run << "/" << runs << "  ";
  // A failed run shows its reason in place of figures and notes. Events are printed in both cases,
  // since they may help to explain a failure.
  if (result.failed()) {
    line << "failed: " << result.failure;
  } else {
    for (Figure const& figure : result.figures)
      line << figure.name << " " << withUnit(figure.value, figure.unit) << "  ";
    for (std::string const& note : result.notes)
      line << "(" << note << ")  ";
  }
  for (std::string const& event : result.events)
    line << "[" << event << "]  ";
  line << "[" << printed("%.0f", result.wallSeconds) << " s]";
  return line.str();
}

std::string playerTable(RunResult const& result) {
  std::ostringstream table;
  // The titles are spaced by hand to the widths passed to padded below: "player" with its blanks
  // takes 14 characters, "type" 6, "status" 10. Changing one means changing the other.
  table << "  player        type  status    falls  get-ups  longest down  CPU ms/cycle  system ms  "
           "waits/cycle  "
           "resident MiB\n";
  for (PlayerFigures const& player : result.players) {
    // A player without falls has no longest time down, so it shows "-" and not 0.0 s. For the CPU,
    // waits and memory figures a negative number means there is no measurement, while 0 is a real
    // value and is printed.
    table << "  " << padded(player.label, 14) << padded(std::to_string(player.type), 6)
          << padded(player.status, 10) << padded(std::to_string(player.falls), 7)
          << padded(std::to_string(player.getUps), 9)
          << padded(player.falls == 0 ? "-" : printed("%.1f s", player.longestDownSeconds), 14)
          << padded(player.cpuPerCycleMs < 0 ? "-" : printed("%.3f", player.cpuPerCycleMs), 14)
          << padded(player.systemPerCycleMs < 0 ? "-" : printed("%.3f", player.systemPerCycleMs), 11)
          << padded(player.waitsPerCycle < 0 ? "-" : printed("%.2f", player.waitsPerCycle), 13)
          << (player.residentMiB < 0 ? "-" : printed("%.1f", player.residentMiB));
    if (!player.what.empty())
      table << "  " << player.what;
    table << "\n";
  }
  return table.str();
}

// The values are taken by copy, so sorting them leaves the caller's order alone.
Spread spreadOf(std::vector<double> values) {
  double const none = std::numeric_limits<double>::quiet_NaN();
  // NaN in all four places marks an empty set, which formatValue prints as "-".
  if (values.empty())
    return {none, none, none, none};
  std::sort(values.begin(), values.end());
  std::size_t const n = values.size();
  double sum = 0;
  for (double value : values)
    sum += value;
  // An odd count has a middle value, an even one takes the mean of the two in the middle: 10, 1,
  // 3, 2 sorts to 1, 2, 3, 10 and gives (2 + 3) / 2 = 2.5. The mean of the same four is 4, so one
  // far value moves it more than the median.
  double const median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back(), sum / static_cast<double>(n)};
}

std::string summary(std::vector<TrialRuns> const& trials) {
  std::ostringstream text;
  text << padded("trial", 13) << padded("figure", 18) << padded("unit", 6) << padded("min", 9)
       << padded("median", 9) << padded("max", 9) << padded("mean", 9) << "runs\n";
  for (TrialRuns const& trial : trials) {
    // Figures in the order the runs gave them.
    std::vector<std::pair<std::string, std::string>> names;
    // The map sorts by name, so the vector beside it keeps the order of first appearance. The unit
    // is the one given with that first appearance.
    std::map<std::string, std::vector<double>> values;
    int failed = 0;
    for (RunResult const& run : trial.runs) {
      // A failed run is counted, but figures it holds still go into the spread below.
      failed += run.failed() ? 1 : 0;
      for (Figure const& figure : run.figures) {
        if (!values.count(figure.name))
          names.push_back({figure.name, figure.unit});
        values[figure.name].push_back(figure.value);
      }
    }
    std::string const runs = std::to_string(trial.runs.size());
    for (auto const& [name, unit] : names) {
      // A name got into the list only together with its first value, so this lookup finds an entry
      // and adds none.
      Spread const spread = spreadOf(values[name]);
      text << padded(trial.trial->name, 13) << padded(name, 18) << padded(unit, 6)
           << padded(formatValue(spread.min, unit), 9) << padded(formatValue(spread.median, unit), 9)
           << padded(formatValue(spread.max, unit), 9)
           << padded(std::isnan(spread.mean) ? "-" : printed("%.2f", spread.mean), 9) << values[name].size()
           << "/" << runs << "\n";
    }
    // This line also stands for a trial without a single figure, which would otherwise be missing
    // from the table, even when none of its runs failed.
    if (failed > 0 || names.empty())
      text << padded(trial.trial->name, 13) << failed << " of " << runs << " runs failed\n";
  }
  return text.str();
}

// An earlier file of that name is emptied. A path that cannot be opened throws here, when the
// writer is made, not after the first run.
CsvWriter::CsvWriter(std::string const& path) : d_out(path, std::ios::trunc) {
  if (!d_out)
    throw std::runtime_error("cannot write " + path);
  d_out << "trial,run,player,figure,value,unit,note\n";
  d_out.flush();
}

void CsvWriter::row(std::string const& trial, int run, std::string const& player, std::string const& figure,
                    std::string const& value, std::string const& unit, std::string const& note) {
  // The value is written without quoting, so callers must pass plain number text that holds no
  // comma.
  d_out << field(trial) << ',' << run << ',' << field(player) << ',' << field(figure) << ',' << value << ','
        << field(unit) << ',' << field(note) << '\n';
}

void CsvWriter::write(Trial const& trial, int run, RunResult const& result) {
  // Notes and events are joined with "; " into one field that is repeated on every figure row of
  // the run, so that a row can be read without its neighbours.
  std::string notes;
  for (std::string const& note : result.notes)
    notes += (notes.empty() ? "" : "; ") + note;
  for (std::string const& event : result.events)
    notes += (notes.empty() ? "" : "; ") + event;
  // A failure becomes a row of its own, the figure "failed" with the value 1 and the reason as its
  // note. A run that succeeds has no such row.
  if (result.failed())
    row(trial.name, run, "", "failed", "1", "", result.failure);
  // Six significant digits are kept, where the printed tables round to fixed decimals: 12.34567 is
  // written as 12.3457.
  for (Figure const& figure : result.figures)
    row(trial.name, run, "", figure.name, printed("%.6g", figure.value), figure.unit, notes);
  for (PlayerFigures const& player : result.players) {
    row(trial.name, run, player.label, "type", std::to_string(player.type), "", "");
    row(trial.name, run, player.label, "falls", std::to_string(player.falls), "", "");
    row(trial.name, run, player.label, "get-ups", std::to_string(player.getUps), "", "");
    // Figures without a measurement get no row at all, where the table shows "-". A reader of the
    // file must therefore expect the number of rows to differ between players.
    if (player.falls > 0)
      row(trial.name, run, player.label, "longest down", printed("%.6g", player.longestDownSeconds), "s", "");
    // A status other than "playing" counts as stopped. The note keeps the status itself, followed
    // by a colon and the detail when there is one.
    row(trial.name, run, player.label, "stopped", player.status == "playing" ? "0" : "1", "",
        player.status + (player.what.empty() ? "" : ": " + player.what));
    if (player.cpuPerCycleMs >= 0)
      row(trial.name, run, player.label, "cpu per cycle", printed("%.6g", player.cpuPerCycleMs), "ms", "");
    if (player.systemPerCycleMs >= 0)
      row(trial.name, run, player.label, "system cpu per cycle", printed("%.6g", player.systemPerCycleMs),
          "ms", "");
    if (player.waitsPerCycle >= 0)
      row(trial.name, run, player.label, "waits per cycle", printed("%.6g", player.waitsPerCycle), "", "");
    if (player.residentMiB >= 0)
      row(trial.name, run, player.label, "resident memory", printed("%.6g", player.residentMiB), "MiB", "");
  }
  // Flushing after each run hands its rows to the system, so they are not lost with the program's
  // buffer if a later run ends the tool. A failed write leaves the stream in its error state, so
  // one test here covers all the rows above.
  d_out.flush();
  if (!d_out)
    throw std::runtime_error("cannot write the CSV file");
}

} // namespace trials
