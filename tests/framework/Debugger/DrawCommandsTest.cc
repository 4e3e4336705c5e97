/*
 * Compares the datagrams that RoboVizDebugger sends for its draw commands with expected bytes,
 * written out by hand. A command runs through sent, which captures standard error around it and
 * then collects what the local Visualiser received. Bytes builds the expected side from single
 * bytes, six-character number fields and texts ended by a zero byte. The tests also cover shirt
 * numbers out of range and polygons with more vertices than a byte can count.
 */
#include "RoboVizFixture.hh"

#include "Debugger/RoboVizDebugger.hh"
#include "support/Visualiser.hh"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using Eigen::Vector3d;
using Eigen::Vector4d;
using nalt::RoboVizDebugger;
using nalt::Types;
using robovizdebuggertest::RoboVizDebuggerTest;
using testsupport::Visualiser;

namespace {

/// The bytes of an expected datagram: single bytes, number fields as their six characters, and
/// texts with their zero byte.
class Bytes {
public:
  Bytes& b(std::initializer_list<int> values) {
    for (int value : values)
      d_bytes.push_back(static_cast<char>(value));
    return *this;
  }
  Bytes& n(char const* field) {
    // Catches a mistyped field in the expected data itself, since a wrong width would shift what
    // follows it.
    EXPECT_EQ(6u, std::strlen(field)) << field;
    d_bytes += field;
    return *this;
  }
  Bytes& t(std::string const& text) {
    d_bytes += text;
    d_bytes.push_back('\0');
    return *this;
  }
  // The implicit conversion lets a finished chain of calls initialise the bytes field of a Case.
  operator std::string() const { return d_bytes; }

private:
  std::string d_bytes;
};

class DrawCommands : public RoboVizDebuggerTest {
protected:
  void SetUp() override {
    // The base fixture is set up first, and only then is the debugger started on this test's
    // visualiser.
    RoboVizDebuggerTest::SetUp();
    startOn(d_visualiser);
  }

  /// What the commands sent; what they wrote on standard error goes to d_err.
  std::vector<std::string> sent(std::function<void(RoboVizDebugger&)> const& commands) {
    testing::internal::CaptureStderr();
    commands(debugger());
    // Replaced on each call, so d_err holds the errors of the latest commands only.
    d_err = testing::internal::GetCapturedStderr();
    return d_visualiser.received();
  }

  Visualiser d_visualiser;
  std::string d_err;
};

TEST_F(DrawCommands, EachCommandIsOneDatagramOfItsLayout) {
  struct Case {
    char const* what;
    std::function<void(RoboVizDebugger&)> command;
    std::string bytes;
  } const cases[] = {
      {"circle", [](RoboVizDebugger& d) { d.drawCircle(1.5f, -2, 0.25f, 2, 1, 0, 0, "L.A1.Extra"); },
       Bytes().b({1, 0}).n("1.5000").n("-2.000").n("0.2500").n("2.0000").b({255, 0, 0}).t("L.A1.Extra")},
      // The six-character numbers: cut, not rounded; the integer part too.
      {"line",
       [](RoboVizDebugger& d) {
         // Colour parts are scaled to a byte and cut: 0.5 * 255 = 127.5 becomes 127.
         d.drawLine(1.5f, -0.25f, 12.3456f, 1234567.f, -1234.5f, 0, 3, 0.5f, 1, 0, "L.A7.Plan");
       },
       Bytes()
           .b({1, 1})
           .n("1.5000")
           .n("-0.250")
           .n("12.345")
           .n("123456")
           .n("-1234.")
           .n("0.0000")
           .n("3.0000")
           .b({127, 255, 0})
           .t("L.A7.Plan")},
      {"point without a set name", [](RoboVizDebugger& d) { d.drawPoint(1, 2, 3, 4, 0, 0, 1, nullptr); },
       Bytes().b({1, 2}).n("1.0000").n("2.0000").n("3.0000").n("4.0000").b({0, 0, 255}).t("")},
      {"sphere", [](RoboVizDebugger& d) { d.drawSphere(-1, 0.5f, 0.042f, 0.1f, 1, 1, 1, "R.A2.Ball"); },
       Bytes().b({1, 3}).n("-1.000").n("0.5000").n("0.0420").n("0.1000").b({255, 255, 255}).t("R.A2.Ball")},
      // The only command that sends alpha.
      {"polygon",
       [](RoboVizDebugger& d) {
         // The vertex count, 2, and the four colour bytes come before the coordinates; alpha 0.25
         // * 255 = 63.75 becomes 63.
         d.drawPolygon({{1, 2, 0}, {-3, 0.5, 1}}, {1, 0, 0.5, 0.25}, "S");
       },
       Bytes()
           .b({1, 4, 2, 255, 0, 127, 63})
           .n("1.0000")
           .n("2.0000")
           .n("0.0000")
           .n("-3.000")
           .n("0.5000")
           .n("1.0000")
           .t("S")},
      {"polygon without vertices",
       [](RoboVizDebugger& d) {
         d.drawPolygon({}, {0, 1, 0, 1}, "L.A7.Pass");
       },
       Bytes().b({1, 4, 0, 0, 255, 0, 255}).t("L.A7.Pass")},
      {"annotation", [](RoboVizDebugger& d) { d.drawAnnotation("kick!", 1, 2, 0.5f, 1, 1, 0, "L.A7.Kick"); },
       Bytes().b({2, 0}).n("1.0000").n("2.0000").n("0.5000").b({255, 255, 0}).t("kick!").t("L.A7.Kick")},
      {"agent annotation",
       [](RoboVizDebugger& d) { d.drawAgentAnnotation("Attack", 7, Types::LEFT, 1, 0.5f, 0); },
       Bytes().b({2, 1, 6, 255, 127, 0}).t("Attack")},
      {"agent annotation removed on the right",
       [](RoboVizDebugger& d) { d.drawAgentAnnotation(nullptr, 3, Types::RIGHT, 1, 1, 1); },
       Bytes().b({2, 2, 130})},
      {"buffer swap", [](RoboVizDebugger& d) { d.swapBuffers("R.A7"); }, Bytes().b({0, 0}).t("R.A7")},
  };
  // In the agent annotations above, the byte after the command is the shirt number less one, plus
  // 128 on the right: 7 on the left gives 6, and 3 on the right gives 130. A null text sends the
  // removal command, without colour or text.
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::vector<std::string>{c.bytes}, sent(c.command));
    EXPECT_EQ("", d_err);
  }
  // Two command bytes, four fields of six, three colour bytes and the ten-character name with its
  // zero: 2 + 24 + 3 + 11 = 40.
  EXPECT_EQ(40u, std::string(cases[0].bytes).size());
}

