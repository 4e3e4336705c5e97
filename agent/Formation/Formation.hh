#ifndef VORN_FORMATION_HH
#define VORN_FORMATION_HH

#include "Ref/Ref.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <map>
#include <string>

namespace vorn {

/// Where one player should stand and what it should face, worked out afresh from the localiser, the
/// world model and the ball predictor each time it is asked. A formation is configured once as
///
///   <formation id="back1" type="DefensiveFormation"><param> ... </param></formation>
///
/// under the configuration root and keeps nothing but its configured values: every parameter is read
/// by the constructor, so asking for a point never looks at the configuration and never allocates.
///
/// "Global" points are in the field frame, "local" ones in the agent's upright frame. Unless a type
/// says otherwise its local point is its global one seen from the agent, on the ground (z = 0).
class Formation : public nalt::RefAble {
public:
  /// Reads the parameters below "/conf/formation[@id='id']/param"; an id with an apostrophe, which
  /// would end the quoted id early, throws std::runtime_error.
  explicit Formation(std::string const& id);
  virtual ~Formation();

  virtual Eigen::Vector3d getPositionGlobal() const = 0;
  virtual Eigen::Vector3d getPositionLocal() const = 0;
  /// The local point (or direction) the player should face.
  virtual Eigen::Vector3d getFaceDirectionLocal() const = 0;
  /// No formation of the player sets a speed.
  virtual double getSpeed() const { return 0; }

  std::string const& getId() const { return d_id; }

  /// Builds every configured formation that has an "id" with the FormationFactory singleton, into
  /// s_formationById (a later element of the same id replaces the earlier). A type without a creator
  /// (a missing "type" too) and a constructor's configuration error pass out to start-up. Defined
  /// with the factory (FormationFactory/CreateFormations.cc): formations never depend on their factory.
  static void createFormations();

  /// The formations built at start-up, by id; the player classes take theirs from here.
  static std::map<std::string, nalt::rf<Formation>> s_formationById;

protected:
  /// "/conf/formation[@id='<id>']/param" + key.
  std::string paramPath(std::string const& key) const;

  /// The number at key, T double or int; 0 when nothing matches. Text that does not read as a finite
  /// T throws std::runtime_error naming the path: a typing error should stop start-up, not place a
  /// player at 0.
  template <class T>
  T getParam(std::string const& key) const;
  /// The same, but a key that matches nothing throws std::runtime_error
  /// "Formation configuration is missing required parameter: " + path.
  double getRequiredParam(std::string const& key) const;
  /// The optional whole number at key (0 when nothing matches), which must lie in [low, high];
  /// otherwise std::runtime_error naming the path. A decimal number is truncated toward zero first.
  unsigned getBoundedParam(std::string const& key, unsigned low, unsigned high) const;

  // What the types read of the game: the means of the localiser's estimates and the world model's
  // team-relative play mode.

  /// The global point p seen from the agent, on the ground.
  static Eigen::Vector3d toLocalFlat(Eigen::Vector3d const& p);
  static Eigen::Vector3d ballGlobal();
  /// The ball seen from the agent, z = 0.
  static Eigen::Vector3d ballLocalFlat();
  /// The agent's own estimated position, z as estimated (the torso's height).
  static Eigen::Vector3d myGlobal();
  static nalt::Types::PlayMode playMode();
  static bool isKickOff(nalt::Types::PlayMode mode) {
    return mode == nalt::Types::KICKOFF_US || mode == nalt::Types::KICKOFF_THEM;
  }

private:
  std::string d_id;
};

extern template int Formation::getParam<int>(std::string const&) const;
extern template double Formation::getParam<double>(std::string const&) const;

} // namespace vorn

#endif
