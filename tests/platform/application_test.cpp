// The application object: forms in order, the message loop, message boxes and the exception display through the
// dialog service, and input dropped while a busy command runs.
#include "platform/Exception.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StatusBar.h"
#include "platform/StdCtrls.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <stdexcept>
#include <string>
#include <vector>

namespace vorn {
namespace {

// TearDown destroys every form that was made through Application, so no test sees another test's
// forms. dialogs records every box and exception the application asks about, and the tests read it
// through dialogs.asked().
class ApplicationTest : public testing::Test {
protected:
    void TearDown() override { Application->DestroyForms(); }
    ScriptedDialogs dialogs;
};

// log is static because the handlers are set in the constructor, before the test could hand over
// its vector. The test must set the pointer before calling CreateForm.
struct LoggingForm : TForm {
    static std::vector<std::string>* log;
    LoggingForm()
    {
        OnCreate = [this](TObject*) { log->push_back("create " + Caption()); };
        OnDestroy = [this](TObject*) { log->push_back("destroy " + Caption()); };
    }
};
std::vector<std::string>* LoggingForm::log = nullptr;

// CreateForm fills in the pointer it is given, and the first form made becomes MainForm. The forms
// are destroyed newest first: second's OnDestroy is replaced by one that throws, so only "destroy
// first" is logged. The exception goes to the dialog service, and the first form is still
// destroyed after it.
TEST_F(ApplicationTest, FirstFormIsTheMainFormAndFormsAreDestroyedNewestFirst)
{
    std::vector<std::string> log;
    LoggingForm::log = &log;
    LoggingForm* first = nullptr;
    LoggingForm* second = nullptr;
    Application->CreateForm(first);
    first->SetCaption("first");
    Application->CreateForm(second);
    second->SetCaption("second");
    EXPECT_EQ(Application->MainForm(), first);
    // OnCreate ran before the caption was set.
    EXPECT_EQ(log, (std::vector<std::string>{"create ", "create "}));
    second->OnDestroy = [&](TObject*) { throw Exception("Unable to write to x"); };
    Application->DestroyForms();
    EXPECT_EQ(log, (std::vector<std::string>{"create ", "create ", "destroy first"}));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "Unable to write to x");
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, MessageBoxGoesThroughTheServiceAndReturnsTheButton)
{
    // Only the first box is scripted. The unscripted YesNoCancel box gets Cancel and the Ok box
    // gets Ok, and all three are recorded in the order they were asked.
    dialogs.answerBox(TMsgResult::Yes);
    EXPECT_EQ(Application->MessageBox("Load this?", "Quest", TMsgButtons::YesNo), TMsgResult::Yes);
    // Unscripted boxes take the safe answer.
    EXPECT_EQ(Application->MessageBox("Close?", "Quest", TMsgButtons::YesNoCancel), TMsgResult::Cancel);
    EXPECT_EQ(Application->MessageBox("Bad", "Warning", TMsgButtons::Ok), TMsgResult::Ok);
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[0].text, "Load this?");
    EXPECT_EQ(dialogs.asked()[0].caption, "Quest");
    EXPECT_EQ(dialogs.asked()[0].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.asked()[1].buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(dialogs.asked()[2].caption, "Warning");
}

// An exception escaping a menu handler is shown as an Exception entry, captioned with the
// application title. A platform Exception and a std::runtime_error show their messages, while a
// thrown int shows an empty text.
TEST_F(ApplicationTest, ExceptionsThatEscapeHandlersAreShownUnderTheTitle)
{
    Application->SetTitle("Vorn");
    TMenuItem item(nullptr);
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* message;
    };
    const Case cases[] = {
        {"platform", [] { throw Exception("Cannot create file /x/tree.txt"); }, "Cannot create file /x/tree.txt"},
        {"standard", [] { throw std::runtime_error("bad thing"); }, "bad thing"},
        {"unknown", [] { throw 42; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearAsked();
        item.OnClick = [&](TObject*) { c.raise(); };
        item.Click();
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].kind, ScriptedDialogs::Asked::Kind::Exception);
        EXPECT_EQ(dialogs.asked()[0].text, c.message);
        EXPECT_EQ(dialogs.asked()[0].caption, "Vorn");
    }
}

