// Where the server says the agent and the ball are, when it runs with ground-truth perceptors.
#include "Util/Util.hh"

#include "Cochlea/Cochlea.hh"

namespace vorn {

Eigen::Vector3d Util::getSelfGT(bool flat) {
  Eigen::Vector3d p = nalt::SCochlea::getInstance().getSelfTransformGT().translation();
  if (flat)
    p.z() = 0;
  return p;
}

Eigen::Vector3d Util::getBallGT(bool flat) {
  Eigen::Vector3d p = nalt::SCochlea::getInstance().getInfo(nalt::Cochlea::iVisionBallGT).head<3>();
  if (flat)
    p.z() = 0;
  return p;
}

} // namespace vorn
