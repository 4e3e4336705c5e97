#ifndef NALT_DEBUGGER_HH
#define NALT_DEBUGGER_HH

#include "Ref/Ref.hh"
#include "Shape/Shape.hh"
#include "Singleton/Singleton.hh"

#include <sstream>
#include <string>

namespace nalt {

/// Where the agent shows what it thinks: shapes for a visualiser, debug text and named values.
/// One implementation is installed as Singleton<Debugger>. Callers ask isEnabled (and isVerbose
/// for detailed views) before building anything for it.
class Debugger {
public:
  virtual ~Debugger();

  /// The whole command line, once, before start; the implementation reads its own options.
  virtual void init(int argc, char** argv) = 0;
  /// Opens the output; isEnabled tells whether that worked.
  virtual void start() = 0;
  /// Sends everything drawn for the current cycle; runs once per cycle after thinking.
  virtual void reDraw() = 0;
  /// A line of debug text; may be ignored.
  virtual void debug(std::string const& text) = 0;
  /// A named value for plotting; may be ignored.
  virtual void plot(std::string const& name, float value) = 0;
  /// Shows the shape with the current cycle's drawings only; the debugger keeps it alive until then.
  virtual void draw(rf<Shape> shape) = 0;
  /// Shows the shape for period seconds of game time from now.
  virtual void drawForPeriod(rf<Shape> shape, double period) = 0;
  /// Shows the shape until the game time passes time.
  virtual void drawUntil(rf<Shape> shape, double time) = 0;
  /// False until start has succeeded.
  virtual bool isEnabled() const = 0;
  virtual bool isVerbose() const = 0;
  virtual void setVerbose(bool verbose) = 0;
};

typedef Singleton<Debugger> SDebugger;

/// Formats value with the stream's defaults and hands the text to debug, one call per value.
template <class T>
Debugger& operator<<(Debugger& debugger, T const& value) {
  std::ostringstream text;
  text << value;
  debugger.debug(text.str());
  return debugger;
}

} // namespace nalt

#endif