// Both zero-delay timers fire only once Run's loop is going. The action's exception is shown once
// and the loop keeps running. Closing the main form then ends Run with Terminated set, and OnShow
// has run exactly once.
TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenItClosesWhileErrorsLeaveTheLoopRunning)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    int shown = 0;
    main->OnShow = [&](TObject*) { ++shown; };
    TMenuItem failing(nullptr);
    failing.OnClick = [](TObject*) { throw Exception("boom"); };
    // Queued like input: the failing command, then closing the main form.
    QTimer::singleShot(0, [&] { qt::actionOf(failing)->trigger(); });
    QTimer::singleShot(0, [&] { main->Close(); });
    Application->Run();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(main->Visible());
    EXPECT_TRUE(Application->Terminated());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "boom");
}

// Setting canClose to false keeps the form shown. A close query that throws also leaves the form
// open, and its error is shown in exactly one dialog.
TEST_F(ApplicationTest, CloseQueryCanKeepTheMainFormOpen)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->Show();
    int asked = 0;
    main->OnCloseQuery = [&](TObject* sender, bool& canClose) {
        EXPECT_EQ(sender, main);
        ++asked;
        canClose = false;
    };
    main->Close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(main->Visible());
    // A failing close query keeps it open too.
    main->OnCloseQuery = [](TObject*, bool&) { throw Exception("Unable to write to lang"); };
    main->Close();
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

// A form with an edit, a button and a status bar whose owner-drawn panel counts its paints.
struct HoldFixture : ApplicationTest {
    // The close query always refuses and logs "close query", so a delivered close request shows up
    // in log while the form stays open. processEvents lets the first show and paint finish before
    // any test posts input.
    void SetUp() override
    {
        Application->CreateForm(form);
        form->SetClientSize(300, 200);
        edit = std::make_unique<TEdit>(form);
        edit->SetBounds(10, 10, 100, 20);
        button = std::make_unique<TSpeedButton>(form);
        button->SetBounds(10, 40, 60, 20);
        stats = std::make_unique<TStatusBar>(form);
        stats->SetAlign(TAlign::Bottom);
        stats->SetHeight(18);
        stats->AddPanel()->SetStyle(TStatusPanelStyle::OwnerDraw);
        stats->OnDrawPanel = [this](TStatusBar*, TStatusPanel*, const TRect&) { ++paints; };
        edit->OnKeyPress = [this](TObject*, char& key) { log.push_back(std::string("key ") + key); };
        button->OnClick = [this](TObject*) { log.push_back("click"); };
        form->OnCloseQuery = [this](TObject*, bool& canClose) {
            log.push_back("close query");
            canClose = false;
        };
        form->Show();
        QApplication::processEvents();
    }
    // The controls are deleted while their form still exists, before ApplicationTest::TearDown
    // destroys the forms.
    void TearDown() override
    {
        edit.reset();
        button.reset();
        stats.reset();
        ApplicationTest::TearDown();
    }
    // The events are posted rather than sent, so nothing reaches a control until events are
    // processed. The events are a key "a" to the edit, a press and release at (5,5) on the button,
    // and a close request to the form's window.
    void postInput()
    {
        QWidget* e = qt::widgetOf(*edit);
        QCoreApplication::postEvent(e, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QWidget* b = qt::widgetOf(*button);
        const QPointF at(5, 5);
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton,
                                                       Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(qt::widgetOf(*form)->windowHandle(), new QCloseEvent());
    }

    TForm* form = nullptr;
    std::unique_ptr<TEdit> edit;
    std::unique_ptr<TSpeedButton> button;
    std::unique_ptr<TStatusBar> stats;
    std::vector<std::string> log;
    int paints = 0;
};

// Inside a command, ProcessMessages runs paints, resizes and timers but drops the key, the click
// and the close request. The wait cursor is on until the command returns. The dropped input never
// comes back, and input posted afterwards reaches the controls as usual.
TEST_F(HoldFixture, InputArrivingWhileACommandProcessesMessagesIsDropped)
{
    bool timerFired = false;
    TMenuItem command(nullptr);
    form->OnResize = [this](TObject*) { log.push_back("resize"); };
    command.OnClick = [&](TObject*) {
        postInput();
        QTimer::singleShot(0, [&] { timerFired = true; });
        QCoreApplication::postEvent(qt::widgetOf(*form), new QResizeEvent(QSize(300, 220), QSize(300, 200)));
        const int before = paints;
        stats->Repaint();
        qt::widgetOf(*stats)->update();
        Application->ProcessMessages();
        // Paints, resizes and timers ran; the key, the click and the close request did not.
        EXPECT_GT(paints, before);
        EXPECT_TRUE(timerFired);
        EXPECT_EQ(log, (std::vector<std::string>{"resize"}));
        EXPECT_EQ(edit->Text(), "");
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        log.push_back("command done");
    };
    command.Click();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QApplication::processEvents();
    // Nothing comes back once the command has returned.
    EXPECT_EQ(log, (std::vector<std::string>{"resize", "command done"}));
    EXPECT_EQ(edit->Text(), "");
    EXPECT_TRUE(form->Visible());

    // The controls work again for input that comes later.
    postInput();
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"resize", "command done", "key a", "click", "close query"}));
}

