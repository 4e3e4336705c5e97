#ifndef VORN_GAITGENERATOR_HH
#define VORN_GAITGENERATOR_HH

#include "Conf/Conf.hh"
#include "Ref/Ref.hh"
#include "Types/Types.hh"
#include "Util/Util.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// One cycle's gait request. The numbers live in the record itself (at most six), so building one
/// every cycle costs no heap.
///
///   type 0 walk, 1 dribble: target position x, y, z, then facing direction x, y, z (local frame)
///   type 2 kick:            wanted direction of the ball x, y, z (local frame)
///   type 3 stand:           a single 0, not read
struct GaitParams {
  enum Type { WALK = 0, DRIBBLE = 1, KICK = 2, STAND = 3 };
  typedef Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 6, 1> Values;

  int type = STAND;
  Values params = Values::Zero(1);

  static GaitParams stand() { return GaitParams(); }
  static GaitParams walk(Eigen::Vector3d const& target, Eigen::Vector3d const& face) {
    return towards(WALK, target, face);
  }
  static GaitParams dribble(Eigen::Vector3d const& target, Eigen::Vector3d const& face) {
    return towards(DRIBBLE, target, face);
  }
  static GaitParams kick(Eigen::Vector3d const& direction) {
    GaitParams request;
    request.type = KICK;
    request.params = direction;
    return request;
  }

  /// Whether the request carries the numbers its type needs, all finite.
  bool isComplete() const;

private:
  static GaitParams towards(int type, Eigen::Vector3d const& target, Eigen::Vector3d const& face) {
    GaitParams request;
    request.type = type;
    request.params.resize(6);
    request.params << target, face;
    return request;
  }
};

/// A gait: turns one request per cycle into a speed for each of the 22 joints (radians per 0.02 s
/// cycle, target angle minus current angle, scaled as the generator says). The think cycle sends
/// the outputs only in a cycle whose Clock time equals getLastTime(), so a gait that was not asked
/// moves nothing. Built once by the GaitGeneratorFactory from "/conf/gaitgenerator".
class GaitGenerator : public nalt::RefAble {
public:
  typedef Eigen::Matrix<double, nalt::Types::NJOINTS, 1> JointValues;

  /// id: the "id" of the generator's configuration element; an id with an apostrophe throws
  /// std::runtime_error (it would break the parameter queries).
  explicit GaitGenerator(std::string const& id);
  virtual ~GaitGenerator();

  /// This cycle's outputs for the request.
  virtual void generate(GaitParams const* params) = 0;

  /// The number held by "/conf/gaitgenerator[@id='<id>']" + name (names begin with "/"), or by the
  /// body's own numbers for the gait where it has them (Util::ownMotion of the id: a body's motions
  /// file, as for kicks); def when neither holds it or it does not read as a T.
  template <class T>
  T getConfParam(std::string const& name, T def) const {
    nalt::Conf const& conf = nalt::SConf::getInstance();
    std::string const own = Util::ownMotion(d_id);
    nalt::XMLNodeSet nodes;
    if (!own.empty())
      nodes = conf.selectXPath(own + name);
    if (nodes.empty())
      nodes = conf.selectXPath("/conf/gaitgenerator[@id='" + d_id + "']" + name);
    if (nodes.empty())
      return def;
    return nalt::Conf::readValue(nodes.front().getContent(), def);
  }

  std::string const& getId() const { return d_id; }
  /// Per joint (index nalt::Types::Joint), radians per cycle; never not a number.
  JointValues const& getJointVelocities() const { return d_jointVelocities; }
  /// Clock time of the cycle the outputs belong to; 0 before the first.
  double getLastTime() const { return d_lastTime; }

  /// Longest Clock step a gait advances by in one cycle: a longer one is a jump of the clock (the
  /// first message, a pause) rather than walking time.
  static constexpr double s_maxStep = 0.05;

protected:
  /// The body model's 22 joint angles (0 for a joint the body lacks), read without the heap.
  static JointValues currentJointAngles();
  /// The Clock's step of this cycle limited to [0, s_maxStep].
  static double clockStep();
  /// Outputs := gain (targets - current); a joint whose output would not be a finite number holds.
  void setOutputs(JointValues const& targets, JointValues const& current, double gain);

  std::string d_id;
  JointValues d_jointVelocities;
  double d_lastTime;
};

} // namespace vorn

#endif
