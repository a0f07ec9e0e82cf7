// DefineOwnDatabase asks for the three files of a database of the user's own, counts and checks
// them with the user, and loads them; every way out other than the load ends the run.
#ifndef TALVORX_DB_OWN_DATABASE_H_
#define TALVORX_DB_OWN_DATABASE_H_

#include "session/context.h"

namespace talvorx {

// Names are opened as typed (paths allowed). A failure to open or count a file offers to name
// that file again; a no there, a no to a count, a value out of range (TALVORX2 only) or too few
// values end the run with status 0.
void DefineOwnDatabase(SessionContext& context);

}  // namespace talvorx

#endif  // TALVORX_DB_OWN_DATABASE_H_
