#ifndef TRIALS_REPORT_HH
#define TRIALS_REPORT_HH

#include "trials/Trial.hh"

#include <fstream>
#include <string>
#include <vector>

namespace trials {

/// A number as the reports write it: counts bare, other values with two decimals ("C" form).
std::string formatValue(double value, std::string const& unit);

/// One line about a run: its figures, or why it failed, and the wall time it took.
std::string runLine(Trial const& trial, int run, int runs, RunResult const& result);

/// A match run's players, one line each: type, status, falls, get-ups, longest time down, CPU per
/// cycle, resident memory.
std::string playerTable(RunResult const& result);

/// min, median, max and mean of values (NaN for none).
struct Spread {
  double min, median, max, mean;
};
Spread spreadOf(std::vector<double> values);

/// The trials' runs, for the summary.
struct TrialRuns {
  Trial const* trial;
  std::vector<RunResult> runs;
};

/// One line per figure of each trial: minimum, median, maximum and mean over the runs that
/// measured it, and how many runs did; then the failures.
std::string summary(std::vector<TrialRuns> const& trials);

/// The figures as comma-separated values, one row per figure of a run (and per player figure of a
/// match): trial,run,player,figure,value,unit,note.
class CsvWriter {
public:
  /// Throws std::runtime_error when the file cannot be written.
  explicit CsvWriter(std::string const& path);
  void write(Trial const& trial, int run, RunResult const& result);

private:
  void row(std::string const& trial, int run, std::string const& player, std::string const& figure,
           std::string const& value, std::string const& unit, std::string const& note);

  std::ofstream d_out;
};

} // namespace trials

#endif
