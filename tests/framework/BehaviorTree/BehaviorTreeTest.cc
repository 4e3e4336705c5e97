/*
 * Tests how behaviour trees are built from XML: the wiring of steps and slots, the leaves a
 * finished tree runs, the refusal of broken configurations and the limit on nesting. A
 * configuration has to be loaded first; then createBehaviorTrees builds all its trees into the
 * static map s_behaviorTrees, or the BehaviorTree constructor builds a single one by id. The test
 * behaviours write to shared logs of constructed() calls and of runs, which the tests compare with
 * the expected order.
 */
#include "BehaviorTree/BehaviorTree.hh"

#include "Conf/Conf.hh"
#include "support/TestBehaviors.hh"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace nalt;
using testsupport::s_constructedLog;
using testsupport::s_runLog;

namespace {

class BehaviorTreeTest : public testsupport::TreeFixture {
protected:
  // Hands the path to the parser unchanged, for files a test has written itself.
  static void loadFile(std::string const& file) { Singleton<Conf>::getInstance().parseConf(file); }

  // Builds one tree by id without going through the static map. The tree is released on leaving
  // the try block, so nothing carries over to the next case.
  static std::string errorOf(std::string const& tree) {
    try {
      rf<BehaviorTree> built = new BehaviorTree(tree);
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "no error";
  }

  /// The children of slot `slot` of step `step`, in order.
  static std::vector<rf<Behavior>> slot(rf<Behavior> const& parent, unsigned step, unsigned slot) {
    // Goes down two levels, from the parent's step to its slot; the nodes below that hold the
    // behaviours. The indices are not checked here, so both must exist in the configuration.
    std::vector<rf<Behavior>> out;
    for (auto const& node : *parent->d_tree->getChild(step)->getChild(slot))
      out.push_back(rf_cast<BehaviorNode>(node)->d_behavior);
    return out;
  }

  // Keeps order and duplicates, so a slot can be compared with a plain list of names.
  static std::vector<std::string> ids(std::vector<rf<Behavior>> const& behaviors) {
    std::vector<std::string> out;
    for (auto const& b : behaviors)
      out.push_back(b->d_id);
    return out;
  }
};

TEST_F(BehaviorTreeTest, WiringFollowsTheConfiguration) {
  load("conf.xml");
  BehaviorTree::createBehaviorTrees();
  ASSERT_EQ(2u, BehaviorTree::s_behaviorTrees.size()); // the tree without an id is skipped
  rf<BehaviorTree> field = BehaviorTree::s_behaviorTrees.at("field");
  EXPECT_EQ("field", field->getId());
  EXPECT_EQ("keeper", BehaviorTree::s_behaviorTrees.at("keeper")->getId());

  // Only what win reaches is built: "unused" and its unknown type are never looked at.
  std::map<std::string, rf<Behavior>> const& all = field->getBehaviors();
  // A std::map iterates in key order, so the expected list is alphabetical, not in the order of
  // the file.
  std::vector<std::string> keys;
  for (auto const& entry : all) {
    keys.push_back(entry.first);
    EXPECT_EQ("field", entry.second->d_behaviorTreeId) << entry.first; // "say" learns it from the tree
  }
  EXPECT_EQ((std::vector<std::string>{"kick", "play", "say", "walk", "win"}), keys);

  rf<Behavior> win = field->getWin();
  EXPECT_EQ(all.at("win"), win);
  EXPECT_EQ("Pair", win->d_type);
  EXPECT_EQ(std::vector<std::string>{"play"}, ids(slot(win, 0, 0)));
  EXPECT_EQ(std::vector<std::string>{"say"}, ids(slot(win, 0, 1)));
  rf<Behavior> play = all.at("play");
  EXPECT_EQ(play, slot(win, 0, 0)[0]);
  EXPECT_EQ((std::vector<std::string>{"kick", "walk"}), ids(slot(play, 0, 0)));
  EXPECT_EQ(std::vector<std::string>{"walk"}, ids(slot(play, 1, 0)));

  // Each reference builds its own object; the map keeps the one built last.
  rf<Behavior> firstWalk = slot(play, 0, 0)[1];
  // The file refers to walk twice, from both steps of play, which gives two objects with the same
  // id.
  rf<Behavior> secondWalk = slot(play, 1, 0)[0];
  EXPECT_NE(firstWalk, secondWalk);
  EXPECT_EQ(secondWalk, all.at("walk"));

  // Only "1" sets a flag.
  struct Flags {
    rf<Behavior> behavior;
    bool commit, scicc;
  };
  // The two walks share an id but differ in d_commit, so a flag belongs to the single object and
  // can't be looked up by id.
  for (Flags f :
       {Flags{play, true, false}, Flags{all.at("say"), false, true}, Flags{firstWalk, false, false},
        Flags{secondWalk, true, false}, Flags{all.at("kick"), false, false}, Flags{win, false, false}}) {
    SCOPED_TRACE(f.behavior->d_id);
    EXPECT_EQ(f.commit, f.behavior->d_commit);
    EXPECT_EQ(f.scicc, f.behavior->d_scicc);
  }

  // Constructors read their parameters under the tree.
  EXPECT_EQ(0.2, all.at("kick")->capable(true).d_value);
  // Every object built hears constructed(), in order of id, tree by tree.
  EXPECT_EQ((std::vector<std::string>{"kick", "play", "say", "walk", "walk", "win", "dive", "stand", "win"}),
            s_constructedLog);
}

TEST_F(BehaviorTreeTest, WinPicksTheExpectedLeaf) {
  load("conf.xml");
  BehaviorTree::createBehaviorTrees();

  // field: kick is not capable, so walk serves the first slot, say the second.
  EXPECT_TRUE(testsupport::runDecision(BehaviorTree::s_behaviorTrees.at("field")->getWin()));
  EXPECT_EQ((std::vector<std::string>{"walk", "say"}), s_runLog);

  // keeper: dive ranks first but fails, stand succeeds.
  s_runLog.clear();
  rf<Behavior> keeper = BehaviorTree::s_behaviorTrees.at("keeper")->getWin();
  // The decision as a whole succeeds although its first choice failed.
  EXPECT_TRUE(testsupport::runDecision(keeper));
  EXPECT_EQ((std::vector<std::string>{"dive", "stand"}), s_runLog);
  // Only the behaviour that succeeded is remembered, not the failed dive.
  EXPECT_EQ(std::vector<std::string>{"stand"}, ids(keeper->d_lastChosen));
}

TEST_F(BehaviorTreeTest, BrokenConfigurationsAreRefused) {
  // Loading this file succeeds; each fault shows up only when its tree is built, so one file can
  // hold all the cases.
  load("broken.xml");
  std::string const prefix = "(BehaviorTree::create) ";
  struct Case {
    std::string tree, message;
  };
  // Messages without the prefix come from creating a behaviour or adding it to a slot, and pass
  // through the build unchanged. The limit in "wide" counts objects, not entries in the file: as
  // each reference builds its own object, behaviours that each refer twice to the next double at
  // every level, and 13 doublings already give 1 + 2 + ... + 8192 = 16383.
  for (Case const& c : std::vector<Case>{
           {"nosuch", prefix + "Behavior tree nosuch does not exist!"},
           {"dup", prefix + "Multiple behavior trees with id dup"},
           {"nowin", prefix + "Behavior tree nowin has no win behavior!"},
           {"twowins", prefix + "Multiple win behaviors in behavior tree twowins"},
           {"missing", prefix +
                           "'/conf/behavior-tree[@id='missing']/behaviors/behavior[@id='ghost']' not found "
                           "in behavior tree missing."},
           {"twice", prefix + "'/conf/behavior-tree[@id='twice']/behaviors/behavior[@id='a']' found multiple "
                              "times in behavior tree twice."},
           {"unregistered",
            "createBehavior: no creation function registered for 'leaf' with id 'x' in behavior "
            "tree 'unregistered'!"},
           {"notype", "createBehavior: no creation function registered for '' with id 'y' in behavior tree "
                      "'notype'!"},
           {"nothing", prefix +
                           "Empty: unknown behavior type (trying to create behavior with id: win in behavior "
                           "tree nothing)"},
           {"steps", "Not enough steps trying to add a to win"},
           {"slots", "Not enough slots trying to add a to win"},
           {"negative", "Not enough slots trying to add a to win"},
           {"leafslots", prefix + "Behavior l of type Plain has no steps, so slot 0-0 cannot hold m in "
                                  "behavior tree leafslots."},
           {"self", prefix + "Behavior win refers to itself (win -> win) in behavior tree self."},
           {"loop", prefix + "Behavior a refers to itself (win -> a -> b -> a) in behavior tree loop."},
           {"quote", prefix + "Apostrophe in behavior id a' or @id='b in behavior tree quote!"},
           {"it's", prefix + "Apostrophe in behavior tree id it's!"},
           {"wide", prefix + "Behavior tree wide would build more than 10000 behaviors."},
       }) {
    SCOPED_TRACE(c.tree);
    EXPECT_EQ(c.message, errorOf(c.tree));
  }
  // One bad tree fails the whole build, and the static map stays empty instead of holding part of
  // the trees.
  EXPECT_THROW(BehaviorTree::createBehaviorTrees(), std::runtime_error);
  EXPECT_TRUE(BehaviorTree::s_behaviorTrees.empty());
}

// A chain of behaviours as deep as allowed builds and runs; one more level is refused.
TEST_F(BehaviorTreeTest, NestingIsBounded) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  std::filesystem::path const dir =
      std::filesystem::temp_directory_path() / ("tree-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The first depth is the last one allowed, the second the first one refused.
  for (unsigned depth : {BehaviorTree::s_maxDepth, BehaviorTree::s_maxDepth + 1}) {
    SCOPED_TRACE(depth);
    std::string const file = (dir / ("chain" + std::to_string(depth) + ".xml")).string();
    {
      // The enclosing block closes the stream, so the text is completely written before the file
      // is parsed.
      std::ofstream out(file);
      out << "<conf><behavior-tree id=\"chain\"><behaviors>\n";
      // Writes every level but the last, each with one slot that refers to the next. For a depth
      // of 256 these are win and c1 to c254; the leaf written after the loop is c255, which makes
      // 256 behaviours.
      for (unsigned level = 0; level + 1 < depth; ++level)
        out << "<behavior id=\"" << (level == 0 ? "win" : "c" + std::to_string(level))
            << "\" type=\"Steps\"><slot index=\"0-0\"><behavior refid=\"c" << level + 1
            << "\"/></slot></behavior>\n";
      out << "<behavior id=\"c" << depth - 1 << "\" type=\"Leaf\"/>\n</behaviors></behavior-tree></conf>\n";
    }
    // The second pass loads another tree with the id "chain". It must replace the first, or the
    // error would be about multiple trees and not about nesting.
    loadFile(file);
    if (depth == BehaviorTree::s_maxDepth) {
      rf<BehaviorTree> chain = new BehaviorTree("chain");
      // Each behaviour is referred to once and has its own id, so the size of the map equals the
      // depth.
      EXPECT_EQ(depth, chain->getBehaviors().size());
      EXPECT_TRUE(testsupport::runDecision(chain->getWin()));
      // Only the leaf at the bottom logs a run; the 255 behaviours above it just pass the decision
      // down.
      EXPECT_EQ(std::vector<std::string>{"c255"}, s_runLog);
    } else {
      // Counting win as the first, c256 is the 257th level, and the message names this first
      // behaviour beyond the limit.
      EXPECT_EQ("(BehaviorTree::create) Behaviors nest deeper than 256 at c256 in behavior tree chain.",
                errorOf("chain"));
    }
  }
  std::filesystem::remove_all(dir);
}

} // namespace
