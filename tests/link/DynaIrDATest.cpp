/*
 * Tests the command catalogue, the link's request framing and the dcsim simulator, both in process
 * through SimFixture and as a spawned program. The Reads and Writes tables give each command's
 * request bytes as the simulator logs them, with its answer or value size. Find takes a catalogue
 * row by name, and With adds value bytes to a copy of its descriptor. Most tests open the link,
 * run ExecCommand under a Watchdog, then compare the simulator's request log with the link's
 * Request, Answer, TotalLength and StatusText. ChildProcess owns a spawned dcsim process and kills
 * and reaps it in its destructor, so a failed assertion cannot leave it behind.
 */
#include "SimFixture.h"

#include <QTemporaryDir>

#include "link/CommandTable.h"
#include "link/DynaUtils.h"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// posix_spawn is handed this so each spawned dcsim runs with the test's own environment, which is
// how FL_BIN_DIR and the like reach it.
extern char** environ;

namespace {

// Puts bytes in the simulator's request-log form (hex pairs separated by spaces, as in "C6 00 00
// 00 00"), so Request, values and expected bytes compare as readable text.
std::string Hex(const std::string& bytes) {
    return dcsim::Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Each int is narrowed to one char, so a zero byte such as the last one in {0xFF, 0x03, 'C', 0} is
// kept, where a string literal would stop at it.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

// Each row as the wire must see it: request bytes and the bytes the caller takes (reads) or the
// value bytes that follow (writes).
struct Row {
    // Must match TCommandInfo::Name exactly, because Find and the catalogue test look rows up by
    // this text.
    const char* name;
    // The request in log form with no value bytes; a test appends the value bytes to it before
    // comparing.
    const char* request;
    // For a read, the answer bytes; -1 means the answer announces its own length in its first four
    // bytes. For a write, the number of value bytes that follow the request.
    int size;
    // Hex pairs three characters apart ("01 00 00 00"), which the read test turns into bytes at
    // positions 0, 3, 6 and 9.
    const char* value = ""; // the bytes a caller appends (block numbers)
};

// The owner and emergency rows carry a four-byte block number, 0 and 1, as value bytes; all other
// reads send the request alone.
const Row Reads[] = {
    {"cmdGetModelCode", "10", 1},
    {"cmdGetHardwareVersion", "11", 1},
    {"cmdGetSoftwareVersion", "13", 1},
    {"cmdGetSerialNumber", "14", 4},
    {"cmdGetTotalDiveTime", "18", 4},
    {"cmdGetDiveCount", "19", 2},
    {"cmdGetGasBlock", "FF 3A", 16},
    {"cmdGetPPO2MaxUser", "FF 30", 2},
    {"cmdGetPPO2Max", "30", 2},
    {"cmdGetPPO2MaxT2", "43", 2},
    {"cmdGetPPO2MaxT3", "44", 2},
    {"cmdGetMixT1", "46", 1},
    {"cmdGetMixT2", "47", 1},
    {"cmdGetMixT3", "48", 1},
    {"cmdGetPairingT1", "49", 2},
    {"cmdGetPairingT2", "4A", 2},
    {"cmdGetPairingT3", "4B", 2},
    {"cmdGetSwitchesA", "31", 2},
    {"cmdGetMixResetInterval", "32", 1},
    {"cmdGetBatteryLevel", "34", 2},
    {"cmdGetDepthLimit", "37", 2},
    {"cmdGetBacklight", "38", 1},
    {"cmdGetSafetyStopTime", "45", 1},
    {"cmdGetAmbientPressure", "F1", 2},
    {"cmdGetWorkSensitivity", "3C", 2},
    {"cmdGetTankWarning", "3E", 2},
    {"cmdGetTankReserve", "3F", 2},
    {"cmdGetValue84", "84", 2},
    {"cmdGetSOSFlag", "F4", 1},
    {"cmdGetSOSFlags", "F8", 1},
    {"cmdGetDeviceClock", "1A", 4},
    {"cmdGetMemorySize", "C6 00 00 00 00 00 00 00 00", 4},
    {"cmdReadMemory", "C4 00 00 00 00 00 00 00 00", -1},
    {"cmdGetSwitchesAExt", "FF 34", 4},
    {"cmdGetDisplayContrast", "FF 70", 1},
    {"cmdGetDiveTimeLimit", "FF 33", 2},
    {"cmdGetAlarmTime", "FF 31", 2},
    {"cmdGetUTCOffset", "FF 32", 2},
    {"cmdGetMaxDiveTimeEver", "FF 11", 2},
    {"cmdGetMaxDepthEver", "FF 12", 2},
    {"cmdGetBatteryState", "FF F5", 1},
    {"cmdGetDeviceId", "FF 10", 4},
    {"cmdGetCapsA1", "FF 13", 4},
    {"cmdGetCapsA2", "FF 14", 4},
    {"cmdGetCapsB1", "FF 19", 4},
    {"cmdGetCapsB2", "FF 1A", 4},
    {"cmdGetAmbientPressureExt", "FF F2", 2},
    {"cmdGetMBLevel", "33", 1},
    {"cmdGetValueFF36", "FF 36", 2},
    {"cmdGetSwitchesB", "FF 3B", 4},
    {"cmdGetOwnerBlock", "FF C6", 32, "00 00 00 00"},
    {"cmdGetEmergencyBlock", "FF C7", 32, "01 00 00 00"},
    {"cmdGetMaxHeartRate", "FF 3E", 1},
    {"cmdGetBaseHeartRate", "FF 3F", 1},
    {"cmdGetDisplayType", "FF 40", 1},
    {"cmdGetAutoOffTime", "FF 3C", 2},
    {"cmdGetDeclination", "FF 3D", 1},
    {"cmdGetFullTankPressure", "FF 42", 2},
    {"cmdGetModelVariant", "FF 1C", 1},
    {"cmdGetLanguageList", "FF FA FF 03 FF", -1},
    {"cmdGetLanguage", "FF 37 03 00 00 00", 4},
};

// cmdResetDesaturation has size 0 and so sends only its two request bytes. The 33-byte owner and
// emergency writes take a block number byte followed by 32 data bytes.
const Row Writes[] = {
    {"cmdSetGasBlock", "FF 5A", 16},
    {"cmdSetPPO2MaxUser", "FF 50", 2},
    {"cmdSetPPO2Max", "50", 2},
    {"cmdSetPPO2MaxT2", "63", 2},
    {"cmdSetPPO2MaxT3", "64", 2},
    {"cmdSetMixT1", "66", 1},
    {"cmdSetMixT2", "67", 1},
    {"cmdSetMixT3", "68", 1},
    {"cmdSetPairingT1", "69", 2},
    {"cmdSetPairingT2", "6A", 2},
    {"cmdSetPairingT3", "6B", 2},
    {"cmdSetSwitchesA", "51", 2},
    {"cmdSetMixResetInterval", "52", 1},
    {"cmdSetDepthLimit", "57", 2},
    {"cmdSetBacklight", "58", 1},
    {"cmdSetWorkSensitivity", "5C", 2},
    {"cmdSetTankWarning", "5E", 2},
    {"cmdSetTankReserve", "5F", 2},
    {"cmdSetSafetyStopTime", "65", 1},
    {"cmdSetValue84", "A4", 2},
    {"cmdSetDeviceClock", "2A", 4},
    {"cmdSetSwitchesAExt", "FF 54", 4},
    {"cmdSetDisplayContrast", "FF 90", 1},
    {"cmdSetDiveTimeLimit", "FF 53", 2},
    {"cmdSetAlarmTime", "FF 51", 2},
    {"cmdSetUTCOffset", "FF 52", 2},
    {"cmdResetDesaturation", "FF E2", 0},
    {"cmdSetMBLevel", "53", 1},
    {"cmdSetValueFF36", "FF 56", 2},
    {"cmdSetSwitchesB", "FF 5B", 4},
    {"cmdSetOwnerBlock", "FF D6", 33},
    {"cmdSetEmergencyBlock", "FF D7", 33},
    {"cmdSetMaxHeartRate", "FF 5E", 1},
    {"cmdSetBaseHeartRate", "FF 5F", 1},
    {"cmdSetDisplayType", "FF 60", 1},
    {"cmdSetAutoOffTime", "FF 5C", 2},
    {"cmdSetDeclination", "FF 5D", 1},
    {"cmdSetFullTankPressure", "FF 62", 2},
    {"cmdSetLanguage", "FF 57", 3},
};

// Linear search by name. A missing name records a non-fatal failure and returns the first row
// instead, so the caller can go on while the test is already marked failed.
const TCommandInfo& Find(const std::string& name) {
    for (const TCommandInfo& info : CommandCatalogue())
        if (name == info.Name)
            return info;
    ADD_FAILURE() << "no row " << name;
    return CommandCatalogue().front();
}

// A copy of a row with value bytes appended to its data.
TCommandDescriptor With(const TCommandDescriptor& row, const std::string& value) {
    // The copy leaves the catalogue's descriptor untouched, so the value bytes of one exchange
    // never carry over into the next use of the same command.
    TCommandDescriptor copy = row;
    copy.Data += value;
    return copy;
}

// A dcsim process that is waited for at most `ms` and killed when a test leaves early, so no
// failure can leave it running (or a test waiting on it).
class ChildProcess {
public:
    // pid is 0 until posix_spawn fills it in.
    ChildProcess() = default;
    // Not copyable, because two owners of one pid would each kill and reap it.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A positive pid means the process has not been reaped yet: SIGKILL ends it, and the blocking
    // waitpid collects it so no zombie is left.
    ~ChildProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // The wait status, or -1 when it had to be killed.
    int WaitExit(int ms) {
        // Polls waitpid without blocking every 5 ms until the deadline. On exit it clears pid, so
        // the destructor leaves the process alone. On timeout it returns -1 and leaves pid set,
        // and the destructor then kills it.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (pid > 0) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return status;
            }
            if (std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    pid_t pid = 0;
};

} // namespace

using Framing = SimFixture;

// The map keeps one entry per name, so a second row with the same name fails the emplace. Every
// row must be a plain command: kind 1 or 4, no address or length, no encoded data and no parameter
// texts.
TEST(CommandTable, HasExactlyTheRowsOfTheProtocol) {
    std::map<std::string, const TCommandInfo*> byName;
    for (const TCommandInfo& info : CommandCatalogue()) {
        EXPECT_TRUE(byName.emplace(info.Name, &info).second) << "twice: " << info.Name;
        EXPECT_TRUE(info.Descriptor->Kind == 1 || info.Descriptor->Kind == 4) << info.Name;
        EXPECT_EQ(info.Descriptor->Address, 0u);
        EXPECT_EQ(info.Descriptor->Length, 0u);
        EXPECT_FALSE(info.Descriptor->Encoded);
        EXPECT_TRUE(info.Descriptor->Text1.empty() && info.Descriptor->Text2.empty());
    }
    // With no duplicates and every table name found below, equal counts mean the catalogue and the
    // two tables hold exactly the same names.
    EXPECT_EQ(byName.size(), std::size(Reads) + std::size(Writes));
    for (const Row& r : Reads) {
        // ASSERT first, because byName[r.name] on a missing name would insert a null pointer and
        // then dereference it.
        ASSERT_TRUE(byName.count(r.name)) << r.name;
        EXPECT_FALSE(byName[r.name]->Write) << r.name;
        EXPECT_EQ(byName[r.name]->Size, r.size) << r.name;
        // Answer mode 2 goes with self-announced lengths (size -1) and mode 1 with fixed sizes;
        // writes below must all use mode 0 and kind 4.
        EXPECT_EQ(byName[r.name]->Descriptor->AnswerMode, r.size < 0 ? 2 : 1) << r.name;
    }
    for (const Row& r : Writes) {
        ASSERT_TRUE(byName.count(r.name)) << r.name;
        EXPECT_TRUE(byName[r.name]->Write) << r.name;
        EXPECT_EQ(byName[r.name]->Size, r.size) << r.name;
        EXPECT_EQ(byName[r.name]->Descriptor->AnswerMode, 0) << r.name;
        EXPECT_EQ(byName[r.name]->Descriptor->Kind, 4) << r.name;
    }
}

TEST_F(Framing, EveryReadSendsItsBytesAndGetsItsAnswer) {
    // Model 17 with --gas, so the gas, pairing and extended commands are answered rather than left
    // unanswered.
    dcsim::Simulator& sim = Sim({"--model", "17", "--gas"});
    ASSERT_TRUE(Open());
    for (const Row& r : Reads) {
        const TCommandInfo& info = Find(r.name);
        std::size_t before = sim.Requests().size();
        std::string value;
        // Reads two hex digits every three characters; i + 1 < length keeps the last pair whole.
        // For example "01 00 00 00" gives the bytes 1, 0, 0, 0.
        for (std::size_t i = 0; i + 1 < std::strlen(r.value); i += 3)
            value += static_cast<char>(std::stoi(std::string(r.value + i, 2), nullptr, 16));
        const std::string expected = *r.value ? r.request + std::string(" ") + r.value : r.request;
        Watchdog dog(link);
        ASSERT_TRUE(link.ExecCommand(With(*info.Descriptor, value), r.size))
            << r.name << link.StatusText();
        auto log = sim.Requests();
        // Each ExecCommand must add exactly one request to the simulator's log, with no retry and
        // no extra request.
        ASSERT_EQ(log.size(), before + 1) << r.name;
        EXPECT_EQ(log.back(), expected) << r.name;
        EXPECT_EQ(Hex(link.Request), expected) << r.name;
        // A fixed-size read leaves TotalLength at 0. A self-announced one sets TotalLength to the
        // answer size, and the answer's first four bytes, little-endian, count the whole answer
        // including themselves.
        if (r.size >= 0) {
            EXPECT_EQ(link.Answer.size(), static_cast<std::size_t>(r.size)) << r.name;
            EXPECT_EQ(link.TotalLength, 0);
        } else {
            EXPECT_EQ(static_cast<std::int32_t>(link.Answer.size()), link.TotalLength) << r.name;
            EXPECT_EQ(LittleEndian(link.Answer, 0, 4), link.Answer.size());
        }
    }
    // The language list is a four-byte length followed by three 32-byte entries, 100 bytes in all.
    // The second entry starts at 4 + 32, and its name sits 12 bytes into the entry.
    ASSERT_TRUE(link.ExecCommand(cmdGetLanguageList, -1));
    EXPECT_EQ(link.Answer.size(), 4u + 3 * 32);
    EXPECT_EQ(link.Answer.substr(4 + 32 + 12, 7), "Deutsch");
}

TEST_F(Framing, EveryWriteSendsItsValueAndWaitsForNoAnswer) {
    dcsim::Simulator& sim = Sim({"--model", "17", "--gas"});
    ASSERT_TRUE(Open());
    std::size_t sent = 0;
    for (const Row& r : Writes) {
        std::string value;
        // Value bytes are 'A', 'B', ... by position, so a two-byte write sends "AB". A 33-byte
        // block write puts its block number 3 first, so its data runs 'B' (0x42) to 'a' (0x61).
        for (int i = 0; i < r.size; ++i)
            value += static_cast<char>(i == 0 && r.size == 33 ? 3 : 0x41 + i);
        Watchdog dog(link);
        ASSERT_TRUE(link.ExecCommand(With(*Find(r.name).Descriptor, value))) << r.name;
        EXPECT_TRUE(link.Answer.empty()) << r.name;
        std::string expected = r.request;
        if (!value.empty())
            expected += " " + Hex(value);
        // A write gets no answer to wait on, so the log is fetched through RequestsWhenLogged with
        // the count it must reach, here one entry per write so far.
        auto log = RequestsWhenLogged(sim, ++sent);
        ASSERT_EQ(log.size(), sent) << r.name;
        EXPECT_EQ(log.back(), expected) << r.name;
    }
    // The computer keeps what was written.
    struct Back {
        const TCommandDescriptor& read;
        std::string answer;
    } backs[] = {
        {cmdGetBacklight, "A"},
        {cmdGetDeviceClock, "ABCD"},
        {cmdGetSwitchesAExt, "ABCD"},
        {cmdGetSwitchesA, "AB"}, // the last 16-bit write
        // the gas block shares its fields with the later single writes (ppO2 "AB", mixes "A")
        {cmdGetGasBlock, "ABABABABIJKLAAAP"},
        {cmdGetLanguage, Bytes({0xFF, 0x03, 'C', 0})},
    };
    for (const Back& b : backs) {
        // The expected answer's length is the read size, so each read-back asks for exactly as
        // many bytes as the check compares.
        ASSERT_TRUE(link.ExecCommand(b.read, static_cast<int>(b.answer.size())));
        // The clock runs on by a count every half second.
        if (&b.read == &cmdGetDeviceClock)
            EXPECT_LE(LittleEndian(link.Answer, 0, 4) - LittleEndian(b.answer, 0, 4), 4u);
        else
            EXPECT_EQ(link.Answer, b.answer) << Hex(b.read.Data);
    }
    // Block number 3 as four little-endian bytes gives the request FF C6 03 00 00 00. The answer's
    // first 31 bytes are the data written after block number 3 in the 33-byte write.
    ASSERT_TRUE(link.ExecCommand(With(cmdGetOwnerBlock, LittleEndianBytes(3, 4)), 32));
    EXPECT_EQ(link.Request, Bytes({0xFF, 0xC6, 3, 0, 0, 0}));
    EXPECT_EQ(link.Answer.substr(0, 31), "BCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`");
    // cmdResetDesaturation carries no value; its only trace is this counter in the state dump.
    EXPECT_NE(sim.StateDump().find("desaturation-resets=1"), std::string::npos);
}

// A pipe put in the place of the log or the dump while the simulator runs is neither waited on
// nor replaced: each failure is told once on stderr, and the device answers on.
TEST_F(Framing, ALogOrDumpTurnedIntoAPipeIsToldNotWaitedOnNorReplaced) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("requests.log").toStdString();
    const std::string dump = dir.filePath("state.dump").toStdString();
    Sim({"--model", "17", "--log", log, "--dump", dump});
    ASSERT_TRUE(Open());
    Watchdog dog(link);
    ASSERT_TRUE(link.ExecCommand(cmdGetBacklight, 1));
    // Both files are swapped for FIFOs only after one exchange has already been logged and dumped.
    for (const std::string& path : {log, dump}) {
        ASSERT_EQ(::unlink(path.c_str()), 0) << path;
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    }
    testing::internal::CaptureStderr();
    // The second answer comes after the first request's dump was written.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(link.ExecCommand(cmdGetBacklight, 1)) << link.StatusText();
    const std::string err = testing::internal::GetCapturedStderr();
    for (const std::string& told :
         {"dcsim: --log " + log + ": cannot write (a pipe, not a regular file)",
          "dcsim: --dump " + dump + ": cannot write (a pipe, not a regular file)"}) {
        EXPECT_NE(err.find(told), std::string::npos) << err;
        // The first and last matches are at the same place only when the line appears exactly
        // once.
        EXPECT_EQ(err.find(told), err.rfind(told)) << "told more than once: " << err;
    }
    // Both paths are still FIFOs, so the simulator did not delete them or write regular files in
    // their place.
    for (const std::string& path : {log, dump}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << path;
    }
}

TEST_F(Framing, LargeMemoryImageArrivesWhole) {
    // 2500 dives of 1200 samples make an image over 3 MB, so the answer must arrive across many
    // receives.
    dcsim::Simulator& sim = Sim({"--model", "18", "--dives", "2500", "--samples", "1200"});
    const dcsim::Bytes& image = sim.Memory();
    ASSERT_GT(image.size(), 3000000u);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetMemorySize, 4));
    EXPECT_EQ(LittleEndian(link.Answer, 0, 4), image.size());
    ASSERT_TRUE(link.ExecCommand(cmdReadMemory)) << link.StatusText();
    EXPECT_EQ(link.TotalLength, static_cast<std::int32_t>(image.size()));
    EXPECT_EQ(link.BytesReceived, static_cast<std::int32_t>(image.size()));
    ASSERT_EQ(link.Answer.size(), image.size());
    EXPECT_EQ(std::memcmp(link.Answer.data(), image.data(), image.size()), 0);

    // Only the dives after a given time counter; the size request says as much.
    std::uint32_t counter = LittleEndian(link.Answer, 4 + 8, 4) + 14400 * 2497;
    // The eight-byte parameter is the counter followed by a second four-byte word. The read must
    // send it unchanged, as the log check at the end shows.
    std::string data = LittleEndianBytes(counter, 4) + LittleEndianBytes(0x1234, 4);
    TCommandDescriptor size = cmdGetMemorySize, read = cmdReadMemory;
    size.Data = read.Data = data;
    ASSERT_TRUE(link.ExecCommand(size, 4));
    // The last two records, each with its own length.
    std::vector<std::uint32_t> lengths;
    // Records start after the four-byte header, and each one's length is the little-endian word at
    // its offset 4; the walk steps from one record to the next by that length.
    for (std::size_t at = 4; at < image.size(); at += lengths.back())
        lengths.push_back(std::uint32_t(image[at + 4]) | std::uint32_t(image[at + 5]) << 8 |
                          std::uint32_t(image[at + 6]) << 16 | std::uint32_t(image[at + 7]) << 24);
    ASSERT_EQ(lengths.size(), 2500u);
    // The size answer counts the four-byte header as well as the two records.
    const std::uint32_t twoDives = 4 + lengths[2498] + lengths[2499];
    EXPECT_EQ(LittleEndian(link.Answer, 0, 4), twoDives);
    ASSERT_TRUE(link.ExecCommand(read));
    EXPECT_EQ(link.Answer.size(), twoDives);
    EXPECT_EQ(sim.Requests().back(), "C4 " + Hex(data));
}

