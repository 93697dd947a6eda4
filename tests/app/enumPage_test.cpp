// The enum page: the loaded table shown as rows, the rows collected for a save, and the typing filter.
#include "AppFixture.h"

#include "engine/unEnums.h"
#include "platform/PageControl.h"
#include "platform/ValueListEditor.h"
#include "platform/qt/TestAccess.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QTableWidget>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

// Fixture over the editor form: rows() reads what the value list editor shows, collected() reads
// what the builder would save from it, show() loads pairs through the builder, and type() sends
// keys to a cell's line edit so the key filter runs.
class EnumPage : public FormTest {
protected:
    TValueListEditor& editor() { return *form->ValueListEditor; }
    // Starts at row 1 and skips row 0: with 20000 pairs RowCount is 20001 and the last pair sits
    // in row 20000.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (int r = 1; r < editor().RowCount(); ++r)
            out.push_back(editor().Cells(0, r) + "=" + editor().Cells(1, r));
        return out;
    }
    std::vector<std::string> collected()
    {
        std::vector<std::string> out;
        // Walks the collected list from First() along Prev links; in every case below this gives
        // the rows' top-to-bottom order.
        for (const unEnum* e = builder().CollectEnums()->First(); e; e = e->Prev)
            out.push_back(e->Name + "=" + std::to_string(e->Value));
        return out;
    }
    void show(const std::vector<std::pair<std::string, std::int32_t>>& pairs)
    {
        // A fresh list each time, so pairs from an earlier case never carry over.
        builder().Enums = std::make_unique<unEnums>();
        for (const auto& [name, value] : pairs)
            builder().Enums->AddPair(name, value);
        // ShowEnums takes the list over: the cases check that builder().Enums is empty afterwards.
        builder().ShowEnums();
    }
    // Types text key by key into a cell as the user would; returns what the cell then holds.
    std::string type(int col, int row, const std::string& keys)
    {
        auto* table = static_cast<QTableWidget*>(qt::widgetOf(editor()));
        // Editor row numbers are one above table rows, so editor row 1 is table row 0.
        table->setCurrentCell(row - 1, col);
        auto* line = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
        EXPECT_NE(line, nullptr);
        // Without a line edit no keys can be sent; the test has already failed on the line above.
        if (!line)
            return "";
        // '\b' and '\r' stand for Backspace and Return; any other char is typed as itself.
        for (char key : keys) {
            if (key == '\b')
                QTest::keyClick(line, Qt::Key_Backspace);
            else if (key == '\r')
                QTest::keyClick(line, Qt::Key_Return);
            else
                QTest::keyClicks(line, QString(QChar(key)));
        }
        // Read through the editor, not the line edit, so the result is what the cell holds after
        // filtering.
        return editor().Cells(col, row);
    }
};

TEST_F(EnumPage, LoadedPairsBecomeUpperCaseRowsInFileOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> pairs;
        std::vector<std::string> rows;
        std::vector<std::string> collected;
    };
    // "a=b" shows as "A=B=5", but collecting splits at the first '=', so the value "B=5" converts
    // to 0. With no pairs one empty row remains, shown as "=".
    const Case cases[] = {
        {"order and case", {{"B", 2}, {"a", -1}}, {"B=2", "A=-1"}, {"B=2", "A=-1"}},
        // A nameless pair shows as a blank, which names nothing when collected.
        {"nameless pair", {{"", 0}, {"a", 1}}, {" =0", "A=1"}, {"A=1"}},
        {"equals sign in a name", {{"a=b", 5}}, {"A=B=5"}, {"A=0"}},
        {"names that differ in case", {{"x", 1}, {"X", 2}}, {"X=1", "X=2"}, {"X=1", "X=2"}},
        {"extremes", {{"lo", -2147483647 - 1}, {"hi", 2147483647}}, {"LO=-2147483648", "HI=2147483647"},
         {"LO=-2147483648", "HI=2147483647"}},
        {"no pairs", {}, {"="}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so each case starts from an empty table.
        editor().Clear();
        show(c.pairs);
        EXPECT_FALSE(builder().Enums);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(collected(), c.collected);
    }
}

// Blank or space-only names are skipped, whatever their value; a lone "=" is skipped too.
TEST_F(EnumPage, RowsWithoutANameAreNotCollected)
{
    for (const char* row : {"=5", " =1", "   =0x10", "KEEP=2", "=", "LAST=-1"})
        editor().Add(row);
    EXPECT_EQ(collected(), (std::vector<std::string>{"KEEP=2", "LAST=-1"}));
    editor().Clear();
    // After Clear the collected list is empty, not null.
    EXPECT_EQ(builder().CollectEnums()->GetCount(), 0u);
}

