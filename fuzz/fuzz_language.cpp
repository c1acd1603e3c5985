// Language files of the content, as the localization reads them.
#include <string>

#include "FuzzSupport.h"
#include "framework/KESLocalizationSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KESLocalizationSystem::KESLocalLanguage language;
    KESLocalizationSystem::Parse(std::string(fuzz::Text(data, size)), "language/Fuzz", language);
    return 0;
}
