/*
 * Small records that carry a beam position or a behaviour's progress. The behaviour events differ
 * mainly in the message their constructors hand to BehaviorEvent, whose toString joins it to type
 * and id; the two step events also keep the step number. Code that holds one by its base gets the
 * right text through the virtual toString.
 */
#ifndef NALT_EVENT_HH
#define NALT_EVENT_HH

#include "Ref/Ref.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// Base of the event records published on signals or handed to the localiser.
class NaltEvent : public RefAble {
public:
  virtual ~NaltEvent() = default;
  virtual std::string toString() const { return "NaltEvent"; }
};

/// A beam position (x, y in metres, facing angle in degrees) in the field frame.
class BeamEvent : public NaltEvent {
public:
  explicit BeamEvent(Eigen::Vector3d const& position) : d_position(position) {}

  // The reference is good only as long as the event lives.
  Eigen::Vector3d const& getPosition() const { return d_position; }
  std::string toString() const override;

private:
  Eigen::Vector3d d_position;
};

/// Progress of a behaviour: "<type>::<id><message>".
class BehaviorEvent : public NaltEvent {
public:
  BehaviorEvent(std::string const& type, std::string const& id, std::string const& message)
      : d_type(type), d_id(id), d_message(message) {}

  // Nothing separates id and message here, so each message brings its own leading " - ": type "A",
  // id "b" and current step 2 give "A::b - run current step (2) started".
  std::string toString() const override { return d_type + "::" + d_id + d_message; }

  std::string d_type;
  std::string d_id;
  std::string d_message;
};

class CurrentStepStartEvent : public BehaviorEvent {
public:
  CurrentStepStartEvent(std::string const& type, std::string const& id, unsigned step);
  // Changing it later leaves d_message with the old number.
  unsigned d_step;
};

class NextStepStartEvent : public BehaviorEvent {
public:
  NextStepStartEvent(std::string const& type, std::string const& id, unsigned step);
  unsigned d_step;
};

class LastChosenStartEvent : public BehaviorEvent {
public:
  LastChosenStartEvent(std::string const& type, std::string const& id)
      : BehaviorEvent(type, id, " - run last chosen children started") {}
};

class AchieveGoalStartEvent : public BehaviorEvent {
public:
  AchieveGoalStartEvent(std::string const& type, std::string const& id)
      : BehaviorEvent(type, id, " - achieveGoal started") {}
};

class AchieveGoalSuccessEvent : public BehaviorEvent {
public:
  AchieveGoalSuccessEvent(std::string const& type, std::string const& id)
      : BehaviorEvent(type, id, " - achieveGoal successfull") {}
};

} // namespace nalt

#endif
