/*
 * Runs StaticType() for the UI component classes from Canvas to ModalBox; a component added to the
 * UI needs its line here to be registered along with them.
 */
#include "platform/ui/register_ui_components.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal_box.h"
#include "platform/ui/outline.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace pp {

void RegisterUiComponents() {
  Canvas::StaticType();
  Image::StaticType();
  Text::StaticType();
  Outline::StaticType();
  Slider::StaticType();
  Button::StaticType();
  InputField::StaticType();
  ModalBox::StaticType();
}

}  // namespace pp
