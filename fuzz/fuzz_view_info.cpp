// The view table (content/Data/ViewInfoSystem.json): rows with a problem are
// left out, and every kept row has a name; the lookup table built from it
// finds each name to its first row.
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/KESViewInfoSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    if (!fuzz::ReadJson(data, size, doc)) return 0;
    KESViewInfoSystem table;
    if (!KESViewInfoSystem::FromJson(doc, "Data/Fuzz", table)) return 0;
    for (const KESViewInfo& row : table.ViewInfos) {
        const KESViewInfo* found = table.Find(row.ViewName);
        fuzz::Check(found != nullptr, "every kept row is found by its name");
    }
    for (const KESViewInfo& row : table.ViewInfos) {
        const KESViewInfo* found = table.Find(row.ViewName);
        for (const KESViewInfo& first : table.ViewInfos)
            if (first.ViewName == row.ViewName) {
                fuzz::Check(found->Address == first.Address, "a name given twice keeps its first row");
                break;
            }
    }
    return 0;
}
