#ifndef VORN_FITNESS_HH
#define VORN_FITNESS_HH

#include "ObjectInfo/ObjectInfo.hh"
#include "Ref/Ref.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// A fitness function of a parameter-optimisation run: a few numbers, reported every cycle of play.
/// Configured as <fitness id="..." type="..."> under <conf> with its numbers in a <param> child, and
/// built once at start-up by the FitnessFactory.
class Fitness : public nalt::RefAble {
public:
  /// At most eight values, kept in the vector itself: reporting every cycle costs no heap.
  typedef Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 8, 1> Values;

  /// id: the "id" of the fitness element; one with an apostrophe throws std::runtime_error (it
  /// would break the parameter queries).
  explicit Fitness(std::string const& id);
  virtual ~Fitness();

  /// This cycle's values.
  virtual Values getFitness() = 0;

  /// The integer held by "/conf/fitness[@id='<id>']/param" + path (paths begin with "/"); 0 when
  /// there is none or it does not read as one.
  int getParam(std::string const& path) const;

  std::string const& getId() const { return d_id; }

  /// The values as the fitness log writes them: four significant digits each (the shortest form,
  /// like a stream's default notation), one blank between them, in the "C" locale. Replaces what
  /// `line` held and keeps its storage.
  static void writeLine(Values const& values, std::string& line);

  /// The localiser's record of object number ref: the ball, team-mates 1 to 11 by shirt number,
  /// opponents 12 to 22, landmarks 23 to 31. The localiser's table by number holds only landmarks,
  /// so the players and the ball are taken from their own lists. A number without a record throws
  /// std::runtime_error.
  static nalt::ObjectInfo const& record(int ref);

  /// The highest object number "/ref" may name (the centre circle).
  static constexpr int s_maxObject = 31;

protected:
  /// The object "/ref" names, as a nalt::Types::Object number: 0 (the ball) when absent. A number
  /// that names no record of the localiser (outside 0 to 31, or a team-mate beyond the number of
  /// players), or text that is no whole number, throws std::runtime_error naming the path.
  int readObjectRef() const;

  std::string d_id;
};

} // namespace vorn

#endif
