/*
 * Constructor and destructor live here, where ObjectInfo.hh is included, because the counted
 * reference to PlayerInfo needs the full class.
 */
#include "Shape/PlayerSkeleton.hh"

#include "ObjectInfo/ObjectInfo.hh"

namespace nalt {

PlayerSkeleton::PlayerSkeleton(rf<PlayerInfo> const& player, Eigen::Vector4d const& colour,
                               std::string const& name, float thickness)
    : Shape(colour, name), d_player(player), d_thickness(thickness) {}

PlayerSkeleton::~PlayerSkeleton() = default;

} // namespace nalt
