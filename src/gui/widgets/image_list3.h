#pragma once
// ImageList3 of the two main windows: the images their pop-up menus show, each with the tag that
// item texts are matched against (tags carry the items' ideographic spaces). Order matters: see
// menu::GetButtonIndex.

#include "gui/widgets/decorated_menu_style.h"

namespace lirra::gui {

QList<MenuImage> repeaterImageList3();
QList<MenuImage> learnerImageList3();

} // namespace lirra::gui
