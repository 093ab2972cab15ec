/*
 * Registers the grid's four shared parts by name and marks each as required; the lookups in
 * knife_entry still check them for null.
 */
#include "economy/knife_grid.h"

#include "platform/core/class_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pp {

PP_DEFINE_COMPONENT(KnifeGrid)

void KnifeGrid::Describe(ClassBuilder<KnifeGrid>& c) {
  c.Field("message", &KnifeGrid::message).Required();
  c.Field("deductionEffect", &KnifeGrid::deductionEffect).Required();
  c.Field("deductionLabel", &KnifeGrid::deductionLabel).Required();
  c.Field("preview", &KnifeGrid::preview).Required();
}

}  // namespace pp
