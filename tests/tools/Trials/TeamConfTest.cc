// The configuration a match team plays on each robot type.
#include "trials/Trial.hh"

#include "Conf/Conf.hh"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace trials;

namespace {

TEST(TeamConf, AConfigurationOfItsOwnPlaysOnEachTypesBodyWithEverythingElseKept) {
  TrialSettings settings;
  settings.confFolder = TRIALS_CONF_FOLDER;
  std::string const standing = settings.confFolder + "/standing-team.xml";
  std::string const folder = testing::TempDir();
  // For type 0 the given path itself comes back, not that of a derived file.
  EXPECT_EQ(standing, confOnBody(standing, 0, settings, folder));
  // The shipped team: the trials' configuration of each type.
  EXPECT_EQ(settings.confFolder + "/type3.xml", confOnBody("", 3, settings, folder));
  for (int type = 1; type <= 3; ++type) {
    std::string const path = confOnBody(standing, type, settings, folder);
    // The derived file takes its name from the source's stem and the type, so the three types do
    // not overwrite each other in one folder.
    EXPECT_EQ(folder + "/standing-team-type" + std::to_string(type) + ".xml", path);
    nalt::SConf::initialize();
    nalt::Conf& conf = nalt::SConf::getInstance();
    conf.parseConf(path);
    nalt::XMLNodeSet bodies = conf.selectXPath("/conf/agentmodel");
    // Exactly one body may remain: the type's model takes the place of the configuration's own
    // instead of standing beside it.
    ASSERT_EQ(1u, bodies.size()) << path;
    EXPECT_EQ("nao/nao_hetero.rsg " + std::to_string(type), bodies.front().getProp("rsg"));
    // The eleven references to the tree and its single definition must both survive; a lost or
    // doubled part would change these counts.
    EXPECT_EQ(11u, conf.selectXPath("/conf/player-class/behavior-tree[@refid='stand']").size());
    EXPECT_EQ(1u, conf.selectXPath("/conf/behavior-tree[@id='stand']").size());
    EXPECT_EQ(1u, conf.selectXPath("/conf/gaitgenerator").size());
    std::filesystem::remove(path);
  }
  // The folder does not exist, so the derived file cannot be written, and that has to surface as a
  // RunFault.
  EXPECT_THROW(confOnBody(standing, 1, settings, folder + "/no/such/folder"), RunFault);
}

TEST(TeamConf, OnAnotherBodyTheBodysOwnMotionsReplaceTheConfigurations) {
  TrialSettings settings;
  settings.confFolder = TRIALS_CONF_FOLDER;
  std::string const folder = testing::TempDir();
  std::string const own = folder + "/own-motion.xml";
  {
    // The file pulls in the whole standing team by XInclude and adds one motion, m, so that a
    // motion of the configuration's own is there to be replaced.
    std::ofstream out(own);
    out << "<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" << settings.confFolder
        << "/standing-team.xml\" xpointer=\"xpointer(/conf/*)\"/><motion id=\"m\"><trajectories>3: 0 1;"
           "</trajectories></motion></conf>";
  }
  for (int type = 1; type <= 3; ++type) {
    SCOPED_TRACE(type);
    std::string const path = confOnBody(own, type, settings, folder);
    nalt::Conf conf(path);
    nalt::Conf shipped(settings.confFolder + "/../type" + std::to_string(type) + ".xml");
    // Motion m must be gone, and the equal count on the next line shows that the body's motions
    // replace the old set and are not merged into it.
    EXPECT_EQ(0u, conf.selectXPath("/conf/motion[@id='m']").size());
    EXPECT_EQ(shipped.selectXPath("/conf/motion").size(), conf.selectXPath("/conf/motion").size());
    EXPECT_EQ(1u, conf.selectXPath("/conf/agentmodel").size());
    std::filesystem::remove(path);
  }
  std::filesystem::remove(own);
}

} // namespace
