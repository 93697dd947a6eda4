// Deep copies of subtrees, for the clipboard and the text window.
#pragma once

#include <memory>

namespace vorn {

class unClass;
class unContainer;

// Copies the children of source (an array's elements) in file order, each target's newest, counted in target and
// its ancestors. Classes inside arrays are skipped. The target must not lie inside the source.
void CopyChildren(const unContainer* source, unContainer* target);
// Name, parent-class name and declaration flag; children and parent are left alone.
void CopyClassHeader(const unClass* source, unClass* target);
// A copy of cls with its header and children, in no tree. Made before anything is linked in, so a class copied
// into itself is copied as it was.
std::unique_ptr<unClass> CopyClass(const unClass* cls);

} // namespace vorn
