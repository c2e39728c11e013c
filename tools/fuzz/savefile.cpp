// Save files as a damaged disk or a meddling player leaves them: any bytes are read as the store's
// XML (its records guns and control included) or refused; what is read prints and reads back as the
// same; a sealed file's header is checked without ever being trusted.

#include "state/control.h"
#include "state/guns.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveDocument.h"
#include "platform/store/SaveFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void readRecords(const hunt::SaveDocument& doc, const nlohmann::ordered_json& entries) {
    for (const auto& [key, entry] : entries.items()) {
        for (const char* type : {"guns", "control"}) {
            const hunt::TypeInfo* info = hunt::TypeRegistry::instance().find(type);
            std::string error;
            for (bool array : {false, true})
                doc.getRecords(key, type, array, hunt::TypeRegistry::shapeOf(*info), error);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (hunt::savefile::isSealed(bytes)) {
        // The cheapest key derivation, so an input spends its time in the checks, not in Argon2.
        std::string sealed = bytes;
        if (sealed.size() >= hunt::savefile::kHeaderBytes) {
            const hunt::KdfLimits cheap = hunt::KdfLimits::minimum();
            for (int i = 0; i < 8; ++i) {
                sealed[hunt::savefile::kOpsLimitOffset + i] = char((cheap.opsLimit >> (8 * i)) & 0xff);
                sealed[hunt::savefile::kMemLimitOffset + i] = char((cheap.memLimitBytes >> (8 * i)) & 0xff);
            }
        }
        hunt::savefile::open(sealed, "Bk7mQx2");
        return 0;
    }
    hunt::SaveDocument doc;
    if (doc.parse(bytes)) return 0;
    const nlohmann::ordered_json entries = doc.toJson();
    readRecords(doc, entries);
    entries.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // What was read must print as a file that reads back the same.
    for (bool pretty : {false, true}) {
        hunt::SaveDocument again;
        check(!again.parse(doc.serialize(pretty)));
        check(again.toJson() == entries);
    }
    return 0;
}
