#include "ranking/mine_rank_controller.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(MineRankController)

void MineRankController::Describe(ClassBuilder<MineRankController>& c) {
  c.Op("CallReload", &MineRankController::CallReload);
}

void MineRankController::CallReload(bool /*reloadIcon*/) {}

}  // namespace pp
