// The command line as a person types it: usage errors exit 2 with a line that says what is wrong,
// failures while running exit 1, and nothing the line asks for is ignored without a word.

#include "ProgramRun.h"

#include "platform/store/DataFolderLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

// Runs the real program as a child process and judges it by its exit code, its output and the
// files it leaves. Each test has its own folder, and several runs within one test share state only
// through the data folder in it.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter does so
        // for tests within one process, as in "hunt-program-4711-0". An id can come round again,
        // so a folder left by a killed run is removed first.
        static std::atomic<int> counter{0};
        m_dir = fs::temp_directory_path() /
                ("hunt-program-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Runs the game with its data folder in the test's folder unless the arguments give one.
    ProgramResult hunt(std::vector<std::string> args, const std::string& input = "") {
        // Only an argument that is exactly "--data-dir" counts, so a test that chooses its own
        // folder passes the option and its value as two arguments.
        bool hasDataDir = false;
        for (const std::string& a : args) hasDataDir = hasDataDir || a == "--data-dir";
        if (!hasDataDir) {
            args.push_back("--data-dir");
            args.push_back(dataDir().string());
        }
        ProgramResult result = runProgram(HUNT_PROGRAM, args, input);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_FALSE(result.timedOut) << "the program hung";
        return result;
    }
    fs::path dir() const { return m_dir; }
    // SetUp does not create this folder. A test that puts files in it before the first run has to
    // make it.
    fs::path dataDir() const { return m_dir / "data"; }
    fs::path write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a program is started on it.
        std::ofstream(m_dir / name) << text;
        return m_dir / name;
    }

private:
    fs::path m_dir;
};

// One row of the table below. An argument that begins with "@" stands for a path in the test's
// folder, which does not exist yet when the rows are built.
struct Usage {
    const char* name;
    std::vector<std::string> args;
    int code;
    /// The standard error must hold this.
    std::string says;
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure instead of
// its raw bytes.
void PrintTo(const Usage& usage, std::ostream* out) { *out << usage.name; }

class CommandLine : public ProgramTest, public ::testing::WithParamInterface<Usage> {};

// Makes the input files anew for each row, whether or not the row uses them, then checks the exit
// code and looks for the message anywhere in the standard error.
TEST_P(CommandLine, ExitsWithItsCodeAndSaysWhy) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        // A match at position 0 means the argument starts with "@": "@deep.json" becomes deep.json
        // in the test's folder.
        if (a.rfind("@", 0) == 0) a = (dir() / a.substr(1)).string();
    }
    fs::create_directories(dir() / "a-folder");
    write(
        "deep.json", "{\"objects\": [" + [] {
            // The expected column follows from this text. The opening takes 13 characters and 2
            // levels, and each repeat 27 characters and 2 levels. After 127 repeats that is 256
            // levels and 13 + 127 * 27 = 3442 characters, so the brace at column 3443 opens level
            // 257. Changing the text moves the column.
            std::string text;
            for (int i = 0; i < 20000; ++i) text += "{\"name\": \"n\", \"children\": [";
            for (int i = 0; i < 20000; ++i) text += "]}";
            return text;
        }() + "]}");
    write("huge-number.json", "{\"objects\": [\n  {\"name\": \"W\",\n   \"position\": [0, 1e400, 0]}]}");
    const ProgramResult run = hunt(args);
    EXPECT_EQ(run.code, GetParam().code) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

