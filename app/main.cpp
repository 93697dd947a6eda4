// The program entry: the application object, the six windows, the message loop.
#include "app/Program.h"
#include "platform/Forms.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A save past a file-size limit then fails like a full disk instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    vorn::TApplication application(argc, argv);
    try {
        application.Initialize();
        application.SetTitle("Vorn");
        vorn::createWindows(application);
        application.Run();
    } catch (...) {
        application.HandleException();
    }
    // The application object destroys the windows, so the main window writes config.ini on the way out.
    return 0;
}
