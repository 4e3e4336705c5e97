#ifndef NALT_SHAPE_PLAYERSKELETON_HH
#define NALT_SHAPE_PLAYERSKELETON_HH

#include "Shape/Shape.hh"

namespace nalt {

class PlayerInfo;

/// The seen body parts of a player joined by lines.
class PlayerSkeleton : public Shape {
public:
  PlayerSkeleton(rf<PlayerInfo> const& player, Eigen::Vector4d const& colour, std::string const& name,
                 float thickness);
  // Out of line: holding the record needs its definition, which users of shapes need not see.
  ~PlayerSkeleton() override;

  rf<PlayerInfo> const& getPlayer() const { return d_player; }
  float getThickness() const { return d_thickness; }

private:
  rf<PlayerInfo> d_player;
  float d_thickness;
};

} // namespace nalt

#endif
