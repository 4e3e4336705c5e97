#ifndef TESTS_SUPPORT_RECORDINGDEBUGGER_HH
#define TESTS_SUPPORT_RECORDINGDEBUGGER_HH

#include "Debugger/Debugger.hh"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// A debugger that keeps everything it is given, for tests to inspect. Install it with
/// nalt::Singleton<nalt::Debugger>::initialize<RecordingDebugger>() (or install()).
/// start enables it; nothing is ever sent anywhere.
class RecordingDebugger : public nalt::Debugger {
public:
  enum class Mode { NOW, FOR_PERIOD, UNTIL };

  /// One shape handed over; time is the period (FOR_PERIOD), the end time (UNTIL) or 0 (NOW).
  struct Drawing {
    nalt::rf<nalt::Shape> shape;
    Mode mode;
    double time;
  };

  /// Installs a fresh recording debugger as the process-wide one and returns it.
  static RecordingDebugger& install();
  /// The installed debugger; fails the test (and throws) when it is not a RecordingDebugger.
  static RecordingDebugger& installed();

  void init(int argc, char** argv) override;
  void start() override;
  void reDraw() override { ++d_reDraws; }
  void debug(std::string const& text) override { d_texts.push_back(text); }
  void plot(std::string const& name, float value) override { d_plots.emplace_back(name, value); }
  void draw(nalt::rf<nalt::Shape> shape) override { d_drawings.push_back({shape, Mode::NOW, 0}); }
  void drawForPeriod(nalt::rf<nalt::Shape> shape, double period) override;
  void drawUntil(nalt::rf<nalt::Shape> shape, double time) override;
  bool isEnabled() const override { return d_enabled; }
  bool isVerbose() const override { return d_verbose; }
  void setVerbose(bool verbose) override { d_verbose = verbose; }

  std::vector<std::string> const& args() const { return d_args; }
  int starts() const { return d_starts; }
  int reDraws() const { return d_reDraws; }
  std::vector<std::string> const& texts() const { return d_texts; }
  std::vector<std::pair<std::string, float>> const& plots() const { return d_plots; }
  std::vector<Drawing> const& drawings() const { return d_drawings; }

  /// The shapes of class S (or derived from it) handed over so far, in order.
  template <class S>
  std::vector<nalt::rf<S>> shapesOf() const {
    std::vector<nalt::rf<S>> shapes;
    for (Drawing const& drawing : d_drawings)
      if (nalt::rf<S> shape = nalt::rf_dynamic_cast<S>(drawing.shape))
        shapes.push_back(shape);
    return shapes;
  }

  /// Forgets texts, plots and drawings (not the flags).
  void clear();

private:
  bool d_enabled = false;
  bool d_verbose = false;
  int d_starts = 0;
  int d_reDraws = 0;
  std::vector<std::string> d_args;
  std::vector<std::string> d_texts;
  std::vector<std::pair<std::string, float>> d_plots;
  std::vector<Drawing> d_drawings;
};

} // namespace testsupport

#endif
