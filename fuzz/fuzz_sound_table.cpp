// The sound table's JSON, as the sound player reads it.
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "FuzzSupport.h"
#include "framework/KESSoundManagement.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json document;
    // Input that ReadJson turns down ends the run here, so FromJson is only handed a document that
    // was read.
    if (!fuzz::ReadJson(data, size, document)) return 0;
    std::vector<KESSound> sounds;
    KESSoundManagement::FromJson(document, "fuzz", sounds);
    // Whatever FromJson left in the list must hold, entry by entry; an empty list passes with
    // nothing checked.
    for (const KESSound& sound : sounds)
        fuzz::Check(!sound.name.empty() && !sound.clip.empty() && std::isfinite(sound.volume) &&
                        std::isfinite(sound.pitch),
                    "a sound was kept with no name, no clip or a number that is not finite");
    return 0;
}
