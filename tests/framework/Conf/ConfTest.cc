/*
 * Checks how Conf loads an XML file, answers queries on it and behaves when a file or a query is
 * bad. A file goes through parsing and XInclude before it replaces the current document, so a
 * failure at either stage leaves the earlier answers in force. Queries then reach the document as
 * raw XPath, as parameters by id, as typed values with a default, or as sections of a game state.
 * Without a document they answer empty. The fixture loads main.xml afresh for each of its tests.
 */
#include "Conf/Conf.hh"

#include "support/TestData.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace nalt;
using testing::HasSubstr;

namespace {

std::string confPath(std::string const& name) {
  return testsupport::dataPath("conf/" + name);
}

/// The message of the runtime_error `load` throws, with nothing printed on the console meanwhile.
template <class F>
std::string quietError(F load) {
  // Both captures end below even when load throws a runtime_error, as it is caught in between;
  // another exception type would pass through and leave them open. If nothing is thrown the result
  // is empty, so a caller that expects a message fails.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string message;
  try {
    load();
  } catch (std::runtime_error const& e) {
    message = e.what();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  return message;
}

class ConfTest : public testing::Test {
protected:
  // Kept selections on, so that a stale one shows as a wrong answer after a new file or a release.
  ConfTest() : conf(confPath("main.xml")) { conf.keepSelections(true); }
  Conf conf;
};

} // namespace

TEST_F(ConfTest, IncludedFileIsPartOfTheDocument) {
  XMLNodeSet set = conf.getParams("attacker", "win", "/speed");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set.front().getContent(), "0.7");
  // The exact expression the behaviour parameter reader relies on.
  XMLNodeSet same =
      conf.selectXPath("/conf/behavior-tree[@id='attacker']/behaviors/behavior[@id='win']/param/speed");
  // Comparing node pointers, not texts, shows that the short form and the full expression reach
  // the same element of one document.
  EXPECT_EQ(same.front().getNode(), set.front().getNode());
  EXPECT_EQ(conf.getParams("attacker", "win", "/capability/@high").front().getContent(), "0.9");
  EXPECT_TRUE(conf.getParams("attacker", "lose", "/speed").empty());
}

TEST_F(ConfTest, TypedParametersFallBackToTheirDefaults) {
  EXPECT_EQ(conf.getParam<double>("/fieldlength", 30), 30.5);     // surrounded by line breaks
  EXPECT_EQ(conf.getParam<double>("/fieldwidth", 20), 21);        // through an internal entity
  EXPECT_EQ(conf.getParam<double>("/goalwidth", 2.1), 2.1);       // absent
  // A leading slash finds the parameter at a greater depth, while the bare name on the next line
  // does not and yields its default 7.
  EXPECT_EQ(conf.getParam<unsigned>("/minthinktime", 0), 20000u); // nested deeper
  EXPECT_EQ(conf.getParam<unsigned>("minthinktime", 7), 7u);      // only a direct child
  EXPECT_EQ(conf.getParam<unsigned>("distributedformation", 0), 1u);
  EXPECT_EQ(conf.getParam<int>("/numberofplayers", 11), 11); // not a number
  // The text is -3: out of range for unsigned, so the default 5 comes back, while the int read
  // below gets the value.
  EXPECT_EQ(conf.getParam<unsigned>("/negative", 5), 5u);
  EXPECT_EQ(conf.getParam<int>("/negative", 5), -3);
  EXPECT_THAT(conf.getParam("/fieldlength").getContent(), HasSubstr("30.5"));
  EXPECT_TRUE(conf.getParam("/goalwidth").isNull());
  EXPECT_TRUE(conf.getParam("striker", "kick").isNull()); // the two-id node form, not a number
}

