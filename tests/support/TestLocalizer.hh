#ifndef TESTS_SUPPORT_TESTLOCALIZER_HH
#define TESTS_SUPPORT_TESTLOCALIZER_HH

#include "Localizer/Localizer.hh"

namespace testsupport {

/// A localiser whose frames the test sets; it keeps the full object model.
class TestLocalizer : public nalt::Localizer {
public:
  /// Needs the WorldModel and AgentModel singletons (number of players, own shirt number).
  TestLocalizer();

  void init() override {}
  void update() override {}
  Eigen::Affine3d getLocalTransformation() const override { return d_local; }
  Eigen::Affine3d getGlobalTransformation() const override { return d_global; }
  /// The field's +x in the local frame, flat, as the Kalman localiser gives it from the goals.
  Eigen::Vector3d getForwardDirLocal() const override { return fieldAxisLocal(Eigen::Vector3d::UnitX()); }
  /// The field's +y in the local frame, flat: the Kalman localiser's direction from the second own
  /// goal post to the first (to the agent's left while it faces the opponents' goal).
  Eigen::Vector3d getRightDirLocal() const override { return fieldAxisLocal(Eigen::Vector3d::UnitY()); }
  Eigen::Vector3d getTheirGoalMidpointLocal() const override {
    return globalToLocal(getTheirGoalMidpointGlobal());
  }
  Eigen::Vector3d getOurGoalMidpointLocal() const override {
    return globalToLocal(getOurGoalMidpointGlobal());
  }
  Eigen::Vector3d getTheirGoalMidpointGlobal() const override { return Eigen::Vector3d(15, 0, 0); }
  Eigen::Vector3d getOurGoalMidpointGlobal() const override { return Eigen::Vector3d(-15, 0, 0); }

  Eigen::Affine3d d_local;
  Eigen::Affine3d d_global;

private:
  Eigen::Vector3d fieldAxisLocal(Eigen::Vector3d const& axis) const;
};

} // namespace testsupport

#endif
