#pragma once
// ScriptRunner: the headless runner's script. One command a line; `#` starts a comment; every dump
// prints one JSON object on one line of standard output. A bad line prints an error naming the
// line and ends the run with exit code 1.
//
//   frames N                      run N frames
//   seconds T                     run frames until T seconds of the run's clock have passed: frames
//                                 of the fixed frame time, whatever the time scale; not wall time
//   wait-scene NAME_OR_INDEX T    run frames until that scene runs; fail after T real seconds
//   call TARGET METHOD [ARG]      call a registered method, as a bound UI event would
//   set TARGET FIELD VALUE        set a registered field (a JSON value; bare text is a string), or an
//                                 object's world "position" or "rotation" (Placement.h)
//   dump TARGET | save | prefs | scene | time | log
//   save KEY int|bool|string VALUE, delete-all
//
// Targets: see ScriptTarget.h. Arguments that contain spaces go in double quotes.

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace hunt {
class Engine;
}

namespace hunt::app {

class ScriptRunner {
public:
    /// Each frame of the run lasts `frameTime` seconds of real time.
    ScriptRunner(Engine& engine, float frameTime, std::ostream& out, std::ostream& err);

    /// Runs every line of `script` (named `name` in errors). Returns the exit code: 0, 1 for a
    /// failing line, or the game's own code when it quits.
    int run(std::istream& script, const std::string& name);
    /// Runs the script at `path`, "-" for standard input; 1 when it cannot be read (said on `err`).
    int runFile(const std::string& path);

    /// One parsed line: the command, its first arguments, and the rest of the line as written.
    struct Line {
        std::vector<std::string> words;
        /// Text after words[0..fixed), for a trailing JSON value.
        std::string rest(size_t fixed) const;
        std::string text;
    };
    using Command = std::function<void(ScriptRunner&, const Line&)>;
    /// Adds a command (modules add input and screenshot commands this way).
    static void addCommand(const std::string& name, Command command);

    /// How one frame is run (a windowed run also pumps the window's events); the default runs the
    /// engine for one frame of `frameTime`.
    void setFrameStep(std::function<void()> step) { m_step = std::move(step); }

    Engine& engine() { return m_engine; }
    std::ostream& out() { return m_out; }
    float frameTime() const { return m_frameTime; }
    /// Runs one frame; throws ScriptError when a scene fails to load.
    void frame();
    /// Prints one JSON line.
    void print(const std::string& json);
    /// Prints a value as one JSON line; bytes that are not UTF-8 show as U+FFFD.
    void print(const nlohmann::ordered_json& value);

private:
    static std::map<std::string, Command>& commands();
    void execute(const Line& line);

    Engine& m_engine;
    float m_frameTime;
    std::ostream& m_out;
    std::ostream& m_err;
    std::function<void()> m_step;
};

/// Splits a line into words; double quotes group, a word starting with `#` outside quotes ends the line.
ScriptRunner::Line splitLine(const std::string& text);

}  // namespace hunt::app
