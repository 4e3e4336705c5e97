#ifndef NALT_AGENTMODEL_HH
#define NALT_AGENTMODEL_HH

namespace nalt {

/// The agent's model of its own body.
class AgentModel {
public:
  AgentModel();

  void setUnum(unsigned unum) { d_unum = unum; }
  unsigned getUnum() const { return d_unum; }

private:
  unsigned d_unum;
};

} // namespace nalt

#endif
