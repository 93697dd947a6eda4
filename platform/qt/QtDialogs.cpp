/*
 * Qt's message boxes and file dialogs behind the dialog service, plus the helper that turns
 * "description|patterns" filter strings into Qt name filters. Each dialog runs modally over the
 * active window while a HoldSuspender lives for the whole run, and qtDialogs hands out a single
 * function-static instance.
 */
#include "platform/qt/QtDialogs.h"

#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vorn::qt {

namespace {

class QtDialogService : public DialogService {
public:
    TMsgResult messageBox(const std::string& text, const std::string& caption, TMsgButtons buttons) override
    {
        HoldSuspender suspender;
        QMessageBox box(QMessageBox::NoIcon, toQt(caption), toQt(text), QMessageBox::NoButton, QApplication::activeWindow());
        // Plain text, so a caption or message containing "<" or "&" shows as written and is not
        // read as rich text.
        box.setTextFormat(Qt::PlainText);
        switch (buttons) {
        case TMsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case TMsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Escape answers No here, and Cancel in the three-button box.
            box.setEscapeButton(QMessageBox::No);
            break;
        case TMsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok: return TMsgResult::Ok;
        case QMessageBox::Yes: return TMsgResult::Yes;
        case QMessageBox::No: return TMsgResult::No;
        // Any other result maps to Ok for an Ok-only box and to Cancel otherwise.
        default: return buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
        }
    }

    std::optional<FileDialogAnswer> fileDialog(const FileDialogRequest& request) override
    {
        HoldSuspender suspender;
        QFileDialog dialog(QApplication::activeWindow(), toQt(request.title));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile lets both open and save accept a name that does not exist yet; checking for the
        // file is left to the caller.
        dialog.setFileMode(QFileDialog::AnyFile);
        // No overwrite question is asked here; the caller decides what to do with an existing
        // file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // Patterns such as "*.ArmASave" match names in any case, as the program's users expect.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        const QStringList filters = nameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1. An index out of range falls back to the first filter: 0,
            // or 3 with two filters, selects the first.
            dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
        }
        if (!request.initialDir.empty())
            dialog.setDirectory(toQt(request.initialDir));
        if (!request.fileName.empty())
            dialog.selectFile(toQt(request.fileName));
        // A cancelled dialog, or one with nothing selected, gives no answer.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        FileDialogAnswer answer;
        answer.fileName = fromQt(dialog.selectedFiles().first());
        // indexOf gives -1 for a filter not in the list, which becomes 0, so the requested index
        // is kept. Choosing the second filter gives 1 + 1 = 2.
        answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (answer.filterIndex < 1)
            answer.filterIndex = request.filterIndex;
        return answer;
    }

    void showException(const std::string& message, const std::string& caption) override
    {
        HoldSuspender suspender;
        QMessageBox box(QMessageBox::Critical, toQt(caption), toQt(message), QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

} // namespace

DialogService& qtDialogs()
{
    // One instance for the program, built on the first call.
    static QtDialogService service;
    return service;
}

QStringList nameFilters(const std::string& filter)
{
    const QStringList parts = toQt(filter).split(QLatin1Char('|'));
    QStringList out;
    // Parts pair up as description, then patterns; an odd last part has no patterns and is
    // dropped. "Text|*.txt;*.log|All|*" gives "Text (*.txt *.log)" and "All (*)". An empty filter
    // splits into one part and gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

} // namespace vorn::qt
