#ifndef VORN_XVPLAYERCLASS_HH
#define VORN_XVPLAYERCLASS_HH

#include "Formation/Formation.hh"
#include "PlayerClass/PlayerClass.hh"
#include "Ref/Ref.hh"

#include <string>
#include <vector>

namespace vorn {

/// The player's class: its behaviour tree and the formations it holds in named game situations,
///
///   <player-class index="4">
///     <behavior-tree refid="field"/>
///     <formation refid="back1" situation="playonthem"/>
///     <formation refid="wing" situation="default"/>
///   </player-class>
///
/// Built by nalt::PlayerClass::createPlayerClasses<XVPlayerClass>() after the formations and trees.
class XVPlayerClass : public nalt::NALTPlayerClass {
public:
  /// A class without "formation" elements throws std::runtime_error. A "refid" that names no built
  /// formation gives a null entry, which getFormation may return.
  explicit XVPlayerClass(unsigned index);

  /// The formation of the current situation (nalt::SituationDetector): a class of one formation holds
  /// it in every situation; otherwise the first entry listed for the situation, else the last listed
  /// "default", else null. Callers handle a null result.
  nalt::rf<Formation> getFormation() const;
  /// The same for a given situation name.
  nalt::rf<Formation> getFormation(std::string const& situation) const;

  std::vector<nalt::rf<Formation>> const& getFormations() const { return d_formations; }
  /// The situation of each formation, empty where none is given.
  std::vector<std::string> const& getSituations() const { return d_situations; }

private:
  std::vector<nalt::rf<Formation>> d_formations;
  std::vector<std::string> d_situations;
};

} // namespace vorn

#endif
