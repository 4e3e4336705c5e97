#ifndef VORN_BROADCAST_HH
#define VORN_BROADCAST_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <string>
#include <vector>

namespace vorn {

/// Tells the team, in the player's own broadcast slot, where players are: its own place first when
/// its estimate is tight (root-mean-square spread below "/variancethreshold", default 0.1 m), then
/// others chosen at random (rand()) among the well-localised ones (spread at most the threshold),
/// five entries at most. Its one slot gets the goal "Say" (text): the packed message in its slot,
/// else empty. Always capable.
class Broadcast : public nalt::Behavior {
public:
  /// One player as broadcast: field position, its spread and whether it lies on the ground.
  struct ObjectPosition {
    int object;
    Eigen::Vector3d position;
    double variance;
    bool flag;
  };

  Broadcast(std::string const& id, std::string const& behaviorTreeId);
  ~Broadcast() override;

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

  double getVarianceThreshold() const { return d_varianceThreshold; }
  /// The broadcast message of entries (at most the first five); empty when there are none.
  static std::string createMessage(std::vector<ObjectPosition> const& entries);
  /// The same into text, which keeps its storage.
  static void writeMessage(std::vector<ObjectPosition> const& entries, std::string& text);

private:
  double d_varianceThreshold;
  /// The list of the cycle, kept so that its storage is reused.
  std::vector<ObjectPosition> d_entries;
  std::string d_message;
  SlotGoal d_goal;
};

/// Orders by ascending variance.
bool varianceComparer(Broadcast::ObjectPosition const& a, Broadcast::ObjectPosition const& b);

} // namespace vorn

#endif