TEST_F(Framing, ModelWithoutACommandLeavesItUnanswered) {
    dcsim::Simulator& sim = Sim({"--model", "16"});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
    EXPECT_EQ(link.Answer, "\x10");
    // The predicate ties the watchdog to the second request the simulator handles, the device-id
    // request that model 16 leaves unanswered.
    Watchdog dog(link, Handled(sim, 2)); // the request that gets no answer
    EXPECT_FALSE(link.ExecCommand(cmdGetDeviceId, 4));
    EXPECT_TRUE(dog.Fired());
    EXPECT_NE(sim.StateDump().find("model=16"), std::string::npos);
}

TEST(RequestEncoding, KindsAddressLengthAndParameterTexts) {
    // Without a connection the request is built but not sent. Each case below therefore checks
    // only Request, and at the end checks that LinkOK is false and nothing was counted as sent.
    TDynaIrDA link; // no connection: the request is built, nothing is sent
    TCommandDescriptor d;
    d.Command = 0x20;
    d.Address = 0x01020304;
    d.Length = 7;
    d.Data = "b1,w$0203";
    d.Kind = 3;
    link.ExecCommand(d);
    // Kind 3: command byte, then address and length as four little-endian bytes each; the data
    // text is not sent.
    EXPECT_EQ(link.Request, Bytes({0x20, 4, 3, 2, 1, 7, 0, 0, 0}));
    d.Kind = 2;
    link.ExecCommand(d);
    // Kind 2 adds the data text as it stands after the address and length.
    EXPECT_EQ(link.Request, Bytes({0x20, 4, 3, 2, 1, 7, 0, 0, 0}) + "b1,w$0203");
    d.Encoded = true;
    link.ExecCommand(d);
    // With Encoded set, "b1,w$0203" becomes byte 1 and word 0x0203 as 03 02, and the length field
    // becomes 3, the encoded size, in place of 7.
    EXPECT_EQ(link.Request, Bytes({0x20, 4, 3, 2, 1, 3, 0, 0, 0, 1, 3, 2}));
    d.Kind = 1;
    link.ExecCommand(d);
    // Kind 1 sends only the command byte, whatever address, length and data hold.
    EXPECT_EQ(link.Request, "\x20");
    EXPECT_FALSE(link.LinkOK);
    EXPECT_EQ(link.BytesSent, 0);

    // The cases show the encoding rules: b is one byte; w, i and a bare number are two; l is four.
    // $ starts hex. Quoted text goes raw, and the text between quoted parts, here ", ", is
    // dropped. "1.5" becomes a four-byte float. An unreadable value gives zero bytes of its width,
    // and an empty text gives nothing.
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"b1,w2,i-1,l$10", Bytes({1, 2, 0, 0xFF, 0xFF, 0x10, 0, 0, 0})},
        {"300", Bytes({0x2C, 0x01})},
        {"$0A0B0C", Bytes({0x0C, 0x0B, 0x0A})},
        {"'a,b', 'c'", "a,bc"},
        {"1.5", Bytes({0, 0, 0xC0, 0x3F})},
        {"bxyz,w", Bytes({0, 0, 0})},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(EncodeParamText(c.text)), Hex(c.bytes)) << c.text;
}

