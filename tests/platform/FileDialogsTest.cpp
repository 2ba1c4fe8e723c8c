#include "platform/dialogs/FileDialogs.h"

#include <gtest/gtest.h>

TEST(FileDialogs, FiltersBecomeQtFilters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fathomlog Logbook|*.flb|All files (*.*)|*.*", "Fathomlog Logbook (*.flb);;All files (*)"},
        {"Pictures|*.jpg;*.bmp", "Pictures (*.jpg *.bmp)"},
        {"", ""},
        {"Dangling|", "Dangling ()"},
        {"Odd", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::qtFileFilter(in), QString(out)) << in;
}

TEST(FileDialogs, ScriptedAnswersInOrderThenCancels) {
    platform::ScriptedFileDialogs scripted;
    platform::FileDialogs& fileDialogs = scripted;
    scripted.queuePath("/tmp/a.flb");
    scripted.queue(QStringList{"/tmp/b", "/tmp/c"});
    platform::FileDialogOptions o;
    o.title = "Select Directory for logbooks";
    EXPECT_EQ(fileDialogs.saveFile(o), QString("/tmp/a.flb"));
    EXPECT_EQ(fileDialogs.openFiles(o), (QStringList{"/tmp/b", "/tmp/c"}));
    EXPECT_FALSE(fileDialogs.openFile(o));
    ASSERT_EQ(scripted.requests().size(), 3u);
    EXPECT_EQ(scripted.requests()[0].kind, "save");
    EXPECT_EQ(scripted.requests()[0].options.title, o.title);
}
