// The A/B-testing gateway's answer: any bytes are read or refused with an
// error naming where they came from, and what is read survives being stored
// and read back unchanged.
#include <string>

#include "FuzzSupport.h"
#include "sdk/config/ConfigObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    ReceiveConfig answer;
    std::string error;
    if (!ReceiveConfig::Parse(text, "answer", answer, error)) {
        fuzz::Check(error.find("answer") != std::string::npos, "a refused answer names its origin");
        return 0;
    }
    ReceiveConfig back;
    fuzz::Check(ReceiveConfig::Parse(answer.ToJson(), "stored", back, error), "a stored answer reads back");
    fuzz::Check(back.RunningAbTesting == answer.RunningAbTesting, "the running test survives storing");
    fuzz::Check(back.Configs == answer.Configs, "the values survive storing");
    return 0;
}
