// The SDK's store file (Data.txt): any bytes are read or refused with an
// error naming the file; what is read is the file's text values, key for
// key, with the null entries dropped.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "sdk/core/TData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> values;
    std::string error;
    if (!TData::ParseFile(std::string(fuzz::Text(data, size)), "Data.txt", values, error)) {
        fuzz::Check(error.find("Data.txt") != std::string::npos, "a refused file is named");
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    fuzz::Check(doc.is_object(), "what is read is a JSON object");
    std::size_t kept = 0;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_null()) {
            fuzz::Check(!values.count(key), "null entries are dropped");
            continue;
        }
        ++kept;
        fuzz::Check(values.count(key) && values.at(key) == value.get<std::string>(), "a value is read as written");
    }
    fuzz::Check(kept == values.size(), "nothing is read that the file does not hold");
    return 0;
}
