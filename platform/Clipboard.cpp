/*
 * Reads and writes the system clipboard's plain text through Qt, converting between std::string
 * and Qt strings.
 */
#include "platform/Clipboard.h"

#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vorn {

std::string TClipboard::AsText() const { return qt::fromQt(QGuiApplication::clipboard()->text()); }

void TClipboard::SetAsText(const std::string& text) { QGuiApplication::clipboard()->setText(qt::toQt(text)); }

TClipboard* Clipboard()
{
    // One instance, made on the first call.
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace vorn
