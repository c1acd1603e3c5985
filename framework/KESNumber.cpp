/*
 * Turns a count into short text with integer and string work alone, so no floating-point error can
 * creep into the decimals.
 */
#include "framework/KESNumber.h"

std::string KESNumber::FomatCoin(std::int64_t coinCount) {
    if (coinCount <= 999) return std::to_string(coinCount);
    struct Step {
        std::int64_t divisor;
        int digits;
        const char* suffix;
    };
    static constexpr Step kSteps[] = {{1000000000, 9, "B"}, {1000000, 6, "M"}, {1000, 3, "K"}};
    const Step* step = &kSteps[2];
    for (const Step& s : kSteps)
        if (coinCount >= s.divisor) {
            step = &s;
            break;
        }
    std::int64_t whole = coinCount / step->divisor;
    std::string fraction = std::to_string(coinCount % step->divisor);
    // The remainder loses its leading zeros as a number: 1050 leaves 50, which must become "050"
    // to give "1.05K" and not "1.5K".
    fraction.insert(0, std::size_t(step->digits) - fraction.size(), '0');  // the exact decimals
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (fraction.size() > 2) {
        // Two places, ties to even: the rest beyond them against one half.
        int kept = (fraction[0] - '0') * 10 + (fraction[1] - '0');
        const std::string rest = fraction.substr(2);
        // A tie goes to the even digit: 1125 gives "1.12K", 1135 gives "1.14K".
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool above = rest[0] > '5' || (rest[0] == '5' && !half);
        if (above || (half && kept % 2 == 1)) ++kept;
        // Rounding up from 99 carries into the whole part: 1999 becomes "2.00K".
        if (kept == 100) {
            kept = 0;
            ++whole;
        }
        fraction = std::string(1, char('0' + kept / 10)) + char('0' + kept % 10);
    }
    return std::to_string(whole) + (fraction.empty() ? "" : "." + fraction) + step->suffix;
}
