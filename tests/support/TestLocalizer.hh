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
  Eigen::Vector3d getForwardDirLocal() const override { return Eigen::Vector3d(0, 1, 0); }
  Eigen::Vector3d getRightDirLocal() const override { return Eigen::Vector3d(1, 0, 0); }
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
};

} // namespace testsupport

#endif