// Numbers outside 1 to 11 are reported, and the agent byte keeps the low eight bits: 300 on the
// left gives 299 - 256 = 43, and 0 gives 255 on the left or -1 + 128 = 127 on the right. An
// unknown side is coded like the right one.
TEST_F(DrawCommands, AgentAnnotationForAShirtNumberNoPlayerHasIsReportedAndSentAllTheSame) {
  struct Case {
    unsigned unum;
    Types::Side side;
    int agent;
    bool reported;
  } const cases[] = {
      {0, Types::LEFT, 255, true},           {0, Types::RIGHT, 127, true}, {12, Types::LEFT, 11, true},
      {1, Types::RIGHT, 128, false},         {11, Types::LEFT, 10, false}, {300, Types::LEFT, 43, true},
      {11, Types::UNKNOWN_SIDE, 138, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.unum);
    EXPECT_EQ(std::vector<std::string>{Bytes().b({2, 1, c.agent, 0, 0, 0}).t("x")},
              sent([&](RoboVizDebugger& d) { d.drawAgentAnnotation("x", c.unum, c.side, 0, 0, 0); }));
    EXPECT_EQ(c.reported
                  ? "Attempt to send agent annotation for invalid unum: " + std::to_string(c.unum) + "\n"
                  : "",
              d_err);
  }
}

TEST_F(DrawCommands, APolygonSendsAtMostTheVerticesItsCountByteCanName) {
  std::vector<Vector3d> vertices;
  // The x values repeat from 0 to 9, so the last vertex sent can be recognised: index 254 has x =
  // 4.
  for (int i = 0; i < 300; ++i)
    vertices.emplace_back(i % 10, 1, 0);
  std::vector<std::string> datagrams = sent([&](RoboVizDebugger& d) {
    d.drawPolygon(vertices, {1, 1, 1, 1}, "P");
  });
  ASSERT_EQ(1u, datagrams.size());
  std::string const& polygon = datagrams[0];
  EXPECT_EQ(255, static_cast<unsigned char>(polygon[2]));
  // Seven bytes of command, count and colour, 18 for each of the 255 vertices, then "P" and its
  // zero.
  ASSERT_EQ(8u + 18 * 255 + 1, polygon.size());
  // The 255th vertex, then the set name.
  EXPECT_EQ(std::string("4.00001.00000.0000P") + '\0', polygon.substr(7 + 18 * 254));
}

} // namespace
