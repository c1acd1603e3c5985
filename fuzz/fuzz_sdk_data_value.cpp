// One value of the SDK's store file read as the type the SDK asks for
// (TDataCodec::Decode): the first byte picks the type (int, long long,
// double, bool, text), the rest is the stored JSON text. A refused text
// leaves the value as it was; a read one is stored and read back unchanged.
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "sdk/core/TData.h"

namespace {
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

template <class T>
void ReadBack(const std::string& text, const T& before) {
    T value = before;
    if (!TDataCodec<T>::Decode(text, value)) {
        fuzz::Check(Same(value, before), "a refused value is changed");
        return;
    }
    if constexpr (std::is_same_v<T, double>) fuzz::Check(std::isfinite(value), "a stored number reads as no number");
    T again = before;
    fuzz::Check(TDataCodec<T>::Decode(TDataCodec<T>::Encode(value), again) && Same(again, value),
                "a value read does not store and read back unchanged");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(fuzz::Text(data + 1, size - 1));
    using Type = void (*)(const std::string&);
    constexpr Type kTypes[] = {
        [](const std::string& t) { ReadBack<int>(t, 987654321); },
        [](const std::string& t) { ReadBack<long long>(t, -987654321987654321LL); },
        [](const std::string& t) { ReadBack<double>(t, -0.125); },
        [](const std::string& t) { ReadBack<bool>(t, true); },
        [](const std::string& t) { ReadBack<std::string>(t, "\x01untouched"); },
    };
    kTypes[data[0] % std::size(kTypes)](text);
    return 0;
}
