// What reaches the main window without its class: its global pointer, the controller's callbacks and the notice
// of a record that is gone.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

class TApplication;
class TFormMn;
class unClass;
class unRecord;

// The one main window, set when it is created.
extern TFormMn* FormMn;

// Creates the main window into FormMn; the first window created is the application's main window.
void createMainWindow(TApplication& application);

// Changes of the progress value since pending messages were last processed.
extern std::int32_t PumpCounter;

// The controller's callbacks; they reach the window through FormMn.
void SetProgress(std::int32_t percent);
void SetStatusPhase(std::string text);
void SetStatusMessage(std::string text);
void SetCurrentClass(unClass* cls);
// Makes the class, entry and text windows drop a record that is gone (or a record inside a class that is gone).
void ForgetRecord(const unRecord* gone);

} // namespace vorn