// Each fault switch ends the exchange with the status the link reports, without a hang.
TEST_F(Framing, FaultSwitches) {
    // The generated memory of the default computer (model 17, five dives).
    const std::size_t image = dcsim::GenerateImage(17, 2, 55, 5, 400, 1).size();
    const std::string imageBytes = std::to_string(image);
    struct Case {
        std::vector<std::string> args;
        const TCommandDescriptor* command;
        int size;
        bool stalls; // the device sends no more and keeps the connection: the watchdog ends it
        std::string status; // start of StatusText
        int answer;         // bytes kept in Answer; -1: not checked
    } cases[] = {
        {{"--short-answer=14"}, &cmdGetSerialNumber, 4, false, "Short answer: 3 of 4 bytes", 3},
        {{"--split-answer"}, &cmdGetSerialNumber, 4, false, "Short answer: 2 of 4 bytes", 2},
        {{"--stall=14"}, &cmdGetSerialNumber, 4, true, "Short answer: 0 of 4 bytes", 0},
        {{"--stall"},
         &cmdReadMemory,
         -1,
         true,
         "Short answer: 300 of " + imageBytes + " bytes",
         300},
        {{"--close-mid-image=1000"}, &cmdReadMemory, -1, false, "Short answer: 1000 of ", 1000},
        {{"--wrong-length=3"}, &cmdReadMemory, -1, false, "Answer length refused: 3", -1},
        {{"--wrong-length=16777217"},
         &cmdGetLanguageList,
         -1,
         false,
         "Answer length refused: 16777217",
         -1},
        {{"--wrong-length=4000000"},
         &cmdReadMemory,
         -1,
         true,
         "Short answer: " + imageBytes + " of 4000000",
         int(image)},
        {{"--vanish-after=0"}, &cmdGetModelCode, 1, false, "Short answer: 0 of 1 bytes", 0},
        {{"--wrong-length=4"}, &cmdGetLanguageList, -1, false, "Answer longer than announced", 4},
        {{"--wrong-length=50"}, &cmdGetLanguageList, -1, false, "Answer longer than announced", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // Each case needs a fresh simulator with only its own switch.
        sims.clear();
        dcsim::Simulator& sim = Sim(c.args);
        ASSERT_TRUE(Open());
        bool ok, fired;
        {
            // Only the stalling cases tie the watchdog to a handled request; the others pass a
            // predicate that is always false.
            Watchdog dog(
                link, c.stalls ? Handled(sim, 1) : [] { return false; });
            // A size of -1 uses the call without a size, the form the self-announced reads use.
            ok = c.size >= 0 ? link.ExecCommand(*c.command, c.size) : link.ExecCommand(*c.command);
            fired = dog.Fired();
        }
        EXPECT_EQ(fired, c.stalls);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(link.LinkOK);
        // The watchdog's own line may land after the exchange's.
        const std::string status = link.StatusText();
        EXPECT_TRUE(status.rfind(c.status, 0) == 0 || (fired && status == "Shutdown: 0")) << status;
        if (c.answer >= 0) {
            EXPECT_EQ(link.Answer.size(), static_cast<std::size_t>(c.answer));
        }
        // The link is closed before the next case opens it against the new simulator.
        link.CloseClient();
    }
    // What came within the announced length is kept as it came.
    EXPECT_EQ(LittleEndian(link.Answer, 0, 4), 50u);
    EXPECT_EQ(link.Answer.substr(4 + 12, 7), "English");
}

// The counter counts half seconds from 2000-01-01 00:00. One day and one second is 86401 s, which
// gives 172802. 2024-03-01 12:00 is 8826 days and 43200 s after the start, 762609600 s, which
// gives 1525219200. Impossible dates, times before 2000, a missing time or trailing text give -1;
// the seconds may be left out.
TEST(DcsimClock, DateAndTimeTexts) {
    struct Case {
        const char* text;
        long long counter;
    } cases[] = {
        {"2000-01-01 00:00", 0},
        {"2000-01-02 00:00:01", 172802},
        {"2024-03-01 12:00", 1525219200},
        {"2024-02-29 00:00", 1524960000},
        {"2023-02-29 00:00", -1},
        {"1999-12-31 23:59", -1},
        {"2024-13-01 00:00", -1},
        {"2024-01-01 24:00", -1},
        {"2024-01-01", -1},
        {"2024-01-01 00:00:00x", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dcsim::ClockCounterOf(c.text), c.counter) << c.text;
}

TEST_F(Framing, ClockIsSetAndDivesEndBeforeIt) {
    Sim({"--clock", "2024-03-01 12:00", "--model", "16", "--dives", "3"});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetDeviceClock, 4));
    const std::uint32_t clock = LittleEndian(link.Answer, 0, 4);
    EXPECT_GE(clock, 1525219200u);
    // The clock runs from the set value; 20 counts leave ten seconds for startup and the exchange.
    EXPECT_LT(clock, 1525219200u + 20);
    ASSERT_TRUE(link.ExecCommand(cmdReadMemory));
    // The third record follows the first two, each of its own length.
    const std::size_t second = 4 + LittleEndian(link.Answer, 4 + 4, 4);
    const std::size_t third = second + LittleEndian(link.Answer, second + 4, 4);
    const std::uint32_t last = LittleEndian(link.Answer, third + 8, 4);
    // The newest dive's counter (offset 8 of the third record) lies 172800 + 14400 counts, one day
    // and two hours, before the set clock.
    EXPECT_EQ(last, 1525219200u - 172800u - 14400u);
}

