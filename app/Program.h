// Program start: the six windows of the editor.
#pragma once

namespace vorn {

class TApplication;

// Creates the windows in start-up order into their global pointers; the main window first, so it is the main form.
void createWindows(TApplication& application);

} // namespace vorn
