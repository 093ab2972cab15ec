/*
 * Registers the entry's icon and price tag by name, both as required parts.
 */
#include "economy/shop_entry.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(ShopEntry)

void ShopEntry::Describe(ClassBuilder<ShopEntry>& c) {
  c.Field("icon", &ShopEntry::icon).Required();
  c.Field("priceTag", &ShopEntry::priceTag).Required();
}

}  // namespace pp
