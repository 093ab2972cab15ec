/*
 * Bodies tagged Projectile raise a count as they enter, and the label, when one is set, is
 * rewritten from it; ResetCount returns both to zero.
 */
#include "demo/demo_trigger_counter.h"

#include "platform/components/collider_2d.h"
#include "platform/core/class_builder.h"
#include "platform/ui/text.h"

namespace pp {

PP_DEFINE_COMPONENT(DemoTriggerCounter)

void DemoTriggerCounter::Describe(ClassBuilder<DemoTriggerCounter>& c) {
  c.Field("label", &DemoTriggerCounter::label);
  c.Field("hits", &DemoTriggerCounter::hits);
  c.Op("ResetCount", &DemoTriggerCounter::ResetCount);
}

void DemoTriggerCounter::OnTriggerEnter2D(Collider2D& other) {
  // Untagged bodies leave count and label as they were.
  if (!other.gameObject()->CompareTag("Projectile")) return;
  ++hits;
  if (label) label->text = "HITS " + std::to_string(hits);
}

void DemoTriggerCounter::ResetCount() {
  hits = 0;
  if (label) label->text = "HITS 0";
}

}  // namespace pp
