// ChooseGroup shows the menu of the nine microbial groups, asks the sub-menu questions of groups
// 5 to 8 and turns the answers into a catalogue row, or the choice of the user's own database.
#ifndef TALVORX_DIALOGUE_GROUP_MENU_H_
#define TALVORX_DIALOGUE_GROUP_MENU_H_

#include "console/console.h"

namespace talvorx {

struct GroupChoice {
  bool own_database = false;
  int catalogue_row = 0;  // 1..21 when own_database is false
};

// Loops on the menu until a valid group is typed and on each sub-menu until its answer is
// valid; there is no way back out.
GroupChoice ChooseGroup(Console& console);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_GROUP_MENU_H_
