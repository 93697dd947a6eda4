// Test support for the class and entry windows: a started editor with a small document open, and the real controls
// driven with Qt events.
#pragma once

#include "tests/app/EditorFixture.h"

#include "app/Untreebuilder.h"
#include "engine/unRecord.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QTest>

#include <string>
#include <vector>

namespace vorn::test {

// The root holds an entry, a class P with one entry, a declared class D and a class Q with a subclass Inner.
inline constexpr std::string_view kEditDocument =
    "a = 1;\r\nclass P { p = 2; };\r\nclass D;\r\nclass Q : P { class Inner { deep = 3; }; };\r\n";

inline void click(TSpeedButton& button) { QTest::mouseClick(qt::widgetOf(button), Qt::LeftButton); }
inline void type(TEdit& edit, const char* keys) { QTest::keyClicks(qt::widgetOf(edit), QString::fromUtf8(keys)); }

class EditWindowTest : public EditorTest {
protected:
    // Starts the editor with the language texts of the two warnings, and opens kEditDocument.
    void openDocument()
    {
        writeFile("Lang/english.lng",
                  "[Errors]\r\nInputIsNotCorrect=Bad input\r\nNameIsNotCorrect=Name taken\r\n");
        startAndShow();
        mainWindow()->Builder->Open(writeFile("doc.cpp", kEditDocument));
    }
    unTreeBuilder& builder() { return *mainWindow()->Builder; }
    unClass* root() { return builder().Root.get(); }
    // The class of the document found by name (depth first).
    unClass* cls(const char* name) { return static_cast<unClass*>(FindRecord(root(), LowerName(name))); }
    static TTreeNode* nodeOf(const unClass* c) { return static_cast<TTreeNode*>(c->TreeNode); }
    void select(const unClass* c) { mainWindow()->Tree->SetSelected(nodeOf(c)); }

    // Names of a class's children in file order, each "name=value" for entries.
    static std::vector<std::string> children(const unClass* c)
    {
        std::vector<std::string> out;
        for (const unRecord* r = c->First(); r; r = r->Prev)
            out.push_back(r->Type == rtClass ? r->Name : r->Name + "=" + r->ValueText());
        return out;
    }
};

} // namespace vorn::test
