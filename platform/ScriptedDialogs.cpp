/*
 * Implements the test dialog service. Every request is first appended to the asked log and then
 * answered from the front of its own queue of scripted answers, so answers are used up in the
 * order they were scripted. Message boxes and file dialogs draw on separate queues, and exceptions
 * are only recorded.
 */
#include "platform/ScriptedDialogs.h"

#include <utility>

namespace vorn {

// The service is installed in the initializer, so m_previous holds whatever setDialogService
// returns, and the destructor hands that value back.
ScriptedDialogs::ScriptedDialogs() : m_previous(setDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs() { setDialogService(m_previous); }

void ScriptedDialogs::answerBox(TMsgResult result) { m_boxAnswers.push_back(result); }

void ScriptedDialogs::answerFile(std::string fileName, int filterIndex)
{
    m_fileAnswers.push_back(FileDialogAnswer{std::move(fileName), filterIndex});
}

void ScriptedDialogs::cancelFile() { m_fileAnswers.push_back(std::nullopt); }

TMsgResult ScriptedDialogs::messageBox(const std::string& text, const std::string& caption, TMsgButtons buttons)
{
    m_asked.push_back({Asked::Kind::MessageBox, text, caption, buttons, {}});
    if (!m_boxAnswers.empty()) {
        const TMsgResult answer = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        return answer;
    }
    // With no scripted answer the reply depends only on the buttons: Ok for an Ok box, No for a
    // YesNo box, and Cancel for every other button set.
    switch (buttons) {
    case TMsgButtons::Ok: return TMsgResult::Ok;
    case TMsgButtons::YesNo: return TMsgResult::No;
    default: return TMsgResult::Cancel;
    }
}

std::optional<FileDialogAnswer> ScriptedDialogs::fileDialog(const FileDialogRequest& request)
{
    m_asked.push_back({request.save ? Asked::Kind::SaveDialog : Asked::Kind::OpenDialog, {}, {}, TMsgButtons::Ok, request});
    // An empty queue counts as a cancel. A nullopt queued by cancelFile gives the same result but
    // is used up.
    if (m_fileAnswers.empty())
        return std::nullopt;
    std::optional<FileDialogAnswer> answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::showException(const std::string& message, const std::string& caption)
{
    m_asked.push_back({Asked::Kind::Exception, message, caption, TMsgButtons::Ok, {}});
}

} // namespace vorn
