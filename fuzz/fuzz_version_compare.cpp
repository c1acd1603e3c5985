// The versions the remote values publish, compared with the application's
// (CorePopupForceUpdate::CompareVersion): the input is two versions separated
// by a NUL byte, or one compared with this build's. The answer is -1, 0 or 1,
// the two orders agree (newer one way is older the other, level is level),
// and a piece more on one side changes nothing.
#include <string>

#include "FuzzSupport.h"
#include "platform/Application.h"
#include "sdk/config/CorePopupForceUpdate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::size_t nul = text.find('\0');
    const std::string a(text.substr(0, nul));
    const std::string b = nul == std::string_view::npos ? engine::Application::Version() : std::string(text.substr(nul + 1));
    const int forth = CorePopupForceUpdate::CompareVersion(a, b);
    const int back = CorePopupForceUpdate::CompareVersion(b, a);
    fuzz::Check(forth >= -1 && forth <= 1, "a comparison answers other than -1, 0 or 1");
    if (forth == 1) fuzz::Check(back == -1, "newer one way is not older the other");
    if (forth == 0) fuzz::Check(back == 0, "level one way is not level the other");
    const int same = CorePopupForceUpdate::CompareVersion(a, a);
    fuzz::Check(same == 0 || same == -1, "a version is newer than itself");
    // Only the pieces both have count: "1.2" is level with "1.2.7".
    fuzz::Check(CorePopupForceUpdate::CompareVersion(a, a + ".7") == same, "a piece more changes a comparison");
    return 0;
}
