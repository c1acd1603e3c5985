// The update popup's texts per language (content/Sdk/TesselPopupForceUpdateLanguage.json):
// entries with a problem are left out, and the lookup finds each kept
// language to its first entry.
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "sdk/config/TesselPopupForceUpdateLanguage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<TesselPopupForceUpdateLanguage> table =
        TesselPopupForceUpdateLanguage::Parse(std::string(fuzz::Text(data, size)), "Sdk/Fuzz");
    if (!table) return 0;
    for (const LocalizeInfo& info : table->localizeInfos) {
        const LocalizeInfo* found = table->Find(info.Language);
        fuzz::Check(found != nullptr && found->Language == info.Language, "every kept language is found");
    }
    return 0;
}
