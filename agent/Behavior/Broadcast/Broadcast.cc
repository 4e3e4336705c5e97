/*
 * Packs the places of the best-localised players into one short team message. Each call of
 * generateGoal() in the agent's slot rebuilds d_entries: filter, sort by spread, cut at the
 * threshold, shuffle, then put the agent itself in front. writeMessage() encodes the head of that
 * list. The entry list and the text are members only to reuse their storage; no choice carries
 * over between calls.
 */
#include "Behavior/Broadcast/Broadcast.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Localizer/Localizer.hh"
#include "Message/Message.hh"
#include "MessageWriter/MessageWriter.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

// The count is sent in 3 bits, so this must not exceed 7.
unsigned const maxEntries = 5;

// A player's broadcast entry; false when its estimate holds something that is not a number, which
// could neither be sorted nor sent.
bool entryOf(nalt::PlayerInfo const& player, Broadcast::ObjectPosition& entry) {
  // The localiser's estimates are normal distributions, whose covariance is read in place.
  auto const* normal = dynamic_cast<nalt::NormalDistribution const*>(player.globalDistribution.get());
  // Filled only for other distributions, this copy gives the reference below something that lives
  // until the function returns.
  Eigen::MatrixXd const copy = normal ? Eigen::MatrixXd() : player.globalDistribution->getSigma();
  Eigen::MatrixXd const& sigma = normal ? normal->covariance() : copy;
  entry.object = player.type;
  entry.position = player.getPositionGlobal();
  // The mean is taken over the three axes and then rooted, so the result is in metres: diagonal
  // entries of 0.03, 0 and 0 give 0.1.
  entry.variance = std::sqrt((sigma(0, 0) + sigma(1, 1) + sigma(2, 2)) / 3);
  entry.flag = player.lying;
  return entry.position.allFinite() && std::isfinite(entry.variance);
}

// A field coordinate shifted to start at the field's edge, clamped onto the field, in 8 bits.
void writeCoordinate(MessageWriter& writer, double value, double size) {
  // On a side of 20 m, -3 becomes 7, while 11 would become 21 and is clamped to 20.
  writer.writeFixedPointBits(std::clamp(value + size / 2, 0.0, size), size, 8);
}

} // namespace

// A NaN would break the ordering std::sort relies on; entryOf() keeps such entries out.
bool varianceComparer(Broadcast::ObjectPosition const& a, Broadcast::ObjectPosition const& b) {
  return a.variance < b.variance;
}

Broadcast::Broadcast(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Broadcast", id, behaviorTreeId),
      d_varianceThreshold(getConfParam<double>("/variancethreshold", 0.1)), d_goal("Say", "", {}) {
  buildStepTree({1});
  d_entries.reserve(2 * 11 + 1);
}

Broadcast::~Broadcast() = default;

nalt::rf<nalt::StateNode> Broadcast::generateGoal(unsigned, unsigned) {
  // Outside the slot the text is emptied, so the previous message is not handed out again.
  if (!Message::isSlot(Message::BROADCAST)) {
    d_goal.setText(std::string());
    return d_goal.goal();
  }

  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  d_entries.clear();
  ObjectPosition entry;
  for (nalt::rf<nalt::PlayerInfo> const& player : localizer.getPlayers())
    if (!player->isMe && player->alive && entryOf(*player, entry))
      d_entries.push_back(entry);
  std::sort(d_entries.begin(), d_entries.end(), varianceComparer);
  // Ascending order makes everything after the first entry over the threshold too loose as well,
  // so one cut removes them all.
  d_entries.erase(std::find_if(d_entries.begin(), d_entries.end(),
                               [this](ObjectPosition const& e) { return e.variance > d_varianceThreshold; }),
                  d_entries.end());
  // A Fisher-Yates shuffle: entry i swaps with one from 0 to i. Without it the cap of five would
  // favour the tightest estimates every time.
  for (std::size_t i = 1; i < d_entries.size(); ++i)
    std::swap(d_entries[i], d_entries[static_cast<std::size_t>(std::rand()) % (i + 1)]);
  // The localiser never marks the agent's own record alive: the agent is where it estimates it is.
  if (entryOf(*localizer.getMe(), entry) && entry.variance < d_varianceThreshold)
    d_entries.insert(d_entries.begin(), entry);

  writeMessage(d_entries, d_message);
  d_goal.setText(d_message);
  return d_goal.goal();
}

std::string Broadcast::createMessage(std::vector<ObjectPosition> const& entries) {
  std::string text;
  writeMessage(entries, text);
  return text;
}

void Broadcast::writeMessage(std::vector<ObjectPosition> const& entries, std::string& text) {
  text.clear();
  if (entries.empty())
    return;
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  unsigned count = std::min<std::size_t>(entries.size(), maxEntries);
  MessageWriter writer;
  writer.writeMessageType(Message::BROADCAST);
  writer.writeSide(world.getSide());
  writer.writeUnsignedIntBits(count, 3);
  // The field order and widths are the message format, so a reader must match them. Each entry
  // takes 5 + 8 + 8 + 1 = 22 bits, hence 110 for five.
  for (unsigned i = 0; i < count; ++i) {
    ObjectPosition const& e = entries[i];
    writer.writeUnsignedIntBits(static_cast<unsigned>(e.object), 5);
    writeCoordinate(writer, e.position.x(), world.getFieldLength());
    writeCoordinate(writer, e.position.y(), world.getFieldWidth());
    writer.writeUnsignedIntBits(e.flag ? 1 : 0, 1);
  }
  writer.getMessageString(text);
}

} // namespace vorn