TEST_F(Framing, ClosedMidImageThenReconnects) {
    // Without a number, --close-mid-image closes after half of the image, which the size checks
    // below rely on.
    dcsim::Simulator& sim = Sim({"--close-mid-image", "--dives", "40"});
    ASSERT_TRUE(Open());
    EXPECT_FALSE(link.ExecCommand(cmdReadMemory));
    EXPECT_TRUE(link.RecvEnded);
    EXPECT_EQ(link.Answer.size(), sim.Memory().size() / 2);
    EXPECT_EQ(link.Answer,
              std::string(sim.Memory().begin(), sim.Memory().begin() + sim.Memory().size() / 2));
    link.CloseClient();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
    // Two connections show the second Open made a new connection rather than reusing the closed
    // one.
    EXPECT_EQ(sim.Connections(), 2);
}

TEST_F(Framing, IgnoredWritesChangeNothing) {
    dcsim::Simulator& sim = Sim({"--ignore-writes"});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(With(cmdSetBacklight, "\x09")));
    ASSERT_TRUE(link.ExecCommand(cmdGetBacklight, 1));
    // The backlight stays at its default 6, though both requests are logged as received.
    EXPECT_EQ(link.Answer, "\x06");
    EXPECT_EQ(sim.Requests(), (std::vector<std::string>{"58 09", "38"}));
}

