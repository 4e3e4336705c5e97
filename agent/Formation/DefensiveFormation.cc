/*
 * Places a defender relative to the ball's current position, with a place number looked up by
 * shirt number once, at construction.
 */
#include "Formation/DefensiveFormation.hh"

#include "AgentModel/AgentModel.hh"
#include "Singleton/Singleton.hh"

#include <algorithm>
#include <iostream>

namespace vorn {

DefensiveFormation::DefensiveFormation(std::string const& id) : Formation(id) {
  unsigned unum = nalt::Singleton<nalt::AgentModel>::getInstance().getUnum();
  d_positionNumber = getBoundedParam("/posnum[@unum='" + std::to_string(unum) + "']", 0, maxPositionNumber);
  std::cout << d_positionNumber << std::endl;
}

Eigen::Vector3d DefensiveFormation::getPositionGlobal() const {
  Eigen::Vector3d const ball = ballGlobal();
  double n = d_positionNumber;
  // With n = 2 and the ball at (3, 1), x is 0 - 4.5 = -4.5 and y is 1 + 1 = 2.
  double x = std::min(ball.x(), 0.0) - 1.5 * (n + 1);
  double y = ball.y() > 0 ? ball.y() + 0.5 * n : ball.y() - 0.5 * n;
  // The deepest line a defender takes, whatever the field's size.
  if (x < -8.5)
    x = -8.5;
  return Eigen::Vector3d(x, y, 0);
}

} // namespace vorn
