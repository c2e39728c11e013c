/*
 * Runs a script one line at a time against the engine. run splits each line into words, execute
 * looks up the first word in a command table shared by all runners, and the command works through
 * the runner it is handed, running frames, changing state or printing JSON. A command reports
 * failure by throwing; run turns the exception into a message with the line number and exit code
 * 1. The table starts with the built-in commands, and addCommand puts others beside them.
 */
#include "platform/app/ScriptRunner.h"

#include "platform/app/Dumps.h"
#include "platform/app/Placement.h"
#include "platform/app/ScriptTarget.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>

namespace hunt::app {

using json = nlohmann::ordered_json;

// Works in two passes. The first cuts the comment but keeps the quotes, so that Line::rest can
// return text as written; the second drops the quotes to form words. The line `call A B "x y" #
// note` gives the words call, A, B and x y.
ScriptRunner::Line splitLine(const std::string& text) {
    ScriptRunner::Line line;
    std::string cleaned;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        // A comment starts a word; "@Component#2" keeps its '#'.
        if (c == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) break;
        cleaned += c;
    }
    line.text = cleaned;
    std::string word;
    bool inWord = false;
    quoted = false;
    for (char c : cleaned) {
        if (c == '"') {
            quoted = !quoted;
            // A quote opens a word even when nothing is inside, so "" yields an empty word instead
            // of none.
            inWord = true;
            continue;
        }
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) line.words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    // Each quote toggles the state and there is no escape for one, so an odd number of them ends
    // here.
    if (quoted) throw ScriptError("a double quote is not closed");
    if (inWord) line.words.push_back(word);
    return line;
}

// Words are counted by the same blank and quote rules as in splitLine, so both agree on where a
// word ends. For `set Boar title "Old Boar"`, rest(3) returns "Old Boar" with its quotes, which
// parseValue then reads as a JSON string.
std::string ScriptRunner::Line::rest(size_t fixed) const {
    // Skip `fixed` words of the original text, quotes included, and keep the remainder verbatim.
    size_t i = 0;
    for (size_t n = 0; n < fixed; ++n) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        bool quoted = false;
        while (i < text.size() && (quoted || !std::isspace(static_cast<unsigned char>(text[i])))) {
            if (text[i] == '"') quoted = !quoted;
            ++i;
        }
    }
    size_t b = text.find_first_not_of(" \t\r", i);
    if (b == std::string::npos) return {};
    // The '\r' matters for scripts with CRLF line ends, where getline can leave one at the end of
    // the text. A first character was found above, so e is never before b.
    size_t e = text.find_last_not_of(" \t\r");
    return text.substr(b, e - b + 1);
}