TEST_F(EnumPage, ALargeTableFillsWithProgressAndPaintsOnTheWay)
{
    recordReports();
    // The enum page is made active and shown, so the fill runs on a visible table.
    form->Pages->SetActivePage(form->TabSheet2.get());
    form->Show();
    int pumped = 0;
    QObject probe;
    // A posted call runs only when pending messages are processed.
    QMetaObject::invokeMethod(&probe, [&] { ++pumped; }, Qt::QueuedConnection);
    std::vector<std::pair<std::string, std::int32_t>> pairs;
    for (int i = 0; i < 20000; ++i)
        pairs.emplace_back("n" + std::to_string(i), i);
    show(pairs);
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(editor().RowCount(), 20001);
    EXPECT_EQ(editor().Cells(0, 20000), "N19999");
    // One step per pair, from 0 up.
    ASSERT_EQ(reports().progress.size(), 20000u);
    EXPECT_EQ(reports().progress.front(), 0);
    EXPECT_EQ(reports().progress.back(), 99);
    form->Hide();
}

// ShowEnums with no list loaded leaves the rows already there untouched.
TEST_F(EnumPage, WithoutAListTheRowsStay)
{
    editor().Add("KEEP=1");
    builder().ShowEnums();
    EXPECT_EQ(rows(), std::vector<std::string>{"KEEP=1"});
}

TEST_F(EnumPage, RowValuesConvertToIntegersOrZero)
{
    struct Case {
        const char* value;
        std::int32_t expected;
    };
    // Values are 32-bit: "0xFFFFFFFF" wraps to -1, while "0x100000000" and "2147483648" fall out
    // of range and give 0, as do trailing letters, a bare "-", a bare "0x" and the upper-case
    // "lower".
    const Case cases[] = {
        {"0x10", 16}, {"-", 0}, {"", 0}, {"0x", 0}, {"0xFFFFFFFF", -1}, {"0x100000000", 0}, {"2147483648", 0},
        {"-2147483648", -2147483647 - 1}, {"12abc", 0}, {"-5", -5}, {"lower", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        editor().Clear();
        editor().Add(std::string("name=") + c.value);
        EXPECT_EQ(collected(), std::vector<std::string>{"name=" + std::to_string(c.expected)});
    }
}

TEST_F(EnumPage, KeyFilterKeepsNamesToIdentifiersAndValuesToIntegers)
{
    struct Case {
        const char* name;
        int col;
        std::string keys;
        std::string result;
    };
    // Column 1 takes a leading minus, digits, and hex digits only after a lower-case "0x"; column
    // 0 takes letters, digits and '_', with digits and '-' refused first and '$' allowed only
    // first. Backspace always passes, Return is dropped.
    const Case cases[] = {
        {"minus then digit", 1, "-5", "-5"},
        {"point refused", 1, "1.5", "15"},
        {"hex digits", 1, "0xfG", "0xf"},
        {"upper-case X refused", 1, "0X1", "01"},
        {"blank and plus refused", 1, " +7", "7"},
        {"letter after digit refused", 1, "1a", "1"},
        {"backspace passes", 1, "12\b3", "13"},
        {"enter discarded", 1, "4\r", "4"},
        {"digit and minus first refused", 0, "1-_a1", "_a1"},
        {"dollar only first", 0, "$x$", "$x"},
        {"letters and digits", 0, "Ab9_", "Ab9_"},
        {"backspace in a name", 0, "ab\bc", "ac"},
        {"enter discarded in a name", 0, "n\r", "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor().Clear();
        EXPECT_EQ(type(c.col, 1, c.keys), c.result);
    }
}

TEST_F(EnumPage, EnumKeyPressTestsTheKeyAsAppendedToTheCell)
{
    editor().Add("NAME=12");
    auto* table = static_cast<QTableWidget*>(qt::widgetOf(editor()));
    // Table cell (0, 1) is editor row 1's value column, which holds "12".
    table->setCurrentCell(0, 1);
    // The caret position plays no part: "12" + "x" is refused, "12" + "3" taken.
    char key = 'x';
    builder().EnumKeyPress(&editor(), key);
    // A refused key is set to 0; a taken one, or Backspace (8), comes back unchanged.
    EXPECT_EQ(key, 0);
    key = '3';
    builder().EnumKeyPress(&editor(), key);
    EXPECT_EQ(key, '3');
    key = 8;
    builder().EnumKeyPress(&editor(), key);
    EXPECT_EQ(key, 8);
}
