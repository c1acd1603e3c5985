#pragma once
// Compact counts: 1500 -> "1.5K", 1234567 -> "1.23M", 999 -> "999".
#include <cstdint>
#include <string>

class KESNumber {
public:
    // Up to 999 (negative counts too) as they are; from 1000 on divided by a
    // thousand, a million or a billion and followed by "K", "M" or "B". The
    // quotient is exact: without trailing zeros when it has at most two
    // decimals, else rounded to two (ties to the even digit) with both shown.
    static std::string FomatCoin(std::int64_t coinCount);
};
