/*
 * Runs programs for tests and collects their exit status, output and error text. ProgramRun calls
 * the agent's entry point inside the test process, so its singletons and statics outlive the call
 * until resetProcess() clears them. runProcess() and BackgroundProcess start a separate process
 * instead, with its streams going to temporary files that are read back once it has ended and then
 * removed. There a status of -1 also covers a program that could not be started.
 */
#include "support/ProgramRun.hh"

#include "AgentModel/AgentModel.hh"
#include "Behavior/Behavior.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "FitnessFactory/FitnessFactory.hh"
#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "Localizer/Localizer.hh"
#include "PCSelector/PCSelector.hh"
#include "PlayerClass/PlayerClass.hh"
#include "Program/Program.hh"
#include "SituationDetector/SituationDetector.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

// The program name goes in before the pointers are taken, since an insertion moves the strings.
// args is a copy owned here, which gives the program writable text for the whole call.
ProgramRun::ProgramRun(std::vector<std::string> args) {
  args.insert(args.begin(), "vornagent");
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  // argv ends with a null pointer, as main's does; it is not counted in the size passed on.
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  status = vorn::runProgram(static_cast<int>(args.size()), argv.data());
  out = testing::internal::GetCapturedStdout();
  err = testing::internal::GetCapturedStderr();
}

// Plain values are put back, static containers emptied and singletons destroyed, so the next run
// builds its own. AgentModel, WorldModel and Cochlea go in the reverse of the order in which
// setUpModels() creates them, with Conf and Debugger at the end.
void resetProcess() {
  nalt::HumanoidAgent::s_die = false;
  nalt::TrainerSocketComm::port = 3200;
  nalt::PlayerClass::s_playerClasses.clear();
  nalt::BehaviorTree::s_behaviorTrees.clear();
  nalt::Behavior::s_actionCommandBehaviors.clear();
  vorn::Util::s_possessor.destroy();
  vorn::Util::s_avoidFactors.clear();
  vorn::Formation::s_formationById.clear();
  vorn::SFormationFactory::destroy();
  vorn::SFitnessFactory::destroy();
  vorn::SGaitGeneratorFactory::destroy();
  nalt::Singleton<nalt::SituationDetector>::destroy();
  nalt::Singleton<nalt::PCSelector>::destroy();
  nalt::Singleton<nalt::Localizer>::destroy();
  nalt::SClock::destroy();
  nalt::SCerebellum::destroy();
  nalt::SBehaviorFactory::destroy();
  nalt::SAgentModel::destroy();
  nalt::SWorldModel::destroy();
  nalt::SCochlea::destroy();
  nalt::SAgentSocketComm::destroy();
  nalt::STrainerSocketComm::destroy();
  nalt::SConf::destroy();
  nalt::SDebugger::destroy();
}

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(std::string const& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// mkstemp writes the final name over the X's, so path must be a writable array. It also creates
// the file, which keeps the name taken after the descriptor is closed.
std::string temporaryFile() {
  char path[] = "/tmp/vorn-process-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file");
  close(fd);
  return path;
}

/// The program with its standard output and error going to the two files.
trials::Launch launchOf(std::string const& program, std::vector<std::string> const& args,
                        std::string const& outPath, std::string const& errPath) {
  trials::Launch launch;
  launch.program = program;
  launch.arguments = args;
  launch.output = outPath;
  launch.errors = errPath;
  return launch;
}

/// Starts it; null (and a failed test) when it cannot.
std::unique_ptr<trials::Process> start(trials::Launch const& launch) {
  try {
    return std::make_unique<trials::Process>(launch);
  } catch (std::runtime_error const& error) {
    // Records the failure without leaving the caller, which still has temporary files to read and
    // remove.
    ADD_FAILURE() << error.what();
    return nullptr;
  }
}

} // namespace

// The status stays -1 when the program did not start or ran out of time; what it had written by
// then is still returned.
ProcessResult runProcess(std::string const& program, std::vector<std::string> const& args,
                         double timeoutSeconds) {
  std::string outPath = temporaryFile();
  std::string errPath = temporaryFile();
  int status = -1;
  if (std::unique_ptr<trials::Process> process = start(launchOf(program, args, outPath, errPath))) {
    if (process->wait(timeoutSeconds))
      status = process->status();
    else {
      // SIGKILL cannot be caught or ignored, so a hanging program cannot hold up the test run.
      process->stop(SIGKILL, 0);
      ADD_FAILURE() << program << " still ran after " << timeoutSeconds << " s (killed)";
    }
  }
  ProcessResult result{status, readAll(outPath), readAll(errPath)};
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

// Members are initialised in the order of their declaration, so both paths must be declared ahead
// of d_process, which uses them.
BackgroundProcess::BackgroundProcess(std::string const& program, std::vector<std::string> const& args)
    : d_outPath(temporaryFile()), d_errPath(temporaryFile()),
      d_process(start(launchOf(program, args, d_outPath, d_errPath))) {}

// The process is stopped before its output files are removed.
BackgroundProcess::~BackgroundProcess() {
  stop();
  std::remove(d_outPath.c_str());
  std::remove(d_errPath.c_str());
}

bool BackgroundProcess::running() {
  return d_process && d_process->running();
}

// SIGINT can be caught, which lets the program shut down in its own way. The files stay until
// destruction, so calling this again, as the destructor does, still finds them.
ProcessResult BackgroundProcess::stop() {
  int status = -1;
  if (d_process) {
    d_process->stop(SIGINT, 10.0);
    status = d_process->status();
  }
  return ProcessResult{status, readAll(d_outPath), readAll(d_errPath)};
}

} // namespace testsupport
