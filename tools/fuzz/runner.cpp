// The headless runner's lines as a script (or a typo) gives them: any text splits into words or is
// refused with a reason; the rest of a line after any number of words is well formed, and the
// JSON value a `set` or `call` takes from it parses or is refused within the nesting limit.

#include "platform/app/ScriptRunner.h"
#include "platform/app/ScriptTarget.h"
#include "platform/core/JsonText.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string text; std::getline(script, text);) {
        try {
            const hunt::app::ScriptRunner::Line line = hunt::app::splitLine(text);
            for (std::size_t fixed = 0; fixed <= line.words.size() + 1; ++fixed) {
                const std::string rest = line.rest(fixed);
                hunt::tryParseJsonText(rest);
            }
        } catch (const hunt::app::ScriptError&) {
            // An unclosed quote: the line's error.
        }
    }
    return 0;
}