TEST(ConfReadValue, ReadsTheLeadingNumberOrGivesTheDefault) {
  EXPECT_EQ(Conf::readValue<int>(" 42 rest", 0), 42);
  EXPECT_EQ(Conf::readValue<int>("010", 0), 10); // decimal, never octal
  // Decimal reading takes the 0 and stops at the x, so the result is the number 0 and not the
  // default 5.
  EXPECT_EQ(Conf::readValue<int>("0x10", 5), 0);
  // A number too large for the type gives the default; it is not clamped to the largest int.
  EXPECT_EQ(Conf::readValue<int>("99999999999", 3), 3);
  EXPECT_EQ(Conf::readValue<int>("", 3), 3);
  EXPECT_EQ(Conf::readValue<unsigned>("-1", 4), 4u);
  EXPECT_EQ(Conf::readValue<unsigned>("4294967295", 4), UINT_MAX);
  EXPECT_EQ(Conf::readValue<double>("2,5", 0), 2.0); // "C" numbers: a comma ends the value
  EXPECT_EQ(Conf::readValue<double>("-1.5e2", 0), -150.0);
  // Overflow gives the default here too, not infinity.
  EXPECT_EQ(Conf::readValue<double>("1e999", 2), 2.0);
  EXPECT_EQ(Conf::readValue<double>("x1", 2), 2.0);
}

TEST_F(ConfTest, InvalidXPathThrowsNamingTheQuery) {
  // The apostrophe in "it's" closes the XPath string early, which makes the expression invalid.
  std::string const query = "/conf/behavior-tree[@id='it's']";
  EXPECT_THAT(quietError([&] { conf.selectXPath(query); }), HasSubstr(query));
  // An id becomes part of the expression as it stands, so an apostrophe in it breaks the query in
  // the same way.
  EXPECT_THAT(quietError([&] { conf.getParams("a'b", "win", "/speed"); }), HasSubstr("a'b"));
  // A query that yields a number is no node set: empty, not a failure.
  EXPECT_TRUE(conf.selectXPath("count(/conf)").empty());
  EXPECT_EQ(conf.selectXPath("count(/conf)").size(), 0u);
}

TEST(ConfEmpty, QueriesAnswerEmptyWithoutADocument) {
  Conf conf{Conf::Empty()};
  EXPECT_FALSE(conf.isLoaded());
  EXPECT_TRUE(conf.selectXPath("/conf").empty());
  // With no document even a malformed expression answers empty instead of throwing.
  EXPECT_TRUE(conf.selectXPath("not valid [").empty());
  EXPECT_TRUE(conf.getParam("/fieldlength").isNull());
  EXPECT_EQ(conf.getParam<double>("/fieldlength", 30), 30);
  EXPECT_TRUE(conf.getSection("playon", "field").isNull());
}

TEST_F(ConfTest, ParsingASecondFileReplacesTheFirst) {
  // Selections kept from the first document are not answers about the second.
  ASSERT_EQ(conf.getParams("attacker", "win", "/speed").size(), 1u);
  conf.parseConf(confPath("second.xml"));
  EXPECT_EQ(conf.getParam<double>("/fieldlength", 30), 9);
  EXPECT_TRUE(conf.selectXPath("/conf/behavior-tree").empty());
  EXPECT_TRUE(conf.getParams("attacker", "win", "/speed").empty());
  // Going back to the first file must bring its answers back, so nothing kept from second.xml may
  // survive either.
  conf.parseConf(confPath("main.xml"));
  EXPECT_EQ(conf.getParam<double>("/fieldlength", 30), 30.5);
  EXPECT_EQ(conf.getParams("attacker", "win", "/speed").front().getContent(), "0.7");
}

TEST_F(ConfTest, BadFilesThrowAndKeepThePreviousDocument) {
  struct Case {
    std::string file;
    std::string message;
  } const cases[] = {
      {"x.xml", "error opening config file: " + confPath("x.xml") + " not found"},
      {"not-well-formed.xml", "error reading config file: " + confPath("not-well-formed.xml")},
      {"included", "error reading config file: " + confPath("included")}, // a folder
      {"external-entity.xml", "error reading config file: " + confPath("external-entity.xml")},
      {"entity-bomb.xml", "error reading config file: " + confPath("entity-bomb.xml")},
      {"missing-include.xml", "error processing XInclude on config file: " + confPath("missing-include.xml")},
      {"network-include.xml", "error processing XInclude on config file: " + confPath("network-include.xml")},
  };
  // The same Conf takes the bad files one after another. The whole message is compared, which
  // tells the stages apart: opening, reading or XInclude. The field length must still be that of
  // main.xml after each failure.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(quietError([&] { conf.parseConf(confPath(c.file)); }), c.message);
    EXPECT_EQ(conf.getParam<double>("/fieldlength", 30), 30.5);
  }
  EXPECT_THROW(Conf(confPath("x.xml")), std::runtime_error);
}