TEST_F(Framing, VanishedComputerFailsTheNextExchangeAndIsGone) {
    Sim({"--vanish-after", "2"});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
    {
        Watchdog dog(link);
        EXPECT_FALSE(link.ExecCommand(cmdGetModelCode, 1));
        // The failure comes from the link itself, not from the watchdog.
        EXPECT_FALSE(dog.Fired());
    }
    const std::string status = link.StatusText();
    // Depending on when the computer goes: the send fails, the peer resets, or it just closed.
    EXPECT_TRUE(status.rfind("Send failed ", 0) == 0 || status == "Recv failed" ||
                status == "Short answer: 0 of 1 bytes")
        << status;
    link.CloseClient();
    // A 1 ms retry keeps the failing discovery short; DeviceCount "0" shows the vanished computer
    // is no longer listed.
    link.Timing.DiscoveryRetryMs = 1;
    EXPECT_FALSE(Open());
    EXPECT_EQ(link.DeviceCount, "0");
}

// The program as a separate process: found by discovery, logs requests and dumps its state.
TEST_F(Framing, DcsimProgramServesAsAProcess) {
    const char* bin = std::getenv("FL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::string program = std::string(bin) + "/dcsim";
    std::string log = dir + "/requests.log", dump = dir + "/state.txt";
    std::vector<std::string> args = {program, "--model", "24", "--software", "9", "--log",
                                     log,     "--dump",  dump, "--dives",    "3"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildProcess child;
    ASSERT_EQ(posix_spawn(&child.pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    // Discovery polls by the program's clock until the process has published itself (10 s).
    link.Timing.Clock = &TLinkClock::System();
    link.Timing.DiscoveryRetryMs = 50;
    // With the system clock, 200 tries 50 ms apart give the 10 s the comment above names.
    link.Tries = 200;
    ASSERT_TRUE(Open()) << link.StatusText();
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
    EXPECT_EQ(link.Answer, "\x18");
    ASSERT_TRUE(link.ExecCommand(cmdReadMemory));
    // Three dives with the older firmware's 124-byte blocks.
    const dcsim::Bytes image = dcsim::GenerateImage(24, 2, 9, 3, 400, 1);
    ASSERT_EQ(dcsim::CountRecords(image), 3);
    EXPECT_EQ(link.Answer.size(), image.size());
    link.CloseClient();

    ASSERT_EQ(::kill(child.pid, SIGTERM), 0);
    const int status = child.WaitExit(5000);
    // A status of -1 means the process did not exit within 5 s after SIGTERM; a clean shutdown
    // must exit with 0.
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Withdrawn by the program itself, not merely skipped as dead.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".dev") << e.path();
    std::ifstream logFile(log);
    std::string first, second;
    std::getline(logFile, first);
    std::getline(logFile, second);
    EXPECT_EQ(first, "10");
    EXPECT_EQ(second, "C4 00 00 00 00 00 00 00 00");
    std::ifstream dumpFile(dump);
    std::string text((std::istreambuf_iterator<char>(dumpFile)), {});
    EXPECT_NE(text.find("model=24\n"), std::string::npos);
    // exchanges=2 counts the model-code request and the memory read, the two lines of the log.
    EXPECT_NE(text.find("exchanges=2\n"), std::string::npos);
    std::vector<platform::irda::DeviceInfo> devices;
    ASSERT_EQ(platform::irda::enumerateDevices(devices), 0);
    EXPECT_TRUE(devices.empty());
}

TEST_F(Framing, DcsimEndsCleanlyOnAHangUp) {
    const char* bin = std::getenv("FL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::string program = std::string(bin) + "/dcsim";
    std::vector<std::string> args = {program, "--model", "16"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildProcess child;
    ASSERT_EQ(posix_spawn(&child.pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    link.Timing.Clock = &TLinkClock::System();
    link.Timing.DiscoveryRetryMs = 50;
    link.Tries = 200;
    ASSERT_TRUE(Open()) << link.StatusText();
    link.CloseClient();
    ASSERT_EQ(::kill(child.pid, SIGHUP), 0);
    const int status = child.WaitExit(5000);
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".dev") << e.path();
}

TEST_F(Framing, MemoryImageFromAFile) {
    const dcsim::Bytes image = dcsim::GenerateImage(19, 0, 30, 7, 333, 5000);
    ASSERT_EQ(dcsim::CountRecords(image), 7);
    const std::string file = dir + "/image.bin";
    // The image is written as raw bytes, so --memory serves exactly what GenerateImage built.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
    Sim({"--model", "19", "--memory", file});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetDiveCount, 2));
    // The dive count comes from the file's records: 7 as a two-byte little-endian value.
    EXPECT_EQ(link.Answer, Bytes({7, 0}));
    ASSERT_TRUE(link.ExecCommand(cmdReadMemory));
    EXPECT_EQ(link.Answer, std::string(image.begin(), image.end()));

    // A file whose length field disagrees with its size is refused.
    std::ofstream(file, std::ios::binary | std::ios::app) << "x";
    dcsim::Options o;
    o.MemoryFile = file;
    dcsim::Simulator bad(o);
    std::string error;
    EXPECT_FALSE(bad.Publish(error));
    EXPECT_NE(error.find("length field"), std::string::npos);
}

TEST_F(Framing, DcsimHelpAndBadOptions) {
    const std::string program = std::string(std::getenv("FL_BIN_DIR")) + "/dcsim";
    // Runs dcsim with stdout opened on out.txt and stderr joined to it, then returns the exit
    // code. It returns -1 when the spawn fails or the program does not exit within 5 s.
    auto run = [&](std::vector<std::string> args, std::string& out) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outFile = dir + "/out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // dup2 of descriptor 1 onto 2 sends error text into the same file, so usage errors can be
        // searched like the help text.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ChildProcess child;
        int status = -1;
        if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
            status = child.WaitExit(5000); // a switch wrongly accepted would serve forever
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(outFile);
        out.assign(std::istreambuf_iterator<char>(in), {});
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run({"--help"}, out), 0);
    for (const char* option :
         {"--model", "--memory", "--log", "--dump", "--short-answer", "--split-answer", "--stall",
          "--close-mid-image", "--ignore-writes", "--vanish-after", "--wrong-length"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
    // Exit code 2 marks a refused option: an unknown model here and an unaccepted --stall value
    // below.
    EXPECT_EQ(run({"--model", "99"}, out), 2);
    EXPECT_NE(out.find("unknown model code 99"), std::string::npos);
    EXPECT_EQ(run({"--stall=12345"}, out), 2);
}
