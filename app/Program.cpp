/*
 * Builds the editor's windows at start: the main window through createMainWindow, then the class,
 * entry, about, text and search forms, each created by the application in turn.
 */
#include "app/Program.h"

#include "app/About.h"
#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/MainWindowLinks.h"
#include "app/RecordForm.h"
#include "app/SearchWnd.h"
#include "platform/Forms.h"

namespace vorn {

void createWindows(TApplication& application)
{
    createMainWindow(application);
    application.CreateForm(NClassForm);
    application.CreateForm(NRecordForm);
    application.CreateForm(AboutBox);
    application.CreateForm(TextForm);
    application.CreateForm(SearchForm);
}

} // namespace vorn
