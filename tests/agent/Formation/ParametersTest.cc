// How every formation type reads its configuration.
#include "Formation/Formation.hh"

#include "Conf/Conf.hh"
#include "support/ConfText.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A formation that only reads.
class Probe : public vorn::Formation {
public:
  using Formation::Formation;
  using Formation::getBoundedParam;
  using Formation::getParam;
  using Formation::getRequiredParam;

  Eigen::Vector3d getPositionGlobal() const override { return Eigen::Vector3d::Zero(); }
  Eigen::Vector3d getPositionLocal() const override { return Eigen::Vector3d::Zero(); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return Eigen::Vector3d::Zero(); }
};

// The document has two formations with different numbers under the same paths, so a read that
// ignored the id would show. The values in zone1 cover what a text can hold: padding and an
// exponent in loc, no number or none that is finite in bad, a fraction in rank.
class FormationParameters : public ::testing::Test {
protected:
  FormationParameters() {
    testsupport::useConf("<conf>"
                         "<formation id='zone1' type='T'><param>"
                         "<n>7</n><loc x='-2.5' y=' 3e-1 '/><bad x='left' y='nan' z='1e999'/><rank i='2.7'/>"
                         "</param></formation>"
                         "<formation id='other'><param><loc x='9'/></param></formation>"
                         "</conf>");
  }
  ~FormationParameters() override { nalt::SConf::destroy(); }

  // Takes a plain function pointer, so the lambdas passed in cannot capture anything and get their
  // Probe as an argument. Only std::runtime_error is turned into text; an exception of another
  // type leaves the helper and fails the test.
  static std::string errorOf(void (*read)(Probe const&)) {
    try {
      read(Probe("zone1"));
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    // Equals none of the expected messages, so a read that wrongly succeeds fails the comparison.
    return "no error";
  }
};

TEST_F(FormationParameters, OptionalNumbersReadAsZeroWhenAbsent) {
  Probe p("zone1");
  EXPECT_EQ(7, p.getParam<int>("/n"));
  EXPECT_EQ(7.0, p.getParam<double>("/n"));
  EXPECT_EQ(-2.5, p.getParam<double>("/loc/@x"));
  // The text is ' 3e-1 ': blanks around the number and an exponent are both accepted.
  EXPECT_EQ(0.3, p.getParam<double>("/loc/@y"));
  EXPECT_EQ(0, p.getParam<int>("/absent"));
  // Here the loc element exists and only its attribute is missing, which reads as zero just like a
  // missing element.
  EXPECT_EQ(0.0, p.getParam<double>("/loc/@z"));
  EXPECT_EQ(9.0, Probe("other").getParam<double>("/loc/@x"));
  EXPECT_EQ(-2.5, p.getRequiredParam("/loc/@x"));
  // The fraction is cut off, not rounded: 2.7 becomes 2.
  EXPECT_EQ(2u, p.getBoundedParam("/rank/@i", 1, 10));
  // An absent count is taken as 0 and passes only because the range starts there; with a lower
  // bound of 1 the same path is an error.
  EXPECT_EQ(0u, p.getBoundedParam("/absent", 0, 10));
}

TEST_F(FormationParameters, BadNumbersStopStartUpNamingThePath) {
  std::string const param = "/conf/formation[@id='zone1']/param";
  EXPECT_EQ("Formation configuration is missing required parameter: " + param + "/limit-x/@min",
            errorOf([](Probe const& p) { p.getRequiredParam("/limit-x/@min"); }));
  EXPECT_EQ("Formation configuration parameter is not a number: " + param + "/bad/@x = 'left'",
            errorOf([](Probe const& p) { p.getParam<double>("/bad/@x"); }));
  EXPECT_EQ("Formation configuration parameter is not a number: " + param + "/bad/@x = 'left'",
            errorOf([](Probe const& p) { p.getParam<int>("/bad/@x"); }));
  // Number parsers commonly accept "nan", so a text can parse and still have to be refused.
  EXPECT_EQ("Formation configuration parameter is not a number: " + param + "/bad/@y = 'nan'",
            errorOf([](Probe const& p) { p.getRequiredParam("/bad/@y"); }));
  // Too large for a double: it must be reported, not passed on as infinity.
  EXPECT_EQ("Formation configuration parameter is not a number: " + param + "/bad/@z = '1e999'",
            errorOf([](Probe const& p) { p.getParam<double>("/bad/@z"); }));
  // 2.7 counts as 2, which is below 3; the message quotes the configured text, not the cut value.
  EXPECT_EQ("Formation configuration parameter out of range [3, 10]: " + param + "/rank/@i = '2.7'",
            errorOf([](Probe const& p) { p.getBoundedParam("/rank/@i", 3, 10); }));
  EXPECT_EQ("Formation configuration parameter out of range [1, 10]: " + param + "/absent (absent)",
            errorOf([](Probe const& p) { p.getBoundedParam("/absent", 1, 10); }));
}

TEST_F(FormationParameters, IdThatWouldBreakTheQueryIsRefused) {
  // The id is placed between apostrophes in the path. This one would close the quotes early and
  // join a second query that selects the element with id b.
  EXPECT_THROW(Probe("a']|//*[@id='b"), std::runtime_error);
}

TEST(FormationParametersWithoutConf, NeedTheConfiguration) {
  // Written without the fixture, whose constructor would load a configuration; this drops one that
  // another test may have left.
  nalt::SConf::destroy();
  EXPECT_THROW(Probe("f").getParam<double>("/x"), std::runtime_error);
}

} // namespace
