// The simulated computer is only what a real one of its model can be: it announces its model's
// own name with a serial number of its own, refuses options its model cannot have, and keeps its
// dive memory within what one memory read carries.

#include "SimFixture.h"

#include "dcsim/DcMemory.h"
#include "link/DynaIrDA.h"

#include <QTemporaryDir>

#include <fstream>
#include <map>

namespace {

// Joins the arguments with single spaces for trace messages, with no leading blank, so {"--model",
// "16"} becomes "--model 16".
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args)
        out += (out.empty() ? "" : " ") + a;
    return out;
}

using DcsimModels = SimFixture;

// Every case starts with "--model", so c.args[1] is the model number and is the key the serials
// are grouped by.
TEST_F(DcsimModels, EachModelAnnouncesItsOwnNameAndSerial) {
    struct Case {
        std::vector<std::string> args;
        const char* name; // as discovery shows it
    } cases[] = {
        {{"--model", "16"}, "Corvane Kesto Mek"},
        {{"--model", "17"}, "Corvane Zenthra Holt"},
        {{"--model", "17", "--variant", "0"}, "Corvane Zenthra Pryn"},
        {{"--model", "18"}, "Corvane Orvisto"},
        {{"--model", "19"}, "Corvane Orvisto"},
        {{"--model", "20"}, "Corvane Kesto Dax"},
        {{"--model", "24"}, "Corvane Kesto Rul"},
        {{"--model", "28"}, "Corvane Kesto Q"},
        {{"--model", "24", "--name", "Corvane Kesto Rul 2"}, "Corvane Kesto Rul 2"},
    };
    // Maps each serial seen to the model that announced it, so a serial shared by two models can
    // be caught.
    std::map<std::uint32_t, std::string> modelOfSerial;
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        // Drops the previous case's simulator so each case gets a fresh one built from its own
        // arguments.
        sims.clear();
        Sim(c.args);
        ASSERT_TRUE(Open()) << link.StatusText();
        // Cuts the name at its first zero byte; if there is none, find gives npos and substr keeps
        // the whole name.
        EXPECT_EQ(link.DeviceName.substr(0, link.DeviceName.find('\0')), c.name);
        ASSERT_TRUE(link.ExecCommand(cmdGetSerialNumber, 4)) << link.StatusText();
        const std::uint32_t serial = LittleEndian(link.Answer, 0, 4);
        // emplace leaves an existing entry alone and returns it with fresh false, so a repeated
        // serial is checked against the model that first gave it.
        const auto [known, fresh] = modelOfSerial.emplace(serial, c.args[1]);
        EXPECT_TRUE(fresh || known->second == c.args[1])
            << "serial " << serial << " is model " << known->second << "'s too";
        link.CloseClient();
    }
    // Nine cases cover seven distinct models, so seven entries mean both model 17 cases share one
    // serial, both model 24 cases share one, and models 18 and 19 differ although their names
    // match.
    EXPECT_EQ(modelOfSerial.size(), 7u) << "one serial a model";
}

TEST(DcsimOptions, RefusesWhatTheModelCannotBe) {
    // Names of 22 and 23 characters bracket the longest name accepted: 22 is taken, 23 is refused.
    const std::string name22(22, 'C'), name23(23, 'C'), name40(40, 'C');
    struct Case {
        std::vector<std::string> args;
        const char* refused; // the option the message names; nullptr: taken
    } cases[] = {
        {{"--model", "16", "--variant", "1"}, "--variant"},
        {{"--variant", "1", "--model", "24"}, "--variant"},
        {{"--model", "17", "--variant", "7"}, "--variant"},
        {{"--variant", "3"}, "--variant"},
        {{"--model", "17", "--variant", "0"}, nullptr},
        {{"--variant", "1", "--model", "17"}, nullptr},
        {{"--name", name23}, "--name"},
        {{"--model", "18", "--name", name40}, "--name"},
        {{"--name", name22}, nullptr},
        {{"--model", "18", "--gas"}, "--gas"},
        {{"--gas", "--model", "24"}, "--gas"},
        {{"--model", "17", "--gas"}, nullptr},
        {{"--model", "20", "--device-id", "5"}, "--device-id"},
        {{"--model", "19", "--device-id", "5"}, nullptr},
        {{"--model", "24", "--caps", "1,2"}, "--caps"},
        {{"--model", "18", "--caps", "1,2,3,4"}, "--caps"},
        {{"--model", "18", "--caps", "1,2"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        dcsim::Options o;
        bool help = false;
        std::string error;
        // ParseOptions reports through its return value and fills error for a refused option.
        const bool taken = dcsim::ParseOptions(c.args, o, help, error);
        if (!c.refused) {
            EXPECT_TRUE(taken) << error;
            continue;
        }
        EXPECT_FALSE(taken);
        // rfind with position 0 only matches at the start, so the message must begin with the
        // refused option's name.
        EXPECT_EQ(error.rfind(c.refused, 0), 0u) << error;
        // The refusal must be a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Generated memory stops short of the longest answer the link reads, and a larger image file is
// refused: a download of what dcsim serves never fails on its size.
TEST(DcsimMemory, StaysWithinWhatTheLinkReads) {
    const std::size_t limit = std::size_t(TDynaIrDA::MaxAnswerLength);
    const dcsim::Bytes image = dcsim::GenerateImage(16, 2, 30, 750, 24000, 1);
    EXPECT_LE(image.size(), limit);
    // Besides staying under the limit, the generated image must use more than half of it.
    EXPECT_GT(image.size(), limit / 2) << "filled up to the limit";
    EXPECT_GT(dcsim::CountRecords(image), 0);

    QTemporaryDir dir;
    // A file of exactly the limit must load, and one byte more must be refused.
    for (const std::size_t size : {limit, limit + 1}) {
        SCOPED_TRACE(size);
        const std::string path = dir.filePath("image.bin").toStdString();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            dcsim::Bytes bytes(size, 0);
            // Writes the file size into the first four bytes, least significant byte first; the
            // rest stays zero.
            for (int i = 0; i < 4; ++i)
                bytes[std::size_t(i)] = std::uint8_t(size >> (8 * i));
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        }
        dcsim::Bytes loaded;
        std::string error;
        // LoadImage is expected to succeed exactly when the size is within the limit, and error
        // explains a refusal.
        EXPECT_EQ(dcsim::LoadImage(path, loaded, error), size <= limit) << error;
    }
}

} // namespace
