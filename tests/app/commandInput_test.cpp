// Input that arrives while a load processes pending messages waits until the load has returned.
#include "AppFixture.h"
#include "PostedInput.h"

#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QWidget>

using namespace vorn;
using namespace vorn::test;

using CommandInput = FormTest;

TEST_F(CommandInput, TreeClickPostedDuringALoadIsHandledAfterIt)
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
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    auto* tree = static_cast<QAbstractScrollArea*>(qt::widgetOf(*form->Tree));
    postClick(tree->viewport(), QPoint(30, 5));

    open.Click();
    EXPECT_EQ(probe.pumped, 1) << "the load processed pending messages";
    EXPECT_EQ(clicks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicksDuringLoad, 0);
    // The click reached the new document: its root is shown in the grid.
    EXPECT_EQ(form->CurrentClass, builder().Root.get());
}
