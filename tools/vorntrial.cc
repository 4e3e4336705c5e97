// The trial tool: measures the player on the league's own server.
#include "trials/Arena.hh"
#include "trials/LeagueServer.hh"
#include "trials/Options.hh"
#include "trials/Report.hh"
#include "trials/Trial.hh"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace trials;

namespace {

// Only passes the request on: the run in progress ends by throwing Interrupted, which main
// catches, so cleanup and printing happen outside the handler.
void onSignal(int) {
  requestStop();
}

/// The player program: beside this one when installed, else the one built with it.
std::string defaultPlayer() {
  // With an error code the lookup does not throw; if it fails, the path fixed at build time is
  // used. An empty result is reported by main, after --player had its chance to replace it.
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path beside = self.parent_path() / "vornagent";
    if (access(beside.c_str(), X_OK) == 0)
      return beside.string();
  }
#ifdef VORN_AGENT_PROGRAM
  return VORN_AGENT_PROGRAM;
#else
  return "";
#endif
}

std::string clock(double seconds) {
  char text[32];
  int const whole = static_cast<int>(seconds);
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

} // namespace

int main(int argc, char** argv) {
  TrialSettings settings;
  // These defaults go in before parsing, and what the parser hands back replaces the whole struct
  // below.
  settings.confFolder = TRIALS_CONF_FOLDER;
  settings.program = defaultPlayer();
  Options const options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), settings);
  if (options.help) {
    std::cout << s_usage;
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "vorntrial: " << options.error << "\n" << s_usage;
    return 2;
  }
  settings = options.settings;
  int const runs = options.runs;
  std::string const& csvPath = options.csvPath;
  std::string const& logs = options.logs;
  std::vector<Trial const*> const& chosen = options.chosen;
  if (std::string why = LeagueServer::missing(); !why.empty()) {
    std::cerr << "vorntrial: " << why << "\n";
    return 1;
  }
  if (settings.program.empty() || access(settings.program.c_str(), X_OK) != 0) {
    std::cerr << "vorntrial: no player program " << (settings.program.empty() ? "built" : settings.program)
              << " (build vornagent, or name one with --player)\n";
    return 1;
  }
  // Empty paths are skipped because they select a default configuration.
  for (std::string const& conf : {settings.conf, settings.opponentConf})
    if (!conf.empty() && access(conf.c_str(), R_OK) != 0) {
      std::cerr << "vorntrial: cannot read the configuration " << conf << "\n";
      return 1;
    }
  // Opened ahead of the first run, so a bad path ends the tool before time is spent on measuring.
  std::unique_ptr<CsvWriter> csv;
  try {
    if (!csvPath.empty())
      csv = std::make_unique<CsvWriter>(csvPath);
  } catch (std::exception const& error) {
    std::cerr << "vorntrial: " << error.what() << "\n";
    return 1;
  }

  // Zeroed flags leave SA_RESTART off, so a signal can break a blocking system call with EINTR
  // instead of the call being resumed.
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
  // Writing to a closed pipe or socket then returns an error instead of killing the tool.
  std::signal(SIGPIPE, SIG_IGN);

  bool const live = isatty(STDERR_FILENO);
  auto const start = std::chrono::steady_clock::now();
  // Counts from the start of the whole session, not of the current run.
  auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<TrialRuns> done;
  bool anyFailed = false;
  try {
    for (Trial const* trial : chosen) {
      int const count = runs > 0 ? runs : trial->defaultRuns;
      // Added before its runs, so that an interruption still leaves the finished ones for the
      // summary.
      done.push_back({trial, {}});
      for (int run = 1; run <= count; ++run) {
        // A fresh copy per run keeps the log folder and the progress callback from carrying over
        // to the next.
        TrialSettings runSettings = settings;
        if (!logs.empty()) {
          // With logs "out", the second run of "kick" goes to "out/kick-2".
          runSettings.logFolder = logs + "/" + trial->name + "-" + std::to_string(run);
          std::filesystem::create_directories(runSettings.logFolder);
        }
        if (live)
          runSettings.tick = [&, run, count](Scene const& scene) {
            std::fprintf(stderr, "\r\033[K%s run %d/%d  simulated %.0f s  game time %.0f s  elapsed %s",
                         trial->name.c_str(), run, count, scene.seconds(), scene.gameTime,
                         clock(elapsed()).c_str());
            std::fflush(stderr);
          };
        RunResult result = runTrial(*trial, runSettings);
        // A failed run is remembered for the exit code, but the remaining runs still go ahead.
        anyFailed = anyFailed || result.failed();
        if (live)
          std::fprintf(stderr, "\r\033[K");
        std::cout << runLine(*trial, run, count, result) << "  elapsed " << clock(elapsed()) << "\n";
        if (!result.players.empty())
          std::cout << playerTable(result);
        std::cout.flush();
        if (csv)
          csv->write(*trial, run, result);
        // Must stay last, as the move empties the result that the printing and the CSV row read.
        done.back().runs.push_back(std::move(result));
      }
    }
  } catch (Interrupted const& interruption) {
    if (live)
      std::fprintf(stderr, "\r\033[K");
    if (interruption.leftBehind.empty())
      std::cerr << "vorntrial: interrupted; everything it started has been stopped\n";
    else
      std::cerr << "vorntrial: interrupted; " << interruption.leftBehind << "\n";
    std::cout << "\n" << summary(done);
    // 128 plus SIGINT's number 2, the shell convention, returned for SIGTERM and SIGHUP as well.
    return 130;
  } catch (std::exception const& error) {
    std::cerr << "vorntrial: " << error.what() << "\n";
    return 1;
  }
  std::cout << "\n" << summary(done);
  return anyFailed ? 1 : 0;
}
