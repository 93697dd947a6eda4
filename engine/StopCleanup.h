// Files that a stopping signal (SIGTERM, SIGINT, SIGHUP) removes before the process ends: the named
// temporaries of saves under way, which would otherwise be left next to their targets.
#pragma once

#include <string>

namespace vorn {

// Until KeepOnStop, a stopping signal unlinks name, then ends the process as it would have without this.
void RemoveOnStop(const std::string& name);
void KeepOnStop(const std::string& name);

} // namespace vorn
