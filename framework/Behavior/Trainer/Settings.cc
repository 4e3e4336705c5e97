// The trainer's settings text.
#include "Behavior/Trainer/Trainer.hh"

#include "Cochlea/Cochlea.hh"

#include <iostream>
#include <locale>
#include <sstream>

namespace nalt {

namespace {

/// "X Y Z S X Y Z": the minimum, one separator character, the maximum. Both are set only when the
/// whole range was read.
bool readRange(std::istream& in, Eigen::Vector3d& min, Eigen::Vector3d& max) {
  Eigen::Vector3d low, high;
  char separator;
  if (!(in >> low.x() >> low.y() >> low.z() >> separator >> high.x() >> high.y() >> high.z()))
    return false;
  min = low;
  max = high;
  return true;
}

} // namespace

void Trainer::applySettings(std::string const& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string key;
  while (in >> key) {
    if (key.back() == '=') {
      key.pop_back();
    } else {
      char equals = 0;
      if (!(in >> equals) || equals != '=')
        return;
    }

    if (key == "ballStartPos") {
      if (!readRange(in, d_ballStartPosMin, d_ballStartPosMax))
        return;
    } else if (key == "ballStartVel") {
      if (!readRange(in, d_ballStartVelMin, d_ballStartVelMax))
        return;
    } else if (key == "agentStartPos") {
      if (!readRange(in, d_agentStartPosMin, d_agentStartPosMax))
        return;
    } else if (key == "runTime") {
      double runTime;
      if (!(in >> runTime))
        return;
      d_runTime = runTime;
    } else if (key == "runs") {
      int runs;
      if (!(in >> runs))
        return;
      d_runs = runs;
    } else if (key == "playMode") {
      std::string name;
      if (!(in >> name))
        return;
      d_playMode = SCochlea::getInstance().translatePlayMode(name);
      if (d_playMode == Types::UNKNOWN_PLAYMODE)
        std::cerr << "(Trainer) " << d_id << ": unknown play mode '" << name
                  << "' in the settings; the runs send an empty play mode" << std::endl;
    }
    // Any other key has no value: what follows is read as the next key.
  }
}

} // namespace nalt