namespace {

/// A JSON value as written; text that is not JSON is a string. JSON that cannot be taken (a number
/// past a double's range, nesting past the limit) is an error, not a string.
json parseValue(const std::string& text) {
    // No text becomes null, which is what `call` passes on when the line has no argument.
    if (text.empty()) return nullptr;
    std::optional<JsonSyntaxError> error;
    if (std::optional<json> v = tryParseJsonText(text, &error)) return std::move(*v);
    if (error->kind != JsonSyntaxError::Kind::Syntax)
        throw ScriptError("the value cannot be used: " + error->reason + " (at character " +
                          std::to_string(error->column) + ")");
    return text;
}

/// The most frames one line runs, and the most seconds it waits: beyond anything a script needs,
/// and well inside what the counters hold.
constexpr double kMaxFrames = 2147483647.0;
constexpr double kMaxSeconds = 1e7;

/// A number from 0 to `most`, as the word reads in full; anything else names what was expected.
double number(const std::string& word, const char* what, double most, bool whole) {
    double v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    // Comparing end with the end of the word refuses "5x". from_chars also reads "inf" and "nan",
    // hence isfinite. With whole set, "2.5" fails while "1e3" passes as 1000.
    const bool ok = !word.empty() && error == std::errc() && end == word.data() + word.size() &&
                    std::isfinite(v) && v >= 0 && v <= most && (!whole || std::trunc(v) == v);
    if (!ok) {
        throw ScriptError(std::string("expected ") + what + (whole ? ", a whole number" : ", a number") +
                          " from 0 to " + std::to_string((long long)most) + ", got '" + word + "'");
    }
    return v;
}

// The command itself is one of the words, so least is one more than the number of required
// arguments. Extra words are not refused here.
void expectWords(const ScriptRunner::Line& line, size_t least, const char* usage) {
    if (line.words.size() < least) throw ScriptError(std::string("usage: ") + usage);
}

Scene& activeScene(ScriptRunner& r) {
    Scene* s = r.engine().activeScene();
    if (!s) throw ScriptError("no scene is running");
    return *s;
}

/// The component a call or a set acts on: the one named, else the first on the object that has
/// the member.
Component& memberOwner(const ScriptTarget& target, const std::string& member, bool method) {
    if (target.component) return *target.component;
    // When several components have the member, the first in the object's order is taken; the
    // target must name a component to reach a later one.
    for (auto& c : target.object->components()) {
        const TypeInfo* type = c->type();
        if (type && (method ? type->method(member) != nullptr : type->field(member) != nullptr)) return *c;
    }
    // Before the general failure, a name that exists as state gets its own message, so that a
    // read-only value is not reported as unknown.
    if (!method)
        for (auto& c : target.object->components())
            if (c->type() && c->type()->state(member))
                throw ScriptError("'" + member + "' is read-only state of " + c->type()->name +
                                  " and cannot be set");
    throw ScriptError("no component of '" + target.object->path() + "' has a " +
                      (method ? "method" : "field") + " '" + member + "'");
}

// Throws instead of returning null, so commands can use the result directly; name serves only the
// message.
template <class Store>
Store& store(ScriptRunner& r, const char* name) {
    Store* s = r.engine().findService<Store>();
    if (!s) throw ScriptError(std::string("this run has no ") + name);
    return *s;
}

// Fills the table it is given and must not call addCommand: this runs inside the initialiser of
// the static in commands(), and asking for that table again would re-enter it.
void registerBuiltins(std::map<std::string, ScriptRunner::Command>& c) {
    c["frames"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 2, "frames N");
        // kMaxFrames is the largest 32-bit signed value, so the count fits a long even where that
        // has 32 bits.
        const long n = long(number(l.words[1], "a number of frames", kMaxFrames, true));
        for (long i = 0; i < n; ++i) r.frame();
    };
    c["seconds"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 2, "seconds T");
        // The small slack absorbs rounding: a clock whose sum lands a hair short of T would
        // otherwise cost one more frame. With `seconds 0` the end is not ahead of the clock, so no
        // frame runs.
        double end = r.engine().time().realTime() + number(l.words[1], "seconds", kMaxSeconds, false) - 1e-9;
        while (r.engine().time().realTime() < end) r.frame();
    };
    c["wait-scene"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 3, "wait-scene NAME_OR_INDEX T");
        const std::string& want = l.words[1];
        double limit = r.engine().time().realTime() + number(l.words[2], "seconds", kMaxSeconds, false);
        // The wanted text is compared with the name and with the index in decimal, so "2" finds
        // build index 2 but "02" does not.
        auto arrived = [&] {
            Scene* s = r.engine().activeScene();
            return s && (s->name() == want || std::to_string(s->buildIndex()) == want);
        };
        // Arrival is tested before the limit, so a scene that is already running passes without a
        // frame, even with T of 0.
        while (!arrived()) {
            if (r.engine().time().realTime() >= limit)
                throw ScriptError("scene '" + want + "' did not start within " + l.words[2] + " s");
            r.frame();
        }
    };
    c["wait-remote"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 2, "wait-remote T");
        // The seconds become whole milliseconds below: 0.25 gives 250, and the largest limit, 1e7,
        // gives 1e10, which llround's long long holds.
        const double limit = number(l.words[1], "seconds", kMaxSeconds, false);
        RemoteConfig& remote = store<RemoteConfig>(r, "remote configuration");
        // Wall-clock time: the answer comes from the network, whatever the game's clock says.
        if (!remote.awaitFetches(std::chrono::milliseconds(std::llround(limit * 1000.0))))
            throw ScriptError("the remote configuration did not answer within " + l.words[1] + " s");
        // Ended fetches reach their listeners at the latest two frames on.
        for (int i = 0; i < 2 && remote.fetchesInFlight() > 0; ++i) r.frame();
    };
    c["call"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 3, "call TARGET METHOD [ARG]");
        Scene& scene = activeScene(r);
        Component& owner = memberOwner(resolveTarget(scene, l.words[1]), l.words[2], true);
        content::SceneContext ctx(scene, r.engine().service<content::TemplateLibrary>());
        try {
            // Everything after the method name is taken verbatim, so a JSON argument keeps its
            // inner quotes and blanks.
            callMethod(owner, l.words[2], parseValue(l.rest(3)), ctx);
        } catch (const FieldError& e) {
            throw ScriptError(e.what());
        }
    };
    c["set"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 4, "set TARGET FIELD VALUE");
        Scene& scene = activeScene(r);
        const ScriptTarget target = resolveTarget(scene, l.words[1]);
        // Placement is tried only when the target names no component, and it comes before the
        // fields. A component field that is itself called "position" is reached by naming its
        // component.
        if (!target.component && setPlacement(*target.object, l.words[2], parseValue(l.rest(3)))) return;
        Component& owner = memberOwner(target, l.words[2], false);
        content::SceneContext ctx(scene, r.engine().service<content::TemplateLibrary>());
        const TypeInfo& type = *owner.type();
        try {
            // readFields takes an object of members, so the single value is wrapped as one: FIELD
            // 5 becomes {"FIELD": 5}.
            TypeRegistry::readFields(type, type.fromComponent(&owner),
                                     json{{l.words[2], parseValue(l.rest(3))}}, ctx);
        } catch (const FieldError& e) {
            throw ScriptError(e.what());
        }
    };
    c["dump"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 2, "dump TARGET|save|prefs|scene|time|log");
        const std::string& what = l.words[1];
        // The fixed words are matched before targets, so an object known only as "time" cannot be
        // dumped by that name.
        if (what == "save") return r.print(json{{"save", store<SaveStore>(r, "save store").dump()}});
        if (what == "prefs") return r.print(json{{"prefs", store<PrefStore>(r, "preference store").dump()}});
        if (what == "scene") return r.print(dumpScene(activeScene(r)));
        if (what == "time") return r.print(dumpTime(r.engine()));
        if (what == "log") {
            json entries = json::array();
            for (LogEvent& e : EventLog::instance().take()) {
                // Object data is kept and gains a "kind" member, replacing one it already had.
                // Other data is wrapped first: 5 becomes {"value": 5} and then gets its kind.
                json entry = e.data.is_object() ? e.data : json{{"value", e.data}};
                entry["kind"] = e.kind;
                entries.push_back(std::move(entry));
            }
            return r.print(json{{"log", entries}});
        }
        ScriptTarget target = resolveTarget(activeScene(r), what);
        json out = target.component ? dumpComponent(*target.component) : dumpObject(*target.object);
        out["target"] = what;
        r.print(out);
    };
    c["save"] = [](ScriptRunner& r, const ScriptRunner::Line& l) {
        expectWords(l, 4, "save KEY int|bool|string VALUE");
        SaveStore& s = store<SaveStore>(r, "save store");
        const std::string& key = l.words[1];
        if (key.find('\0') != std::string::npos) throw ScriptError("a key may not hold a NUL character");
        const std::string& type = l.words[2];
        // Several bare words stay together here: `save name string Old Boar` has five words and
        // stores Old Boar with the blanks between as written.
        std::string value = l.rest(3);
        if (l.words.size() == 4) value = l.words[3];  // a quoted string loses its quotes
        bool saved = false;
        if (type == "int") {
            json v = parseValue(value);
            if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
                throw ScriptError("expected a 32-bit whole number, got '" + value + "'");
            saved = s.saveInt(key, int32_t(v.get<int64_t>()));
        } else if (type == "bool") {
            if (value != "true" && value != "false")
                throw ScriptError("expected true or false, got '" + value + "'");
            saved = s.saveBool(key, value == "true");
        } else if (type == "string") {
            saved = s.saveString(key, value);
        } else {
            throw ScriptError("unknown type '" + type + "': use int, bool or string");
        }
        // A refusal by the store fails the line, so the script does not carry on as if the value
        // had been kept.
        if (!saved) throw ScriptError("the save store did not keep '" + key + "' (see the log)");
    };
    c["delete-all"] = [](ScriptRunner& r, const ScriptRunner::Line&) {
        if (!store<SaveStore>(r, "save store").deleteAll())
            throw ScriptError("the save store could not delete");
    };
}

}  // namespace

