// The value list editor: name=value rows, the title row, the cell being typed into, the key filter, rows added and
// deleted by the user with unique names.
#include "platform/Forms.h"
#include "platform/ScriptedDialogs.h"
#include "platform/ValueListEditor.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <string>

namespace vorn {
namespace {

class ValueListEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetClientSize(660, 300);
        editor.SetAlign(TAlign::Client);
        editor.SetColWidths(0, 150);
        editor.SetColWidths(1, 496);
        form.Show();
        QApplication::processEvents();
    }
    QTableWidget* table() { return static_cast<QTableWidget*>(qt::widgetOf(editor)); }
    // The editor open on the selected cell.
    QLineEdit* cellEditor()
    {
        QApplication::processEvents();
        // Closed editors linger until deleted later; the open one is the visible one.
        for (QLineEdit* line : table()->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }
    void select(int col, int row)
    {
        table()->setFocus();
        table()->setCurrentCell(row - 1, col);
    }
    // Collects the rows as the enum page does.
    std::string rows()
    {
        std::string out;
        for (int r = 1; r < editor.RowCount(); ++r)
            out += editor.Cells(0, r) + "=" + editor.Cells(1, r) + ";";
        return out;
    }

    ScriptedDialogs dialogs;
    TForm form;
    TValueListEditor editor{&form};
};

TEST_F(ValueListEditorTest, RowsComeFromNameValueTextsAndAnEmptyEditorShowsOneEmptyRow)
{
    EXPECT_EQ(editor.RowCount(), 2);
    EXPECT_EQ(rows(), "=;");
    editor.Add("B=2");
    editor.Add("A=-1");
    editor.Add("A=B=5");
    editor.Add(" =0");
    editor.Add("NOVALUE");
    EXPECT_EQ(editor.RowCount(), 6);
    EXPECT_EQ(rows(), "B=2;A=-1;A=B=5; =0;NOVALUE=;");
    editor.Clear();
    EXPECT_EQ(editor.RowCount(), 2);
    EXPECT_EQ(rows(), "=;");
    editor.Add("X=16");
    EXPECT_EQ(rows(), "X=16;");
}

TEST_F(ValueListEditorTest, RowsAddedInAnUpdateStandInOrderAndCanBeReadAtAnyTime)
{
    editor.BeginUpdate();
    std::string expected;
    for (int i = 0; i < 10000; ++i) {
        editor.Add("N" + std::to_string(i) + "=" + std::to_string(i));
        expected += "N" + std::to_string(i) + "=" + std::to_string(i) + ";";
        if (i == 2) {
            // Read in the middle of the update: what was added so far, the empty row taken by the first.
            EXPECT_EQ(rows(), "N0=0;N1=1;N2=2;");
        }
    }
    editor.EndUpdate();
    EXPECT_EQ(editor.RowCount(), 10001);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(table()->rowCount(), 10000);

    // Rows still waiting when the editor is cleared are gone with the rest.
    editor.BeginUpdate();
    editor.Add("GONE=1");
    editor.Clear();
    editor.EndUpdate();
    EXPECT_EQ(rows(), "=;");
    EXPECT_EQ(table()->rowCount(), 1);
}

TEST_F(ValueListEditorTest, TitleRowHoldsTheCaptions)
{
    editor.SetTitleCaptions("Keys", "Value");
    EXPECT_EQ(editor.Cells(0, 0), "Keys");
    EXPECT_EQ(editor.Cells(1, 0), "Value");
}

TEST_F(ValueListEditorTest, KeyPressSeesTheSelectedCellAndItsTextAsTypedAndCanSwallowKeys)
{
    editor.Add("x=");
    std::vector<std::string> seen;
    // Digits only in values, letters only in names; everything else is swallowed.
    editor.OnKeyPress = [&](TObject* sender, char& key) {
        EXPECT_EQ(sender, &editor);
        seen.push_back(std::to_string(editor.Col()) + ":" + std::to_string(editor.Row()) + ":" +
                       editor.Cells(editor.Col(), editor.Row()) + "+" + key);
        if (key == '\b')
            return;
        const bool digit = key >= '0' && key <= '9';
        const bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
        if (editor.Col() == 1 ? !digit : !letter)
            key = 0;
    };
    select(1, 1);
    QLineEdit* line = cellEditor();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "1a2");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(editor.Cells(1, 1), "12");
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1:+1", "1:1:1+a", "1:1:1+2", "1:1:12+\r"}));
    EXPECT_EQ(line, cellEditor()); // Enter was swallowed: still editing

    // Ctrl+V types character 22, which is swallowed too, so nothing is pasted.
    line->setText("");
    QApplication::clipboard()->setText(QStringLiteral("999"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.Cells(1, 1), "");
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(seen.back(), "1:1:+\b");
}

TEST_F(ValueListEditorTest, UserAddsAndDeletesRowsAndNamesStayUnique)
{
    editor.Add("A=1");
    editor.Add("B=2");
    select(0, 2);
    QLineEdit* line = cellEditor();
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Insert);
    EXPECT_EQ(editor.RowCount(), 4);
    EXPECT_EQ(editor.Row(), 3);
    line = cellEditor();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "a");
    QTest::keyClick(line, Qt::Key_Tab); // commits; "a" is "A" without regard to case
    EXPECT_EQ(rows(), "A=1;B=2;=;");
    select(0, 3);
    QTest::keyClicks(cellEditor(), "C");
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(rows(), "A=1;B=2;C=;");

    select(0, 1);
    QTest::keyClick(cellEditor(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(), "B=2;C=;");
    select(0, 2);
    QTest::keyClick(cellEditor(), Qt::Key_Down); // the last row has a name: a new row below it
    EXPECT_EQ(editor.RowCount(), 4);
    EXPECT_EQ(editor.Row(), 3);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(cellEditor(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(editor.RowCount(), 2);
    EXPECT_EQ(rows(), "=;");
    editor.Add("Z=26");
    EXPECT_EQ(rows(), "Z=26;");
}

} // namespace
} // namespace vorn
