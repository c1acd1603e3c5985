// The test ads' behaviour file ("ads_sim.json" in the data folder): whatever
// it holds, the settings stay in range, and a load never takes less than the
// floor that keeps a failing ad from spinning.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/sim/SimAdSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> problems;
    const engine::SimAdSettings s = engine::ParseSimAdSettings(std::string(fuzz::Text(data, size)), "fuzz", problems);
    fuzz::Check(std::isfinite(s.loadDelaySeconds) && s.loadDelaySeconds >= engine::SimAdSettings::MinLoadDelaySeconds &&
                    s.loadDelaySeconds <= engine::SimAdSettings::MaxSeconds,
                "the load delay is in range");
    fuzz::Check(std::isfinite(s.adSeconds) && s.adSeconds >= 0.0 && s.adSeconds <= engine::SimAdSettings::MaxSeconds,
                "the ad length is in range");
    fuzz::Check(s.fillRate >= 0.0 && s.fillRate <= 1.0, "the fill rate is from 0 to 1");
    for (const std::string& p : problems) fuzz::Check(p.rfind("fuzz: ", 0) == 0, "a problem names the file");
    return 0;
}
