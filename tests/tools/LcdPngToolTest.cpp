// lcdpng's display description: JSON the tool cannot take is refused naming what it cannot take
// (a number past what a double holds, a key given twice), with status 1 and no image.

#include "ToolRun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(LcdPngTool, ADescriptionItCannotTakeIsRefusedNamingWhy) {
    QTemporaryDir folder;
    const QString json = folder.filePath("values.json");
    const QString png = folder.filePath("out.png");
    const struct {
        const char* text;
        const char* said; // the message after "lcdpng: <file>: "
    } cases[] = {
        {R"({"width": 1e400})", "the number 1e400 is out of range"},
        {R"({"width": 100, "height": 80, "width": 90})", "the key \"width\" is given twice"},
        {R"({"Orvisto": {"Depth": 3, "Depth": 4}})", "the key \"Orvisto.Depth\" is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        const tooltest::TRun run =
            tooltest::Run(QStringLiteral(FL_TOOL_LCDPNG), {"--json", json, png}, folder.path());
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err.toStdString(), "lcdpng: " + json.toStdString() + ": " + c.said + "\n");
        EXPECT_FALSE(QFile::exists(png));
    }
}

} // namespace
