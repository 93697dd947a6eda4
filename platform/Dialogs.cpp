/*
 * Routes every dialog through one global service that can be swapped, and falls back to the Qt
 * dialogs when none is installed. A file dialog copies its properties into a request. Only when
 * the dialog is confirmed does it take back the picked name and filter index.
 */
#include "platform/Dialogs.h"

#include "platform/qt/QtDialogs.h"

namespace vorn {

namespace {

DialogService* g_service = nullptr;

} // namespace

DialogService* setDialogService(DialogService* service)
{
    DialogService* previous = g_service;
    g_service = service;
    return previous;
}

DialogService& dialogService()
{
    return g_service ? *g_service : qt::qtDialogs();
}

TFileDialog::TFileDialog(TComponent* owner, bool save) : TComponent(owner), m_save(save) {}

bool TFileDialog::Execute()
{
    FileDialogRequest request;
    request.save = m_save;
    request.title = m_title;
    request.filter = m_filter;
    request.filterIndex = m_filterIndex;
    request.initialDir = m_initialDir;
    request.fileName = m_fileName;
    const std::optional<FileDialogAnswer> answer = dialogService().fileDialog(request);
    if (!answer)
        return false;
    m_fileName = answer->fileName;
    m_filterIndex = answer->filterIndex;
    return true;
}

} // namespace vorn