// A static inside the function is built on the first call, so static initialisers in other files
// can add commands before main, and the built-ins are already in place when they do.
std::map<std::string, ScriptRunner::Command>& ScriptRunner::commands() {
    static std::map<std::string, Command> table = [] {
        std::map<std::string, Command> t;
        registerBuiltins(t);
        return t;
    }();
    return table;
}

void ScriptRunner::addCommand(const std::string& name, Command command) {
    // Assignment replaces an entry of the same name, so a later registration wins, even over a
    // built-in.
    commands()[name] = std::move(command);
}

// The engine and both streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, float frameTime, std::ostream& out, std::ostream& err)
    : m_engine(engine), m_frameTime(frameTime), m_out(out), m_err(err) {}

// Flushing after each line lets a reader at the other end of a pipe see it at once.
void ScriptRunner::print(const std::string& json) { m_out << json << '\n' << std::flush; }

// An indent of -1 keeps the dump on one line, and its std::string result goes to the overload
// above.
void ScriptRunner::print(const nlohmann::ordered_json& value) {
    // Saved strings and texts may hold any bytes; the line stays JSON.
    print(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void ScriptRunner::frame() {
    // A step that was set replaces the engine call altogether, so it has to run the engine's frame
    // itself.
    if (m_step)
        m_step();
    else
        m_engine.runFrame(m_frameTime);
    // Checked after every frame, so a failed load is reported against the script line that was
    // running frames at the time.
    if (auto error = m_engine.scenes().takeError()) throw ScriptError("scene load failed: " + *error);
}

// Needs at least one word; run skips blank and comment lines before calling this.
void ScriptRunner::execute(const Line& line) {
    auto it = commands().find(line.words[0]);
    if (it == commands().end()) throw ScriptError("unknown command '" + line.words[0] + "'");
    it->second(*this, line);
}

int ScriptRunner::runFile(const std::string& path) {
    if (path == "-") return run(std::cin, "<stdin>");
    std::ifstream file(path);
    if (!file) {
        m_err << "hunt: cannot read the script '" << path << "'\n";
        return 1;
    }
    return run(file, path);
}

int ScriptRunner::run(std::istream& script, const std::string& name) {
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        // Counted before the line is parsed, so blank and comment lines are included and the
        // number matches the file.
        ++number;
        try {
            Line line = splitLine(text);
            if (line.words.empty()) continue;
            execute(line);
        } catch (const std::exception& e) {
            m_err << name << ":" << number << ": " << e.what() << '\n';
            return 1;
        }
        // A quit is seen only once the command has returned. A command that throws has already
        // ended the run with 1, and on a quit the remaining lines are not read.
        if (m_engine.quitRequested()) return m_engine.quitCode();
    }
    return 0;
}

}  // namespace hunt::app
