#ifndef NALT_SHAPE_PLAYERSKELETON_HH
#define NALT_SHAPE_PLAYERSKELETON_HH

#include "Shape/Shape.hh"

namespace nalt {

class PlayerInfo;

/// The seen body parts of a player joined by lines.
class PlayerSkeleton : public Shape {
public:
  /// A template so that only the code that builds (and so destroys) a skeleton needs the player
  /// record's definition; P is PlayerInfo or a class derived from it.
  template <class P>
  PlayerSkeleton(rf<P> const& player, Eigen::Vector4d const& colour, std::string const& name, float thickness)
      : Shape(colour, name), d_player(player), d_thickness(thickness) {}

  rf<PlayerInfo> const& getPlayer() const { return d_player; }
  float getThickness() const { return d_thickness; }

private:
  rf<PlayerInfo> d_player;
  float d_thickness;
};

} // namespace nalt

#endif