// A row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores. Near neighbours differ on purpose: "--seed -1" is refused with 2, while the
// setting "seed=-5" gets a warning and the run goes on with 1. 18446744073709551616 is 2 to the
// power 64, one more than 64 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Runs, CommandLine,
    ::testing::Values(
        Usage{"help", {"--help"}, 0, ""}, Usage{"unknown_option", {"--headles"}, 2, "--headles"},
        Usage{"frames_zero",
              {"--headless", "--frames", "0"},
              2,
              "--frames: Value 0 not in range 1 to 2147483647"},
        Usage{"frames_not_a_number", {"--headless", "--frames", "lots"}, 2, "--frames"},
        Usage{"script_folder", {"--headless", "--script", "@a-folder"}, 2, "is a folder, not a script"},
        Usage{"script_missing", {"--headless", "--script", "@nothing.script"}, 2, "there is no script"},
        Usage{"headless_screenshot",
              {"--headless", "--screenshot", "@shot.png", "--frames", "2"},
              2,
              "--screenshot needs a window and --headless has none"},
        Usage{"headless_freecam",
              {"--headless", "--freecam", "--frames", "2"},
              2,
              "--freecam flies a camera in a window"},
        Usage{"headless_for_ever", {"--headless"}, 2, "would run for ever"},
        Usage{"script_and_frames",
              {"--headless", "--script", "-", "--frames", "2"},
              2,
              "--frames and --screenshot go with a run without a script"},
        Usage{"script_and_screenshot",
              {"--script", "-", "--frames", "2", "--screenshot", "@shot.png"},
              2,
              "--frames and --screenshot go with a run without a script"},
        Usage{"headless_autoplay_frames",
              {"--headless", "--autoplay", "--frames", "2"},
              2,
              "a headless --autoplay runs until the bot is done"},
        Usage{"screenshot_without_frames", {"--screenshot", "@shot.png"}, 2, "give --frames"},
        Usage{"autoplay_unknown_mode",
              {"--headless", "--autoplay", "bogus"},
              2,
              "--autoplay takes mission or campaign"},
        Usage{"autoplay_and_a_script",
              {"--headless", "--autoplay", "--script", "-"},
              2,
              "--script excludes --autoplay"},
        Usage{"empty_data_dir",
              {"--headless", "--frames", "2", "--data-dir", ""},
              2,
              "--data-dir needs a folder"},
        Usage{"bad_setting", {"--headless", "--frames", "2", "--set", "seed"}, 2, "expected key=value"},
        Usage{"seed_negative",
              {"--headless", "--frames", "2", "--seed", "-1"},
              2,
              "--seed takes a whole number"},
        Usage{"seed_setting_negative",
              {"--headless", "--frames", "2", "--set", "seed=-5"},
              0,
              "the 'seed' setting is a whole number from 0, not -5; using 1"},
        Usage{"seed_past_64_bits",
              {"--headless", "--frames", "2", "--seed", "18446744073709551616"},
              2,
              "--seed takes a whole number"},
        Usage{"scene_past_an_int",
              {"--headless", "--frames", "2", "--scene", "99999999999999999999"},
              1,
              "there is no scene '99999999999999999999' to start at"},
        Usage{"scene_nested_deep",
              {"--headless", "--frames", "2", "--scene-file", "@deep.json"},
              1,
              "deep.json: line 1, column 3443: values nest more than 256 levels deep"},
        Usage{"scene_number_too_big",
              {"--headless", "--frames", "2", "--scene-file", "@huge-number.json"},
              1,
              "huge-number.json: line 3, column 20: a number is out of range"},
        Usage{"a_run_that_ends", {"--headless", "--frames", "2"}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame count is given, so the run has to end by itself once the hunt is over. The text looked
// for stops after the outcome, which leaves the rest of the line free to change.
TEST_F(ProgramTest, AutoplayPlaysTheHuntTheRunStartsInAndPrintsItsLine) {
    const ProgramResult run = hunt({"--headless", "--fps", "30", "--scene", "hunt_forest", "--autoplay"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"mission":1,"ground":"hunt_forest","outcome":"complete")"), std::string::npos)
        << run.out;
}

// The window's demo once ignored --frames and --screenshot and played on for ever.
TEST_F(ProgramTest, TheWindowedDemoStopsAfterItsFramesWithItsScreenshot) {
    // The picture goes into the data folder, which nobody has made yet, so the test also relies on
    // the run creating it.
    const fs::path shot = dataDir() / "demo.png";
    // Calls runProgram directly because hunt() takes neither a time limit nor environment
    // variables; the data folder must then be given by hand. SDL's offscreen driver provides a
    // window on a machine without a display.
    const ProgramResult run = runProgram(HUNT_PROGRAM,
                                         {"--autoplay", "campaign", "--frames", "20", "--screenshot",
                                          shot.string(), "--data-dir", dataDir().string()},
                                         "", std::chrono::seconds(120), {"SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(shot)) << run.err;
    EXPECT_GT(fs::file_size(shot), 0u);
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesItAlone) {
    ASSERT_EQ(hunt({"--headless", "--script", "-"}, "save gold int 7\n").code, 0);
    // The test process itself holds the lock and so plays the part of the first copy. Getting it
    // also proves that the run before has released it.
    DataFolderLock::Attempt first = DataFolderLock::acquire(dataDir());
    ASSERT_TRUE(first.lock) << "the first run let go of the folder when it ended";
    const ProgramResult second = hunt({"--headless", "--script", "-"}, "save gold int 99\n");
    EXPECT_EQ(second.code, 2);
    EXPECT_NE(second.err.find("another copy of the game is using " + dataDir().string()), std::string::npos)
        << second.err;
    // Without this the last run would be turned away as well, and there would be no save to look
    // at.
    first.lock.reset();
    const ProgramResult after = hunt({"--headless", "--script", "-"}, "dump save\n");
    // Still 7: the refused copy must not have carried out its script and written 99.
    EXPECT_NE(after.out.find(R"("gold":{"type":"int","value":7})"), std::string::npos) << after.out;
}

// A FIFO at any of these paths once made the start wait for ever in open().
TEST_F(ProgramTest, FifosWhereItsFilesBelongAreSetAsideWithALineAndPlayGoesOn) {
    // mkfifo does not make parent folders, and no run has created this one yet.
    fs::create_directories(dataDir());
    for (const char* name : {"save.dat", "prefs.xml", "settings.json"}) {
        ASSERT_EQ(::mkfifo((dataDir() / name).c_str(), 0600), 0) << name;
    }
    // Opening a FIFO to read waits until someone opens it to write, and nobody does here. A start
    // that opened one that way would show up as the time-out reported by hunt().
    const ProgramResult run = hunt({"--headless", "--script", "-"}, "save gold int 5\ndump save\n");
    EXPECT_EQ(run.code, 0) << run.err;
    // The value is read back within the same run, so the store still works after its file was set
    // aside.
    EXPECT_NE(run.out.find(R"("gold":{"type":"int","value":5})"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("settings.json: it is not a regular file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("save.dat could not be read (it is not a regular file)"), std::string::npos)
        << run.err;
}

// A 20 MB string once saved with exit 0, and the next start kept the file aside and began empty.
TEST_F(ProgramTest, ASaveLargerThanTheStoreReadsIsRefusedAndTheOldFileStays) {
    ASSERT_EQ(hunt({"--headless", "--script", "-"}, "save gold int 7\n").code, 0);
    // 20u << 20 is 20,971,520 characters, all on one script line.
    const ProgramResult big =
        hunt({"--headless", "--script", "-"}, "save letter string " + std::string(20u << 20, 'x') + "\n");
    EXPECT_EQ(big.code, 1);
    // The message names the script and its line, so a refused save can be traced to the command
    // that asked for it.
    EXPECT_NE(big.err.find("<stdin>:1: the save store did not keep 'letter'"), std::string::npos) << big.err;
    const ProgramResult after = hunt({"--headless", "--script", "-"}, "dump save\n");
    EXPECT_EQ(after.code, 0) << after.err;
    // The whole output is compared and not just searched: the old value must be there and no trace
    // of "letter" beside it.
    EXPECT_EQ(after.out, "{\"save\":{\"gold\":{\"type\":\"int\",\"value\":7}}}\n");
}

// On a machine without a sound card ALSA once printed nine lines of its own at every windowed start.
TEST_F(ProgramTest, TheSoundLibrarysOwnComplaintsBecomeOneLineOfOurs) {
    // Asking for the ALSA driver by name makes SDL go through that library whether or not there is
    // a card, and the run must still end with 0.
    const ProgramResult run =
        runProgram(HUNT_PROGRAM, {"--frames", "3", "--data-dir", dataDir().string()}, "",
                   std::chrono::seconds(120), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The library starts its own messages with this prefix, so finding it means that one got past
    // the program.
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    std::size_t lines = 0;
    // Counts the places where the phrase occurs; searching on from one past the last hit keeps the
    // loop moving.
    for (std::size_t at = run.err.find("the sound library reported"); at != std::string::npos;
         at = run.err.find("the sound library reported", at + 1))
        ++lines;
    // At most one and not exactly one, since a machine with a working sound card may have nothing
    // to report.
    EXPECT_LE(lines, 1u) << run.err;
}

}  // namespace
}  // namespace hunt::testing
