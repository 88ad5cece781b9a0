#include <windows.h>

#include "platform/ProcessSetup.h"

namespace vardelk {

// A file name on a drive with no medium fails like any missing file, without
// a "no disk" dialog box. (Writes past a size limit need nothing here: they
// simply fail.)
void PrepareProcess() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

}  // namespace vardelk