// A pipe without a writer blocks whoever opens it: such files are refused, never opened.
TEST_F(ConfTest, PipesAreRefusedWithoutWaiting) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  std::filesystem::path const dir =
      std::filesystem::temp_directory_path() / ("conf-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string const pipe = (dir / "pipe.xml").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string const includer = (dir / "includer.xml").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // parseConf reads it.
  std::ofstream(includer) << "<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                             "<xi:include href=\"pipe.xml\" parse=\"text\"/></conf>\n";

  // If the pipe were opened, this call would hang instead of failing, directly here and through
  // the include below.
  EXPECT_EQ(quietError([&] { conf.parseConf(pipe); }), "error reading config file: " + pipe);
  EXPECT_EQ(quietError([&] { conf.parseConf(includer); }),
            "error processing XInclude on config file: " + includer);
  EXPECT_EQ(conf.getParam<double>("/fieldlength", 30), 30.5);
  std::filesystem::remove_all(dir);
}

TEST_F(ConfTest, SectionOfTheFirstMatchingGameState) {
  // Only the first game state that matches is searched, even when a later one has the section
  // asked for.
  EXPECT_EQ(conf.getSection("playon", "kick").getProp("id"), "first");
  EXPECT_TRUE(conf.getSection("playon", "wait").isNull()); // only in a later gamestate
  EXPECT_TRUE(conf.getSection("kickoff", "field").isNull());
}

TEST(ConfBuiltin, FoundFromAnyWorkingDirectory) {
  // The returned buffer is allocated with malloc and belongs to the caller, so it is copied and
  // then freed.
  char const* old = get_current_dir_name();
  ASSERT_TRUE(old);
  std::string const previous = old;
  free(const_cast<char*>(old));
  ASSERT_EQ(chdir(std::filesystem::temp_directory_path().c_str()), 0);
  Conf conf;
  // The working directory belongs to the whole process, so it is restored before the checks that
  // may end the test early.
  ASSERT_EQ(chdir(previous.c_str()), 0);

  EXPECT_TRUE(std::filesystem::path(Conf::builtinFile()).is_absolute());
  ASSERT_TRUE(conf.isLoaded());
  EXPECT_FALSE(conf.selectXPath("/conf/parameters").empty());
  // The defaults passed here differ from the expected values, so the answers must come from the
  // built-in file.
  EXPECT_EQ(conf.getParam<unsigned>("/minthinktime", 7), 0u);
  EXPECT_EQ(conf.getParam<double>("/fieldlength", 0), 30);
  EXPECT_EQ(conf.getParam<int>("/numberofplayers", 0), 11);
}

TEST_F(ConfTest, ReleasedConfigurationAnswersEmptyAndReportsTheFirstQueryOnly) {
  // This fills the kept selection, so that a stale answer would show when the same query is
  // repeated after the release.
  ASSERT_EQ(conf.getParams("attacker", "win", "/speed").size(), 1u);
  conf.release();
  EXPECT_FALSE(conf.isLoaded());
  testing::internal::CaptureStderr();
  EXPECT_TRUE(conf.getParams("attacker", "win", "/speed").empty());
  EXPECT_EQ(0.25, conf.getParam<double>("gain", 0.25));
  EXPECT_FALSE(conf.getSection("a", "b"));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, HasSubstr("behavior[@id='win']/param/speed"));
  // Three queries were made but one line was written, and it names the first of them.
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;

  // A new document is read as before, and queried in silence.
  conf.parseConf(confPath("main.xml"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(1u, conf.getParams("attacker", "win", "/speed").size());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}
