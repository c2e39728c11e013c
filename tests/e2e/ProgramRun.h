#pragma once
// Runs of the program as a player's session through the headless runner: the program's own start
// (settings, stores, content), one script per run, in a data folder the test keeps, and the dumps
// read back, one JSON object a line.

#include "platform/app/Bootstrap.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace hunt::app {

class ProgramRun : public ::testing::Test {
protected:
    using json = nlohmann::ordered_json;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hunt-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        EventLog::instance().setEcho(false);
    }
    void TearDown() override {
        EventLog::instance().setEcho(true);
        std::filesystem::remove_all(dir);
    }
    /// One run of the program, at `scene` or, without one, at its own first scene.
    std::vector<json> run(const std::optional<std::string>& scene, const std::string& script) {
        LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.scene = scene;
        options.fps = 30;
        options.settings = settings;
        auto engine = createEngine(options);
        EXPECT_TRUE(queueFirstScene(*engine, options));
        const float frameTime = 1.0f / float(options.fps);
        engine->runFrame(frameTime);
        std::ostringstream out, err;
        ScriptRunner runner(*engine, frameTime, out, err);
        std::istringstream in(script);
        EXPECT_EQ(runner.run(in, "test.script"), 0) << err.str();
        output = out.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    static std::string text(const json& dump) { return dump["fields"]["text"].get<std::string>(); }
    static bool shown(const json& dump) { return dump["activeSelf"].get<bool>(); }
    static json savedValue(const json& dump, const char* key) { return dump["save"][key]["value"]; }

    std::filesystem::path dir;
    /// `key=value` settings of every run, as --set gives them.
    std::vector<std::string> settings;
    /// The last run's standard output, as printed.
    std::string output;
};

}  // namespace hunt::app
