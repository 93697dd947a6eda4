// The real dialog service: Qt's message boxes and file dialogs.
#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

namespace vorn::qt {

DialogService& qtDialogs();

// "description|patterns|..." to Qt's name filters ("description (pattern pattern)").
QStringList nameFilters(const std::string& filter);

} // namespace vorn::qt
