#ifndef VORN_SIMPLESINEGAITGENERATOR_HH
#define VORN_SIMPLESINEGAITGENERATOR_HH

#include "GaitGenerator/GaitGenerator.hh"

#include <string>

namespace vorn {

/// An open-loop walk ("simplesine"): sine targets on the hip pitch, knee and ankle pitch of both legs
/// for stepping and going forward, on the hip and ankle rolls for swaying sideways, ramped in over the
/// first second of driving. No inverse kinematics; the request's type is not read, only its first
/// three numbers as the way to go (a request without them, or a zero one, steps on the spot).
class SimpleSineGaitGenerator : public GaitGenerator {
public:
  /// "/period" of 0 or less throws std::runtime_error.
  explicit SimpleSineGaitGenerator(std::string const& id);
  ~SimpleSineGaitGenerator() override;

  void generate(GaitParams const* params) override;

  double getPhase() const { return d_phase; }
  double getRamp() const { return d_ramp; }

private:
  // Seconds, and radians of amplitude.
  double d_period;
  double d_upAmp;
  double d_forwardAmp;
  double d_sideAmp;

  double d_ramp;
  double d_phase;
};

} // namespace vorn

#endif
