// The remote-config stand-in's values file: any bytes are read or refused
// with an error naming the file.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/sim/SimRemoteConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> values;
    std::string error;
    if (!engine::sim::ParseRemoteValues(std::string(fuzz::Text(data, size)), "remote_config.json", values, error))
        fuzz::Check(error.find("remote_config.json") != std::string::npos, "a refused file is named");
    return 0;
}
