// The trial tool: measures the player on the league's own server.
#include "trials/Arena.hh"
#include "trials/LeagueServer.hh"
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

char const* const s_usage =
    "usage: vorntrial [options] TRIAL...\n"
    "Measures the player on the league's server (a server of its own for every run).\n"
    "Trials: stand walk turn getup-front getup-back getup-side kick match, or all (every one but\n"
    "match).\n"
    "  -n, --runs N      runs per trial (default 5, match 1)\n"
    "  --player PATH     the player program (default: vornagent beside this program, else the one\n"
    "                    built with it)\n"
    "  --conf FILE       the player's configuration for every run (default: the trial's own,\n"
    "                    trials/TRIAL.xml of the configuration folder; stand and match play the\n"
    "                    shipped one, a match's shirts 5-7, 8-9, 10-11 on robot types 1, 2, 3)\n"
    "  --real-time       the server at 50 cycles a second instead of sync mode\n"
    "  --game-time S     game seconds of a match (default 120)\n"
    "  --csv FILE        also write every figure to FILE as comma-separated values\n"
    "  --logs DIR        keep each run's player output and server log in DIR/TRIAL-RUN/\n"
    "  --hang-time S     wall seconds without progress before a player counts as hung (default 20)\n"
    "  -h, --help        this text\n";

void onSignal(int) {
  requestStop();
}

/// The player program: beside this one when installed, else the one built with it.
std::string defaultPlayer() {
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

bool number(char const* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value > 0 && value < 1e7;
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
  settings.confFolder = TRIALS_CONF_FOLDER;
  settings.program = defaultPlayer();
  int runs = 0;
  std::string csvPath, logs;
  std::vector<Trial const*> chosen;
  for (int i = 1; i < argc; ++i) {
    std::string const arg = argv[i];
    bool const hasValue = i + 1 < argc;
    double value = 0;
    if (arg == "-h" || arg == "--help") {
      std::cout << s_usage;
      return 0;
    } else if ((arg == "-n" || arg == "--runs") && hasValue && number(argv[i + 1], value) && value < 10000) {
      runs = static_cast<int>(value);
      ++i;
    } else if (arg == "--player" && hasValue) {
      settings.program = argv[++i];
    } else if (arg == "--conf" && hasValue) {
      // The player runs in a folder of its own: a path relative to here would not reach the file.
      settings.conf = std::filesystem::absolute(argv[++i]).string();
    } else if (arg == "--real-time") {
      settings.sync = false;
    } else if (arg == "--game-time" && hasValue && number(argv[i + 1], value)) {
      settings.gameSeconds = value;
      ++i;
    } else if (arg == "--hang-time" && hasValue && number(argv[i + 1], value)) {
      settings.hangSeconds = value;
      ++i;
    } else if (arg == "--csv" && hasValue) {
      csvPath = argv[++i];
    } else if (arg == "--logs" && hasValue) {
      logs = argv[++i];
    } else if (arg == "all") {
      for (Trial const& trial : allTrials())
        if (!trial.toleratesPlayerFaults)
          chosen.push_back(&trial);
    } else if (Trial const* trial = findTrial(arg)) {
      chosen.push_back(trial);
    } else {
      std::cerr << "vorntrial: " << (arg[0] == '-' ? "bad option or value: " : "no trial ") << arg << "\n"
                << s_usage;
      return 2;
    }
  }
  if (chosen.empty()) {
    std::cerr << s_usage;
    return 2;
  }
  if (std::string why = LeagueServer::missing(); !why.empty()) {
    std::cerr << "vorntrial: " << why << "\n";
    return 1;
  }
  if (settings.program.empty() || access(settings.program.c_str(), X_OK) != 0) {
    std::cerr << "vorntrial: no player program " << (settings.program.empty() ? "built" : settings.program)
              << " (build vornagent, or name one with --player)\n";
    return 1;
  }
  if (!settings.conf.empty() && access(settings.conf.c_str(), R_OK) != 0) {
    std::cerr << "vorntrial: cannot read the configuration " << settings.conf << "\n";
    return 1;
  }
  std::unique_ptr<CsvWriter> csv;
  try {
    if (!csvPath.empty())
      csv = std::make_unique<CsvWriter>(csvPath);
  } catch (std::exception const& error) {
    std::cerr << "vorntrial: " << error.what() << "\n";
    return 1;
  }

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  bool const live = isatty(STDERR_FILENO);
  auto const start = std::chrono::steady_clock::now();
  auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<TrialRuns> done;
  bool anyFailed = false;
  try {
    for (Trial const* trial : chosen) {
      int const count = runs > 0 ? runs : trial->defaultRuns;
      done.push_back({trial, {}});
      for (int run = 1; run <= count; ++run) {
        TrialSettings runSettings = settings;
        if (!logs.empty()) {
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
        anyFailed = anyFailed || result.failed();
        if (live)
          std::fprintf(stderr, "\r\033[K");
        std::cout << runLine(*trial, run, count, result) << "  elapsed " << clock(elapsed()) << "\n";
        if (!result.players.empty())
          std::cout << playerTable(result);
        std::cout.flush();
        if (csv)
          csv->write(*trial, run, result);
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
    return 130;
  } catch (std::exception const& error) {
    std::cerr << "vorntrial: " << error.what() << "\n";
    return 1;
  }
  std::cout << "\n" << summary(done);
  return anyFailed ? 1 : 0;
}
