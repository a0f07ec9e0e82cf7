// LoadedGroup is what the loader creates for one group and the session discards together on a
// change of group: the database, the isolate's results and the score table.
#ifndef TALVORX_IDENT_LOADED_GROUP_H_
#define TALVORX_IDENT_LOADED_GROUP_H_

#include "db/group_database.h"
#include "ident/isolate_results.h"
#include "ident/score_table.h"

namespace talvorx {

struct LoadedGroup {
  GroupDatabase database;
  IsolateResults results;  // T entries
  ScoreTable scores;       // S rows, zero-filled at creation
};

}  // namespace talvorx

#endif  // TALVORX_IDENT_LOADED_GROUP_H_
