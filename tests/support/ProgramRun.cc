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

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ProgramRun::ProgramRun(std::vector<std::string> args) {
  args.insert(args.begin(), "vornagent");
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  status = vorn::runProgram(static_cast<int>(args.size()), argv.data());
  out = testing::internal::GetCapturedStdout();
  err = testing::internal::GetCapturedStderr();
}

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

std::string readAll(std::string const& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string temporaryFile() {
  char path[] = "/tmp/vorn-process-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file");
  close(fd);
  return path;
}

/// Starts program with its standard output and error going to the two files; -1 when it cannot.
pid_t spawn(std::string const& program, std::vector<std::string> const& args, std::string const& outPath,
            std::string const& errPath) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  return pid;
}

int exitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProcessResult runProcess(std::string const& program, std::vector<std::string> const& args) {
  std::string outPath = temporaryFile();
  std::string errPath = temporaryFile();
  pid_t pid = spawn(program, args, outPath, errPath);
  ProcessResult result{pid == -1 ? -1 : exitStatus(pid), readAll(outPath), readAll(errPath)};
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

BackgroundProcess::BackgroundProcess(std::string const& program, std::vector<std::string> const& args)
    : d_status(-1), d_outPath(temporaryFile()), d_errPath(temporaryFile()) {
  d_pid = spawn(program, args, d_outPath, d_errPath);
}

BackgroundProcess::~BackgroundProcess() {
  stop();
  std::remove(d_outPath.c_str());
  std::remove(d_errPath.c_str());
}

bool BackgroundProcess::running() {
  if (d_pid == -1)
    return false;
  int status = 0;
  pid_t done = waitpid(d_pid, &status, WNOHANG);
  if (done != d_pid)
    return true;
  d_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  d_pid = -1;
  return false;
}

ProcessResult BackgroundProcess::stop() {
  if (running()) {
    kill(d_pid, SIGINT);
    for (int i = 0; i < 100 && running(); ++i)
      usleep(100000);
    if (running()) {
      kill(d_pid, SIGKILL);
      d_status = exitStatus(d_pid);
      d_pid = -1;
    }
  }
  return ProcessResult{d_status, readAll(d_outPath), readAll(d_errPath)};
}

} // namespace testsupport
