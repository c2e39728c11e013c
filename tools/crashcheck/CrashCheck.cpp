// crashcheck: runs the game on a scratch data folder, kills it with SIGKILL at a random moment
// while it saves, starts it again and checks that the store it finds is one of the states the
// killed run passed through: never unreadable, never half of one save, never a mix of two.
//
//   crashcheck --program build/release/hunt [--rounds N] [--mission-rounds M] [--seed S] [--keep]
//
// Save rounds drive the headless runner through a few hundred `save` lines (ints, bools, strings of
// every length, now and then a `delete-all`) and compare the store after the kill with the state
// before each line. Mission rounds win mission 1 of the forest (its boar's health set to 0, as the
// README's example does) and check that the next mission and the reward reached the disk together
// or not at all. Exit 0 when nothing was lost; 1 with the round, the seed and what was found.

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string program;
    int rounds = 5;
    int missionRounds = 0;
    int savesPerRound = 150;
    std::uint64_t seed = 0;
    bool keep = false;
    fs::path folder;
};

[[noreturn]] void usage(const std::string& problem) {
    std::cerr
        << "crashcheck: " << problem
        << "\nusage: crashcheck --program HUNT [--rounds N] [--mission-rounds M] [--saves N] [--seed S] "
           "[--keep]\n";
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    o.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--program") {
                o.program = value();
            } else if (a == "--rounds") {
                o.rounds = std::stoi(value());
            } else if (a == "--mission-rounds") {
                o.missionRounds = std::stoi(value());
            } else if (a == "--saves") {
                o.savesPerRound = std::stoi(value());
            } else if (a == "--seed") {
                o.seed = std::stoull(value());
            } else if (a == "--keep") {
                o.keep = true;
            } else {
                usage("unknown option " + a);
            }
        } catch (const std::logic_error&) {
            usage(a + " takes a number");
        }
    }
    if (o.program.empty()) usage("--program is required");
    if (o.rounds < 0 || o.missionRounds < 0 || o.savesPerRound < 1) usage("counts must be positive");
    return o;
}

// ---- Running the game -------------------------------------------------------------------------

struct Run {
    pid_t pid = -1;
    fs::path out, err;
};

