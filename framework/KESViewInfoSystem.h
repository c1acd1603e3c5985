#pragma once
// The authored view table: each view's name (its class's name) and the
// resource address of its template. content/Data/ViewInfoSystem.json:
//     {"ViewInfos": [{"ViewName": "TUVFirstScreen", "Address": "Views/TUVFirstScreen"}, ...]}
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

struct KESViewInfo {
    std::string ViewName;
    std::string Address = "Views/";
};

class KESViewInfoSystem {
public:
    static constexpr const char* ResourceName = "Data/ViewInfoSystem";

    std::vector<KESViewInfo> ViewInfos;
    // Filled from ViewInfos on the first lookup; never refilled while it holds a row.
    std::unordered_map<std::string, KESViewInfo> ViewInfoTable;

    // The row named `viewName`, or nullptr when the table has none.
    const KESViewInfo* Find(const std::string& viewName);
    // Its address ("" when the table has no such row).
    std::string GetStringAddress(const std::string& viewName);
    // Adds every row, in list order; a name given twice keeps its first row (with a warning).
    void CreateHashTable();

    // Reads a table; rows with a problem are logged naming the asset and left out.
    static bool FromJson(const nlohmann::json& json, const std::string& origin, KESViewInfoSystem& out);
    static bool Load(const std::string& resource, KESViewInfoSystem& out);
};
