// config.ini in the program's folder: the language and the Open dialog's folder, kept from run to run.
#include "app/MainForm.h"

#include "app/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileUtils.h"
#include "platform/IniFiles.h"

namespace vorn {

namespace {

TIniFile settingsFile() { return TIniFile(programFolder() + "config.ini"); }

} // namespace

void TFormMn::readSettings()
{
    const TIniFile settings = settingsFile();
    CurrentLanguage = settings.ReadString("Language", "Language", "english");
    OpenDialog->SetInitialDir(settings.ReadString("Work", "LastDir", OpenDialog->InitialDir()));
}

// A failed write throws "Unable to write to <path>" and skips the writes after it.
void TFormMn::writeSettings()
{
    TIniFile settings = settingsFile();
    settings.WriteString("Language", "Language", CurrentLanguage);
    // The folder of the file last picked in the Open dialog during this run; "" when none was.
    settings.WriteString("Work", "LastDir", ExtractFileDir(OpenDialog->FileName()));
}

} // namespace vorn