Run start(const Options& o, const std::vector<std::string>& args, const fs::path& logs) {
    Run run{-1, logs.string() + ".out", logs.string() + ".err"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {o.program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&run.pid, o.program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::cerr << "crashcheck: cannot start " << o.program << "\n";
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

/// The exit code, or 128 + the signal that ended it.
int finish(const Run& run) {
    int status = 0;
    while (::waitpid(run.pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Checker {
    Options options;
    std::mt19937_64 random;
    fs::path data;

    explicit Checker(Options o)
        : options(std::move(o)), random(options.seed), data(options.folder / "data") {}

    std::vector<std::string> headless(const fs::path& script,
                                      const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--script",
                                         script.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    [[noreturn]] void lost(int round, const std::string& what) const {
        std::cerr << "crashcheck: LOST in round " << round << " (seed " << options.seed << "): " << what
                  << "\n  the folder is kept: " << options.folder << "\n";
        std::exit(1);
    }

    /// The store as the next start finds it; any sign that it could not be read is a loss.
    Json reopen(int round) const {
        const fs::path script = options.folder / "dump.script";
        writeText(script, "dump save\n");
        const Run run = start(options, headless(script), options.folder / "reopen");
        const int code = finish(run);
        const std::string err = readText(run.err);
        if (code != 0) lost(round, "the next start failed (exit " + std::to_string(code) + "): " + err);
        if (err.find("STORE") != std::string::npos) lost(round, "the next start complained: " + err);
        for (const fs::directory_entry& e : fs::directory_iterator(data)) {
            if (e.path().filename().string().find(".unreadable-") != std::string::npos)
                lost(round, "the save was kept aside as unreadable: " + e.path().string());
        }
        std::istringstream lines(readText(run.out));
        std::string line;
        std::getline(lines, line);
        const Json dump = Json::parse(line, nullptr, false);
        if (!dump.is_object() || !dump.contains("save")) lost(round, "no dump of the save: " + line);
        return dump["save"];
    }

    /// How long a run of `script` takes uncut, with what it printed on standard error.
    std::pair<double, std::string> timeRun(const fs::path& script, const std::vector<std::string>& more,
                                           int round) {
        const auto begin = Clock::now();
        const Run run = start(options, headless(script, more), options.folder / "timed");
        const int code = finish(run);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        if (code != 0)
            lost(round, "an uncut run failed (exit " + std::to_string(code) + "): " + readText(run.err));
        return {seconds, readText(run.err)};
    }

    /// Starts `script`, kills it at a moment drawn from [from, to] seconds, and waits for it.
    /// Returns whether the kill came before it ended by itself.
    bool runAndKill(const fs::path& script, const std::vector<std::string>& more, double from, double to) {
        const double at = std::uniform_real_distribution<double>(from, to)(random);
        const Run run = start(options, headless(script, more), options.folder / "killed");
        std::this_thread::sleep_for(std::chrono::duration<double>(at));
        const bool killed = ::kill(run.pid, SIGKILL) == 0;
        const int code = finish(run);
        return killed && code == 128 + SIGKILL;
    }

    // ---- Save rounds ----------------------------------------------------------------------------

    /// A random script of `save` lines and the state of the store before each line and after the last.
    std::pair<std::string, std::vector<Json>> saveScript(const Json& before) {
        std::string script;
        std::vector<Json> states = {before};
        Json state = before;
        std::uniform_int_distribution<int> pick(0, 99), key(0, 11), length(0, 3000);
        for (int i = 0; i < options.savesPerRound; ++i) {
            const int kind = pick(random);
            const std::string k = std::to_string(key(random));
            if (kind < 2) {
                script += "delete-all\n";
                state = Json::object();
            } else if (kind < 45) {
                const std::int32_t v = std::int32_t(random());
                script += "save n" + k + " int " + std::to_string(v) + "\n";
                state["n" + k] = {{"type", "int"}, {"value", v}};
            } else if (kind < 60) {
                const bool v = pick(random) < 50;
                script += "save b" + k + " bool " + (v ? "true" : "false") + "\n";
                state["b" + k] = {{"type", "bool"}, {"value", v}};
            } else {
                std::string v(std::size_t(length(random)), 'a');
                for (char& c : v) c = char('a' + random() % 26);
                // An empty value is written as "", for a line cannot end in one.
                script += "save s" + k + " string " + (v.empty() ? "\"\"" : v) + "\n";
                state["s" + k] = {{"type", "string"}, {"value", v}};
            }
            states.push_back(state);
        }
        return {script, states};
    }

    /// Returns whether the kill fell between the first and the last save.
    bool saveRound(int round, double startSeconds, double& fullSeconds) {
        const Json before = reopen(round);
        auto [text, states] = saveScript(before);
        const fs::path script = options.folder / "saves.script";
        writeText(script, text);
        if (fullSeconds == 0) {
            fullSeconds = timeRun(script, {}, round).first;
            if (Json(reopen(round)) != states.back())
                lost(round, "an uncut run did not end in its last state");
            return false;
        }
        runAndKill(script, {}, startSeconds * 0.9, fullSeconds * 1.05);
        const Json after = reopen(round);
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i] == after) return i > 0 && i + 1 < states.size();
        }
        lost(round, "the store is none of the " + std::to_string(states.size()) +
                        " states the run passed through: " + after.dump().substr(0, 400));
    }

    // ---- Mission rounds -------------------------------------------------------------------------

    static constexpr const char* kWin =
        "call Player/HUD:controlsconfig restart\n"
        "frames 2\n"
        "tap Tutorial/Window/Go\n"  // mission 1 opens with the tutorial over the briefing
        "tap Player/HUD/Briefing/Window/Close\n"
        "seconds 1.2\n"
        "set Animals/Boar1:animalHealth health 0\n"
        "call Animals/Boar1:animalHealth check\n"
        "seconds 5\n";

    struct Mission {
        fs::path pristine;
        std::int32_t gold = 0;
        std::int32_t paidGold = 0;
        double startSeconds = 0, fullSeconds = 0;
    };

    std::optional<Mission> m_mission;

    static std::int32_t value(const Json& save, const char* key) {
        return save.contains(key) ? save[key]["value"].get<std::int32_t>() : 0;
    }

    void copyFolder(const fs::path& from, const fs::path& to) const {
        fs::remove_all(to);
        fs::create_directories(to);
        for (const fs::directory_entry& e : fs::directory_iterator(from)) {
            if (e.is_regular_file() && e.path().filename() != "hunt.lock")
                fs::copy_file(e.path(), to / e.path().filename());
        }
    }

    Mission prepareMission(int round) {
        fs::remove_all(data);
        const fs::path setup = options.folder / "setup.script";
        writeText(setup,
                  "save language string english\nsave currentlevel int 1\nsave levelunlocked int 1\n"
                  "save gold int 500\n");
        if (const Run run = start(options, headless(setup), options.folder / "setup"); finish(run) != 0)
            lost(round, "the mission's data folder could not be set up: " + readText(run.err));
        Mission m;
        m.pristine = options.folder / "pristine";
        copyFolder(data, m.pristine);
        m.gold = value(reopen(round), "gold");
        const fs::path started = options.folder / "started.script";
        writeText(started, "frames 1\n");
        m.startSeconds = timeRun(started, {"--scene", "hunt_forest"}, round).first;
        const fs::path win = options.folder / "win.script";
        writeText(win, kWin);
        m.fullSeconds = timeRun(win, {"--scene", "hunt_forest"}, round).first;
        const Json won = reopen(round);
        if (value(won, "levelunlocked") != 2 || value(won, "gold") <= m.gold)
            lost(round, "an uncut run did not win mission 1: " + won.dump());
        m.paidGold = value(won, "gold");
        return m;
    }

    struct MissionTally {
        int killed = 0;
        /// Of the killed rounds, those whose store still showed the mission open.
        int killedBeforeTheWin = 0;
    };

    /// Counts the kill and whether it came before the win reached the disk.
    void missionRound(int round, MissionTally& tally) {
        if (!m_mission) m_mission = prepareMission(round);
        const Mission& m = *m_mission;
        copyFolder(m.pristine, data);
        const bool killed = runAndKill(options.folder / "win.script", {"--scene", "hunt_forest"},
                                       m.startSeconds, m.fullSeconds);
        const Json after = reopen(round);
        const std::int32_t unlocked = value(after, "levelunlocked"), gold = value(after, "gold");
        const bool before = unlocked == 1 && gold == m.gold;
        const bool won = unlocked == 2 && gold == m.paidGold;
        if (!before && !won) {
            lost(round, "half a win: levelunlocked " + std::to_string(unlocked) + ", gold " +
                            std::to_string(gold) + " (before: 1 and " + std::to_string(m.gold) +
                            "; won: 2 and " + std::to_string(m.paidGold) + ")");
        }
        tally.killed += killed;
        tally.killedBeforeTheWin += killed && before;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    options.folder = fs::temp_directory_path() /
                     ("hunt-crashcheck-" + std::to_string(::getpid()) + "-" + std::to_string(options.seed));
    fs::remove_all(options.folder);
    fs::create_directories(options.folder);
    Checker checker(options);

    // What a start costs, so kills land while the run saves rather than while it starts.
    const fs::path empty = options.folder / "empty.script";
    writeText(empty, "frames 1\n");
    const double startSeconds = checker.timeRun(empty, {}, 0).first;

    int midway = 0;
    double fullSeconds = 0;
    // Round 0 is the uncut run that times a round.
    for (int round = 0; round <= options.rounds; ++round) {
        midway += checker.saveRound(round, startSeconds, fullSeconds);
        if (round > 0 && round % 50 == 0)
            std::cout << "crashcheck: " << round << " save rounds\n" << std::flush;
    }
    Checker::MissionTally missions;
    for (int round = 1; round <= options.missionRounds; ++round) {
        checker.missionRound(round, missions);
        if (round % 50 == 0) std::cout << "crashcheck: " << round << " mission rounds\n" << std::flush;
    }

    // Kills on both sides of the win show that the moment of its save was inside the kills' span.
    std::cout << "crashcheck: " << options.rounds << " save rounds (" << midway
              << " killed between two saves), " << options.missionRounds << " mission rounds ("
              << missions.killed << " killed before the run ended: " << missions.killedBeforeTheWin
              << " before the win was saved, " << missions.killed - missions.killedBeforeTheWin
              << " after); nothing lost (seed " << options.seed << ")\n";
    if (!options.keep) fs::remove_all(options.folder);
    return 0;
}
