// Input that arrives while a load processes pending messages is dropped, and the pointer shows the load is busy.
#include "AppFixture.h"
#include "PostedInput.h"

#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

using namespace vorn;
using namespace vorn::test;

using CommandInput = FormTest;

// The 400 classes give the load enough work that, by the probe's count, it processes pending
// messages once while it runs, with loading already true.
TEST_F(CommandInput, TreeClickPostedDuringALoadIsDropped)
{
    std::string text = "top = 1;\r\n";
    for (int i = 0; i < 400; ++i)
        text += "class C" + std::to_string(i) + " { v = " + std::to_string(i) + "; };\r\n";
    const std::string file = writeFile("many.cpp", text);

    form->Pages->SetActivePage(form->TabSheet1.get());
    form->Show();
    bool loading = false;
    int clicks = 0;
    int clicksDuringLoad = 0;
    const TNotifyEvent treeClick = form->Tree->OnClick;
    // Wraps the tree's own handler, captured by value before the swap: each click is counted,
    // counted again if it came while loading was true, and then passed on.
    form->Tree->OnClick = [&, treeClick](TObject* sender) {
        ++clicks;
        clicksDuringLoad += loading;
        treeClick(sender);
    };

    TMenuItem open(form.get());
    open.OnClick = [&](TObject*) {
        loading = true;
        builder().Open(file);
        loading = false;
    };
    InputProbe probe(loading);
    // Posted ahead of the click, so the probe sits before it in the queue.
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    auto* tree = static_cast<QAbstractScrollArea*>(qt::widgetOf(*form->Tree));
    postClick(tree->viewport(), QPoint(30, 5));

    // Open runs inside the menu click with loading set, so any input the load let through would
    // land in clicksDuringLoad.
    open.Click();
    EXPECT_EQ(probe.pumped, 1) << "the load processed pending messages";
    EXPECT_EQ(probe.busyWhenPumped, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Delivers whatever is still queued; the zero counts below show the click was discarded, not
    // just delayed.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicksDuringLoad, 0);
    EXPECT_EQ(form->CurrentClass, nullptr);

    // A click that comes after the load is handled.
    postClick(tree->viewport(), QPoint(30, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->CurrentClass, builder().Root.get());
}
