/*
 * Defines the journal shared by the probes and describes their fields and operations under the
 * names used to reach them.
 */
#include "probe_component.h"

namespace pp::test {

std::vector<std::string>& Journal() {
  // Created on the first call and kept until the program ends.
  static std::vector<std::string> j;
  return j;
}

PP_DEFINE_COMPONENT(Probe)

void Probe::Describe(ClassBuilder<Probe>& c) {
  c.Field("label", &Probe::label);
  c.Field("count", &Probe::count);
  c.Field("target", &Probe::target);
  c.Field("buddy", &Probe::buddy);
  c.Field("targets", &Probe::targets);
  c.Op("Tick", &Probe::Tick);
  c.Op("Tock", &Probe::Tock);
  c.Op("Add", &Probe::Add);
}

}  // namespace pp::test
