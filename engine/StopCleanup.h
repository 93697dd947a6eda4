// Files that a stopping signal (SIGTERM, SIGINT, SIGHUP) removes before the process ends: the named
// temporaries of saves under way, which would otherwise be left next to their targets.
#pragma once

#include <functional>
#include <string>

namespace vorn {

// Until KeepOnStop, a stopping signal unlinks name, then ends the process as it would have without this.
void RemoveOnStop(const std::string& name);
void KeepOnStop(const std::string& name);

// Runs make, which makes the file name (an exclusive create or a link) and returns -1 with errno set when
// it does not, and registers name as RemoveOnStop does only when make made it: a name already taken is
// someone else's file. A stop that comes meanwhile waits until the name is registered or dropped.
// Returns what make returned, errno as make left it.
int MakeRemovedOnStop(const std::string& name, const std::function<int()>& make);

} // namespace vorn
