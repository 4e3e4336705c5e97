/*
 * Lets a test build a formation from a type name and a parameter string, and works out separately
 * where an agent sees a field point. registerFormationTypes has to run first, since buildFormation
 * asks the factory singleton for the type. Each buildFormation call also replaces the
 * configuration.
 */
#include "support/Formations.hh"

#include "Formation/AnchoredFormation.hh"
#include "Formation/AttackerFormation.hh"
#include "Formation/DefensiveFormation.hh"
#include "Formation/ElasticFormation.hh"
#include "Formation/ManMarkingFormation.hh"
#include "Formation/NarrowZoneFormation.hh"
#include "Formation/StaticFormation.hh"
#include "Formation/WaitFormation.hh"
#include "Formation/WingmanFormation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "support/ConfText.hh"

#include <cmath>

namespace testsupport {

void registerFormationTypes() {
  vorn::SFormationFactory::initialize();
  vorn::FormationFactory& factory = vorn::SFormationFactory::getInstance();
  factory.registerCreator("StaticFormation", &vorn::createFormation<vorn::StaticFormation>);
  factory.registerCreator("AnchoredFormation", &vorn::createFormation<vorn::AnchoredFormation>);
  factory.registerCreator("ElasticFormation", &vorn::createFormation<vorn::ElasticFormation>);
  factory.registerCreator("NarrowZoneFormation", &vorn::createFormation<vorn::NarrowZoneFormation>);
  factory.registerCreator("DefensiveFormation", &vorn::createFormation<vorn::DefensiveFormation>);
  factory.registerCreator("WingmanFormation", &vorn::createFormation<vorn::WingmanFormation>);
  factory.registerCreator("WaitFormation", &vorn::createFormation<vorn::WaitFormation>);
  factory.registerCreator("AttackerFormation", &vorn::createFormation<vorn::AttackerFormation>);
  factory.registerCreator("ManMarkingFormation", &vorn::createFormation<vorn::ManMarkingFormation>);
}

nalt::rf<vorn::Formation> buildFormation(std::string const& type, std::string const& params) {
  // Both strings go in unescaped: params may hold child elements, but type must not contain a
  // single quote.
  useConf("<conf><formation id='f' type='" + type + "'><param>" + params + "</param></formation></conf>");
  return vorn::SFormationFactory::getInstance().createFormation(type, "f");
}

// Projects the offset from the agent onto its right axis (sin, -cos) and its forward axis (cos,
// sin). For an agent at (1, 0) with heading 0 and g at (3, 1), the offset (2, 1) gives (-1, 2, 0):
// one to the left, two ahead. The height of g is dropped.
Eigen::Vector3d seenFrom(double x, double y, double heading, Eigen::Vector3d const& g) {
  double dx = g.x() - x;
  double dy = g.y() - y;
  return Eigen::Vector3d(dx * std::sin(heading) - dy * std::cos(heading),
                         dx * std::cos(heading) + dy * std::sin(heading), 0);
}

} // namespace testsupport