// The busy state lasts until the outermost command returns. The inner command's ProcessMessages
// drops the first input, and the wait cursor is still on after it returns. The input posted later
// by the outer command is dropped when the outer one ends, so only "outer done" is logged.
TEST_F(HoldFixture, NestedCommandsStayBusyUntilTheOutermostReturns)
{
    TMenuItem inner(nullptr);
    inner.OnClick = [&](TObject*) {
        postInput();
        Application->ProcessMessages();
    };
    TMenuItem outer(nullptr);
    outer.OnClick = [&](TObject*) {
        inner.Click();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "still busy after the inner command";
        // Input that comes after the inner command's last processing of messages.
        postInput();
        log.push_back("outer done");
    };
    outer.Click();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"outer done"}));
    EXPECT_EQ(edit->Text(), "");
}

// ShowBusy inside a command turns on the wait cursor. When that command ends, input still queued
// is dropped. Without ShowBusy, the command leaves the queue alone, and the key, click and close
// request arrive after it.
TEST_F(HoldFixture, ABusyCommandDropsInputStillWaitingWhenItEndsAndAQuickOneDropsNothing)
{
    struct Case {
        const char* name;
        bool busy;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"busy", true, {"done"}},
        {"quick", false, {"done", "key a", "click", "close query"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        edit->SetText("");
        TMenuItem command(nullptr);
        command.OnClick = [&](TObject*) {
            if (c.busy)
                Application->ShowBusy();
            EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, c.busy);
            postInput();
            log.push_back("done");
        };
        command.Click();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QApplication::processEvents();
        EXPECT_EQ(log, c.after);
    }
    // Outside a command there is nothing to be busy with.
    Application->ShowBusy();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// With no command running, ProcessMessages delivers queued input at once.
TEST_F(HoldFixture, OutsideACommandProcessMessagesDeliversInputAtOnce)
{
    postInput();
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"key a", "click", "close query"}));
}

// Run still shows the main form when Terminate came first, and then returns straight away.
TEST_F(ApplicationTest, TerminateBeforeRunEndsTheLoopAsSoonAsItStarts)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    bool shown = false;
    main->OnShow = [&](TObject*) { shown = true; };
    Application->Terminate();
    Application->Run();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, ExeNameIsTheRunningProgram)
{
    // ExeName is expected to be an absolute path that contains the test program's name.
    const std::string exe = Application->ExeName();
    EXPECT_EQ(exe.front(), '/');
    EXPECT_NE(exe.find("application_test"), std::string::npos);
}

} // namespace
} // namespace vorn
