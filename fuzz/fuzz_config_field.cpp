// A remote value written into a field of a tunable record
// (TesselConfig::WriteField): the first byte picks the field's type (text,
// whole number, switch, number), the rest is the value's JSON text. A refused
// value leaves the field as it was; a written one reads as the JSON says, and
// the field's own value written back changes nothing.
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "sdk/config/TesselConfig.h"

using nlohmann::json;

namespace {
// By default dump throws on text that is not valid UTF-8; the replace handler puts a substitute
// character in instead of ending the run with an exception.
std::string Quoted(const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); }

// Compares the stored bytes, so 0.0 and -0.0 count as different: a value of -0.0 has to keep its
// sign.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Text(const std::string& value, const json& doc) {
    const std::string before = "\x01untouched";
    std::string field = before;
    if (!TesselConfig::WriteField(&field, value)) {
        fuzz::Check(field == before, "a refused value leaves the text as it was");
        return;
    }
    // Other input may be accepted as text too; what it becomes is not pinned down, only that it
    // survives the write back.
    if (doc.is_string()) fuzz::Check(field == doc.get<std::string>(), "a JSON text is written as it is");
    std::string again = before;
    fuzz::Check(TesselConfig::WriteField(&again, Quoted(field)) && again == field, "a written text writes back to itself");
}

void Whole(const std::string& value, const json& doc) {
    const int before = 123456789;
    int field = before;
    if (!TesselConfig::WriteField(&field, value)) {
        fuzz::Check(field == before, "a refused value leaves the whole number as it was");
        // The parser keeps whole numbers without a minus sign as unsigned and negative ones as
        // signed, so each kind is compared in its own type. 3000000000 and -3000000000 may be
        // refused, 5 may not. Digits too long for 64 bits are read as a floating-point number and
        // fall outside this check.
        fuzz::Check(!doc.is_number_integer() ||
                        (doc.is_number_unsigned() ? doc.get<unsigned long long>() > unsigned(std::numeric_limits<int>::max())
                                                  : doc.get<long long>() < std::numeric_limits<int>::min() ||
                                                        doc.get<long long>() > std::numeric_limits<int>::max()),
                    "a whole number in range is refused");
        return;
    }
    // Compared as long long, so 4294967301 cut down to 5 in the field would be caught.
    if (doc.is_number_integer()) fuzz::Check(field == doc.get<long long>(), "a whole number is written as it is");
    if (doc.is_boolean()) fuzz::Check(field == (doc.get<bool>() ? 1 : 0), "a switch is written as 1 or 0");
    int again = before;
    fuzz::Check(TesselConfig::WriteField(&again, std::to_string(field)) && again == field,
                "a written whole number writes back to itself");
}

void Switch(const std::string& value, const json& doc) {
    // Both starting values are tried, because a write that reports success but stores nothing
    // would pass by luck with one: "true" into a field that is already true looks right.
    for (const bool before : {false, true}) {
        bool field = before;
        if (!TesselConfig::WriteField(&field, value)) {
            fuzz::Check(field == before, "a refused value leaves the switch as it was");
            fuzz::Check(!doc.is_boolean() && !doc.is_number(), "a switch or a number is refused");
            continue;
        }
        if (doc.is_boolean()) fuzz::Check(field == doc.get<bool>(), "a switch is written as it is");
        if (doc.is_number()) fuzz::Check(field == (doc.get<double>() != 0.0), "a number is on when not zero");
        // Starts as the opposite, so the comparison holds only if the write really stores
        // something.
        bool again = !field;
        fuzz::Check(TesselConfig::WriteField(&again, field ? "true" : "false") && again == field,
                    "a written switch writes back to itself");
    }
}

void Number(const std::string& value, const json& doc) {
    const double before = -0.125;
    double field = before;
    if (!TesselConfig::WriteField(&field, value)) {
        fuzz::Check(SameBits(field, before), "a refused value leaves the number as it was");
        // No JSON number may be refused. 1e999 overflows a double, which the parser treats as an
        // error, so it does not count as a number here.
        fuzz::Check(!doc.is_number(), "a JSON number is refused");
        return;
    }
    // Must hold before the write back, since the JSON library dumps NaN and infinity as null.
    fuzz::Check(std::isfinite(field), "a written number is finite");
    // A large whole number is rounded the same way on both sides: 9007199254740993 is expected as
    // 9007199254740992.
    if (doc.is_number()) fuzz::Check(SameBits(field, doc.get<double>()), "a JSON number is written as it is");
    double again = before;
    fuzz::Check(TesselConfig::WriteField(&again, json(field).dump()) && SameBits(again, field),
                "a written number writes back to itself");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string value(fuzz::Text(data + 1, size - 1));
    // With exceptions off, bad text gives a discarded value that answers no to every type
    // question, so the checkers then test only what holds for any input.
    const json doc = json::parse(value, nullptr, false);
    using Field = void (*)(const std::string&, const json&);
    constexpr Field kFields[] = {Text, Whole, Switch, Number};
    // The table's order gives the first byte its meaning: 6 % 4 = 2 picks Switch. Reordering or
    // adding entries changes what saved inputs test.
    kFields[data[0] % std::size(kFields)](value, doc);
    return 0;
}
