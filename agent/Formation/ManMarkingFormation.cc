#include "Formation/ManMarkingFormation.hh"

#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vorn {

namespace {

// Whole metres; a distance that is not a number or beyond any field sorts last instead of being an
// undefined conversion.
unsigned wholeMetres(double d) {
  if (!(d < 1e6))
    return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(d);
}

} // namespace

ManMarkingFormation::ManMarkingFormation(std::string const& id) : Formation(id) {
  d_rank = getBoundedParam("/location/@index", 1, maxRank);
}

Eigen::Vector3d ManMarkingFormation::getPositionGlobal() const {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d const ball = ballGlobal();
  // Fixed room and an insertion sort: the cycle allocates nothing, and equal distances keep their
  // shirt-number order.
  std::array<Candidate, 16> candidates;
  size_t n = 0;
  for (nalt::rf<nalt::PlayerInfo> const& opponent : localizer.getOpponents()) {
    if (opponent->isKeeper || n == candidates.size())
      continue;
    Eigen::Vector3d const p = opponent->getPositionGlobal();
    double dx = p.x() - ball.x();
    double dy = p.y() - ball.y();
    Candidate c(Eigen::Vector3d(p.x(), p.y(), 0), wholeMetres(std::sqrt(dx * dx + dy * dy)));
    size_t i = n++;
    for (; i > 0 && distanceComparer(c, candidates[i - 1]); --i)
      candidates[i] = candidates[i - 1];
    candidates[i] = c;
  }
  if (d_rank - 1 >= n)
    throw std::out_of_range("ManMarkingFormation (" + getId() + "): no opponent of rank " +
                            std::to_string(d_rank));
  return candidates[d_rank - 1].first;
}

} // namespace vorn
